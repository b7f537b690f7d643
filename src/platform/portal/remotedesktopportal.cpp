#include "remotedesktopportal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace vantorello::portal {

namespace {

const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString screenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

constexpr quint32 keyboardAndPointer = 1 | 2;
constexpr quint32 monitors = 1;
constexpr quint32 persistUntilRevoked = 2;

// Input calls are answered at once; this is for a portal that hangs.
constexpr int stepPatienceMs = 30000;

// streams: a(ua{sv}), each with "position" (ii, which KDE may leave out) and "size" (ii).
QVector<PortalStream> readStreams(const QVariant& value) {
    QVector<PortalStream> streams;
    if (!value.canConvert<QDBusArgument>())
        return streams;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        PortalStream stream;
        QVariantMap properties;
        argument.beginStructure();
        argument >> stream.node >> properties;
        argument.endStructure();
        const auto pair = [&properties](const char* key, int& first, int& second) {
            const QVariant found = properties.value(QLatin1String(key));
            if (!found.canConvert<QDBusArgument>())
                return;
            const QDBusArgument inner = found.value<QDBusArgument>();
            inner.beginStructure();
            inner >> first >> second;
            inner.endStructure();
        };
        int x = 0, y = 0, width = 0, height = 0;
        pair("position", x, y);
        pair("size", width, height);
        stream.area = QRect(x, y, width, height);
        streams.push_back(stream);
    }
    argument.endArray();
    return streams;
}

} // namespace

RemoteDesktopPortal::RemoteDesktopPortal(const QDBusConnection& bus)
    : m_bus(bus), m_request(bus), m_sideWatcher(QString(), m_bus,
                                                QDBusServiceWatcher::WatchForUnregistration |
                                                    QDBusServiceWatcher::WatchForOwnerChange) {
    connect(this, &RemoteDesktopPortal::closed, &m_request, &PortalRequest::stopWaiting);
    connect(&m_sideWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &RemoteDesktopPortal::onServiceGone);
    connect(&m_sideWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &RemoteDesktopPortal::onServiceGone);
}

RemoteDesktopPortal::~RemoteDesktopPortal() {
    close();
}

bool RemoteDesktopPortal::available() {
    m_version = PortalRequest::interfaceVersion(m_bus, remoteDesktop);
    return m_version > 0;
}

bool RemoteDesktopPortal::request(const QString& interface, const QString& method,
                                  QVariantList arguments, QVariantMap options, QVariantMap& results,
                                  uint& response, QString& failure) {
    // Start waits for the user, who may take their time; the other steps do not.
    return m_request.call(interface, method, std::move(arguments), std::move(options), results,
                          response, failure, method == QLatin1String("Start"));
}

RemoteDesktopPortal::Outcome RemoteDesktopPortal::open(QString& restoreToken, QString& failure) {
    if (isOpen())
        return Outcome::Granted;
    m_asking = true;
    struct Done {
        bool& asking;
        ~Done() { asking = false; }
    } done{m_asking};

    const QString session =
        m_request.createSession(remoteDesktop, QStringLiteral("vantorello"), failure);
    if (session.isEmpty())
        return Outcome::Failed;
    const QDBusObjectPath sessionPath(session);
    QVariantMap results;
    uint response = 2;
    m_bus.connect(portalService, session, sessionInterface, QStringLiteral("Closed"), this,
                  SLOT(onSessionClosed()));
    const auto giveUp = [this, &session](Outcome outcome) {
        PortalRequest::closeSession(m_bus, session);
        m_bus.disconnect(portalService, session, sessionInterface, QStringLiteral("Closed"), this,
                         SLOT(onSessionClosed()));
        return outcome;
    };

    QVariantMap devices{{QStringLiteral("types"), keyboardAndPointer}};
    if (m_version >= 2) {
        devices.insert(QStringLiteral("persist_mode"), persistUntilRevoked);
        if (!restoreToken.isEmpty())
            devices.insert(QStringLiteral("restore_token"), restoreToken);
    }
    if (!request(remoteDesktop, QStringLiteral("SelectDevices"), {QVariant::fromValue(sessionPath)},
                 devices, results, response, failure))
        return giveUp(Outcome::Failed);
    if (!request(screenCast, QStringLiteral("SelectSources"), {QVariant::fromValue(sessionPath)},
                 {{QStringLiteral("types"), monitors}, {QStringLiteral("multiple"), true}}, results,
                 response, failure))
        return giveUp(Outcome::Failed);
    if (!request(remoteDesktop, QStringLiteral("Start"),
                 {QVariant::fromValue(sessionPath), QString()}, {}, results, response, failure))
        return giveUp(response == 1 ? Outcome::Refused : Outcome::Failed);

    const quint32 granted = results.value(QStringLiteral("devices")).toUInt();
    m_streams = readStreams(results.value(QStringLiteral("streams")));
    if (m_version >= 2 && results.contains(QStringLiteral("restore_token")))
        restoreToken = results.value(QStringLiteral("restore_token")).toString();
    if ((granted & keyboardAndPointer) != keyboardAndPointer)
        return giveUp(Outcome::NoInteraction);
    if (m_streams.isEmpty()) {
        failure = QStringLiteral("the desktop shared no screen");
        return giveUp(Outcome::Failed);
    }
    m_session = session;
    QStringList sides{portalService};
    const QString backend = backendOf(session);
    if (!backend.isEmpty())
        sides << backend;
    m_sideWatcher.setWatchedServices(sides);
    return Outcome::Granted;
}

