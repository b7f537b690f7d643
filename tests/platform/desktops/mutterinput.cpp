#include "mutterinput.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

#include <chrono>
#include <thread>

namespace vantorello::desktoptest {

namespace {

const QString remoteDesktopService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString screenCastService = QStringLiteral("org.gnome.Mutter.ScreenCast");
const QString sessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method, const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, 10000);
}

QString firstPath(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusObjectPath>().path();
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

MutterInput::MutterInput() : m_bus(QDBusConnection::sessionBus()) {
    m_session = firstPath(call(
        m_bus, remoteDesktopService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
        QStringLiteral("org.gnome.Mutter.RemoteDesktop"), QStringLiteral("CreateSession"), {}));
    if (m_session.isEmpty())
        return;
    const QDBusMessage id = call(
        m_bus, remoteDesktopService, m_session, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"), {sessionInterface, QStringLiteral("SessionId")});
    if (id.type() != QDBusMessage::ReplyMessage || id.arguments().isEmpty())
        return;
    const QString sessionId =
        id.arguments().constFirst().value<QDBusVariant>().variant().toString();
    const QString cast = firstPath(
        call(m_bus, screenCastService, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
             QStringLiteral("org.gnome.Mutter.ScreenCast"), QStringLiteral("CreateSession"),
             {QVariantMap{{QStringLiteral("remote-desktop-session-id"), sessionId}}}));
    if (cast.isEmpty())
        return;
    // Absolute positions are given on a stream of the monitor; "" is the primary one.
    m_stream = firstPath(call(m_bus, screenCastService, cast,
                              QStringLiteral("org.gnome.Mutter.ScreenCast.Session"),
                              QStringLiteral("RecordMonitor"), {QString(), QVariantMap()}));
    if (m_stream.isEmpty())
        return;
    if (call(m_bus, remoteDesktopService, m_session, sessionInterface, QStringLiteral("Start"), {})
            .type() != QDBusMessage::ReplyMessage)
        return;
    // The seat's new device swallows the first event.
    for (const bool pressed : {true, false})
        call(m_bus, remoteDesktopService, m_session, sessionInterface,
             QStringLiteral("NotifyKeyboardKeysym"), {0xffe1u, pressed});
    call(m_bus, remoteDesktopService, m_session, sessionInterface,
         QStringLiteral("NotifyPointerMotionRelative"), {1.0, 1.0});
    sleepMs(200);
    m_ok = true;
}

MutterInput::~MutterInput() {
    if (!m_session.isEmpty())
        call(m_bus, remoteDesktopService, m_session, sessionInterface, QStringLiteral("Stop"), {});
}

void MutterInput::move(int x, int y) {
    call(m_bus, remoteDesktopService, m_session, sessionInterface,
         QStringLiteral("NotifyPointerMotionAbsolute"),
         {m_stream, static_cast<double>(x), static_cast<double>(y)});
}

void MutterInput::click(int x, int y) {
    move(x, y);
    sleepMs(50);
    clickHere();
}

void MutterInput::clickHere() {
    for (const bool pressed : {true, false})
        call(m_bus, remoteDesktopService, m_session, sessionInterface,
             QStringLiteral("NotifyPointerButton"), {0x110, pressed});
}

} // namespace vantorello::desktoptest
