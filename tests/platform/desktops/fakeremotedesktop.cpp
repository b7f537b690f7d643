// A stand-in for the desktop portal's remote desktop on a private session bus, for what the
// desktops here cannot show: version 2 of the interface, whose sessions persist through a
// restore token. It answers every step at once, as a desktop that asks nothing, and prints
// what it was sent: the devices asked for with their persist mode and token, whether the
// start was a question (no token, or one it never issued) or a restored session, and each
// token it hands out.
//   vantorello_fakeremotedesktop [VERSION]
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSet>

#include <cstdio>

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString screenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

struct IntegerPair {
    int first = 0;
    int second = 0;
};

struct Stream {
    uint node = 0;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(IntegerPair)
Q_DECLARE_METATYPE(Stream)

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const IntegerPair& pair) {
    out.beginStructure();
    out << pair.first << pair.second;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, IntegerPair& pair) {
    in.beginStructure();
    in >> pair.first >> pair.second;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const Stream& stream) {
    out.beginStructure();
    out << stream.node << stream.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, Stream& stream) {
    in.beginStructure();
    in >> stream.node >> stream.properties;
    in.endStructure();
    return in;
}

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class FakePortal : public QDBusVirtualObject {
  public:
    explicit FakePortal(uint version) : m_version(version) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            const QString interface = arguments.value(0).toString();
            const uint version = interface == remoteDesktop ? m_version
                                 : interface == screenCast  ? 4u
                                                            : 0u;
            if (version == 0)
                return bus.send(message.createErrorReply(QDBusError::UnknownInterface, interface));
            return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(version))));
        }
        if (member.startsWith(QLatin1String("Notify")) || member == QLatin1String("Close"))
            return bus.send(message.createReply());
        const QVariantMap options =
            arguments.isEmpty() ? QVariantMap() : qdbus_cast<QVariantMap>(arguments.last());
        QVariantMap results;
        if (member == QLatin1String("CreateSession")) {
            results.insert(
                QStringLiteral("session_handle"),
                QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                    .arg(sender(message),
                         options.value(QStringLiteral("session_handle_token")).toString()));
        } else if (member == QLatin1String("SelectDevices")) {
            m_offered = options.value(QStringLiteral("restore_token")).toString();
            say(QStringLiteral("select-devices types %1 persist %2 token %3")
                    .arg(options.value(QStringLiteral("types")).toUInt())
                    .arg(options.contains(QStringLiteral("persist_mode"))
                             ? QString::number(
                                   options.value(QStringLiteral("persist_mode")).toUInt())
                             : QStringLiteral("-"))
                    .arg(m_offered.isEmpty() ? QStringLiteral("-") : m_offered));
        } else if (member == QLatin1String("Start")) {
            // A token is good once: the new session hands out the next.
            say(m_issued.remove(m_offered) ? QStringLiteral("start restored")
                                           : QStringLiteral("start asked"));
            results.insert(QStringLiteral("devices"), 3u);
            const QVariantMap monitor{
                {QStringLiteral("position"), QVariant::fromValue(IntegerPair{0, 0})},
                {QStringLiteral("size"), QVariant::fromValue(IntegerPair{1280, 1024})}};
            results.insert(QStringLiteral("streams"),
                           QVariant::fromValue(QList<Stream>{Stream{7, monitor}}));
            if (m_version >= 2) {
                const QString token = QStringLiteral("token-%1").arg(++m_tokens);
                m_issued.insert(token);
                results.insert(QStringLiteral("restore_token"), token);
                say(QStringLiteral("issued ") + token);
            }
        }
        // The request object's path, known to the caller before it called.
        const QString handle =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                .arg(sender(message), options.value(QStringLiteral("handle_token")).toString());
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        QDBusMessage response = QDBusMessage::createSignal(
            handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << 0u << results;
        return bus.send(response);
    }

  private:
    static QString sender(const QDBusMessage& message) {
        QString name = message.service().mid(1);
        name.replace(QLatin1Char('.'), QLatin1Char('_'));
        return name;
    }

    uint m_version;
    int m_tokens = 0;
    QString m_offered;
    QSet<QString> m_issued;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    qDBusRegisterMetaType<IntegerPair>();
    qDBusRegisterMetaType<Stream>();
    qDBusRegisterMetaType<QList<Stream>>();
    const uint version = argc > 1 ? QString::fromLatin1(argv[1]).toUInt() : 2u;
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakePortal portal(version);
    if (!bus.registerVirtualObject(portalPath, &portal, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fakeremotedesktop: cannot take the portal's name\n");
        return 1;
    }
    say(QStringLiteral("ready"));
    return application.exec();
}