QString RemoteDesktopPortal::backendOf(const QString& session) const {
    QDBusConnectionInterface* names = m_bus.interface();
    if (!names)
        return {};
    const QDBusReply<QStringList> running = names->registeredServiceNames();
    if (!running.isValid())
        return {};
    for (const QString& name : running.value()) {
        if (!name.startsWith(QStringLiteral("org.freedesktop.impl.portal.desktop.")))
            continue;
        const QDBusMessage listing =
            m_bus.call(QDBusMessage::createMethodCall(
                           name, session, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                           QStringLiteral("Introspect")),
                       QDBus::Block, 5000);
        if (listing.type() == QDBusMessage::ReplyMessage && !listing.arguments().isEmpty() &&
            listing.arguments().constFirst().toString().contains(
                QStringLiteral("org.freedesktop.impl.portal.Session")))
            return name;
    }
    return {};
}

void RemoteDesktopPortal::onServiceGone(const QString& service) {
    if (m_session.isEmpty() || !m_sideWatcher.watchedServices().contains(service))
        return;
    if (service == portalService) {
        // Nothing to close, and a call would start a portal anew.
        forgetSession();
    } else {
        // The portal, still there, keeps a session whose other side is gone.
        close();
    }
    emit closed();
}

void RemoteDesktopPortal::notify(const QString& method, const QVariantList& arguments) {
    if (!isOpen())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, method);
    QVariantList all{QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap()};
    all.append(arguments);
    call.setArguments(all);
    // The portal hands each call to a thread of its own: only a call answered before the
    // next is sent keeps its place (a Shift released before its key, a release before its
    // press, otherwise).
    m_bus.call(call, QDBus::Block, stepPatienceMs);
}

void RemoteDesktopPortal::movePointer(const PortalStream& stream, double x, double y) {
    notify(QStringLiteral("NotifyPointerMotionAbsolute"), {stream.node, x, y});
}

void RemoteDesktopPortal::setButton(quint32 linuxButton, bool pressed) {
    notify(QStringLiteral("NotifyPointerButton"),
           {static_cast<int>(linuxButton), static_cast<quint32>(pressed ? 1 : 0)});
}

void RemoteDesktopPortal::setKeysym(quint32 keysym, bool pressed) {
    notify(QStringLiteral("NotifyKeyboardKeysym"),
           {static_cast<int>(keysym), static_cast<quint32>(pressed ? 1 : 0)});
}

void RemoteDesktopPortal::setKeycode(quint32 keycode, bool pressed) {
    notify(QStringLiteral("NotifyKeyboardKeycode"),
           {static_cast<int>(keycode), static_cast<quint32>(pressed ? 1 : 0)});
}

void RemoteDesktopPortal::nudgePointer() {
    notify(QStringLiteral("NotifyPointerMotion"), {0.0, 0.0});
}

void RemoteDesktopPortal::onSessionClosed() {
    if (m_session.isEmpty())
        return;
    forgetSession();
    emit closed();
}

void RemoteDesktopPortal::forgetSession() {
    m_bus.disconnect(portalService, m_session, sessionInterface, QStringLiteral("Closed"), this,
                     SLOT(onSessionClosed()));
    m_session.clear();
    m_streams.clear();
    m_sideWatcher.setWatchedServices({});
}

void RemoteDesktopPortal::close() {
    if (m_session.isEmpty())
        return;
    PortalRequest::closeSession(m_bus, m_session);
    forgetSession();
}

} // namespace vantorello::portal
