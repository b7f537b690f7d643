#include "remotedesktopportal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

namespace vantorello::portal {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString screenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

constexpr quint32 keyboardAndPointer = 1 | 2;
constexpr quint32 monitors = 1;
constexpr quint32 persistUntilRevoked = 2;

// Steps that need no answer from the user come back at once; this is for a portal that hangs.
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

RemoteDesktopPortal::RemoteDesktopPortal(const QDBusConnection& bus) : m_bus(bus) {}

RemoteDesktopPortal::~RemoteDesktopPortal() {
    close();
}

bool RemoteDesktopPortal::available() {
    if (!m_bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << remoteDesktop << QStringLiteral("version");
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    m_version = reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
    return m_version > 0;
}

bool RemoteDesktopPortal::request(const QString& interface, const QString& method,
                                  QVariantList arguments, QVariantMap options, QVariantMap& results,
                                  uint& response, QString& failure) {
    const QString token = QStringLiteral("vantorello%1").arg(++m_tokens);
    // The request object's path is known before the call, so nothing can be missed.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString handle =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    m_bus.connect(portalService, handle, QStringLiteral("org.freedesktop.portal.Request"),
                  QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    m_answered = false;
    m_response = 2;
    m_results.clear();

    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, stepPatienceMs);
    bool ok = reply.type() == QDBusMessage::ReplyMessage;
    if (!ok) {
        failure = reply.errorMessage();
    } else if (!m_answered) {
        QEventLoop waiting;
        QTimer patience;
        patience.setSingleShot(true);
        connect(this, &RemoteDesktopPortal::closed, &waiting, &QEventLoop::quit);
        connect(this, &RemoteDesktopPortal::answerArrived, &waiting, &QEventLoop::quit);
        // Start waits for the user, who may take their time; the other steps do not.
        if (method != QLatin1String("Start")) {
            connect(&patience, &QTimer::timeout, &waiting, &QEventLoop::quit);
            patience.start(stepPatienceMs);
        }
        waiting.exec();
        if (!m_answered) {
            ok = false;
            failure = QStringLiteral("the desktop portal did not answer");
        }
    }
    m_bus.disconnect(portalService, handle, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    response = m_response;
    results = m_results;
    return ok && m_response == 0;
}

void RemoteDesktopPortal::onResponse(uint response, const QVariantMap& results) {
    m_response = response;
    m_results = results;
    m_answered = true;
    emit answerArrived();
}

RemoteDesktopPortal::Outcome RemoteDesktopPortal::open(QString& restoreToken, QString& failure) {
    if (isOpen())
        return Outcome::Granted;
    m_asking = true;
    struct Done {
        bool& asking;
        ~Done() { asking = false; }
    } done{m_asking};

    QVariantMap results;
    uint response = 2;
    if (!request(remoteDesktop, QStringLiteral("CreateSession"), {},
                 {{QStringLiteral("session_handle_token"), QStringLiteral("vantorello")}}, results,
                 response, failure))
        return Outcome::Failed;
    const QString session = results.value(QStringLiteral("session_handle")).toString();
    if (session.isEmpty()) {
        failure = QStringLiteral("the desktop portal made no session");
        return Outcome::Failed;
    }
    const QDBusObjectPath sessionPath(session);
    m_bus.connect(portalService, session, QStringLiteral("org.freedesktop.portal.Session"),
                  QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
    const auto giveUp = [this, &session](Outcome outcome) {
        QDBusMessage closeCall = QDBusMessage::createMethodCall(
            portalService, session, QStringLiteral("org.freedesktop.portal.Session"),
            QStringLiteral("Close"));
        m_bus.call(closeCall, QDBus::NoBlock);
        m_bus.disconnect(portalService, session, QStringLiteral("org.freedesktop.portal.Session"),
                         QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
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
    return Outcome::Granted;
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
    m_bus.disconnect(portalService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                     QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
    m_session.clear();
    m_streams.clear();
    emit closed();
}

void RemoteDesktopPortal::close() {
    if (m_session.isEmpty())
        return;
    QDBusMessage closeCall = QDBusMessage::createMethodCall(
        portalService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close"));
    m_bus.call(closeCall, QDBus::NoBlock);
    m_bus.disconnect(portalService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                     QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
    m_session.clear();
    m_streams.clear();
}

} // namespace vantorello::portal
