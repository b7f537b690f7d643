// A stand-in for the desktop portal's remote desktop on a private session bus, for what the
// desktops here cannot show: version 2 of the interface, whose sessions persist through a
// restore token, and global shortcuts that bind a key. It answers every step at once, as a
// desktop that asks nothing, and prints what it was sent: the devices asked for with their
// persist mode and token, whether the start was a question (no token, or one it never issued)
// or a restored session, each token it hands out, and the shortcuts it was asked to bind.
// With SHORTCUTS it has global shortcuts too: "binds" gives the key asked for, named in words
// of its own; "binds-nothing" answers with no shortcut, as Plasma 5.27's backend does. The
// test presses the bound key by calling Press(id, activations, released) on
// org.vantorello.StandIn: Activated that many times (a held key repeating), then Deactivated;
// SetTrigger(trigger) gives the shortcut a key later, as the user may in the desktop's settings.
//   vantorello_fakeremotedesktop [VERSION [SHORTCUTS]]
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
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString screenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString globalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString standIn = QStringLiteral("org.vantorello.StandIn");

struct IntegerPair {
    int first = 0;
    int second = 0;
};

struct Stream {
    uint node = 0;
    QVariantMap properties;
};

struct Shortcut {
    QString id;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(IntegerPair)
Q_DECLARE_METATYPE(Stream)
Q_DECLARE_METATYPE(Shortcut)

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

QDBusArgument& operator<<(QDBusArgument& out, const Shortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, Shortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

// "CTRL+ALT+s" as a desktop might show it: "Control + Alt + S".
QString inWords(const QString& trigger) {
    QStringList parts = trigger.split(QLatin1Char('+'));
    for (QString& part : parts) {
        if (part == QLatin1String("CTRL"))
            part = QStringLiteral("Control");
        else if (part == QLatin1String("ALT"))
            part = QStringLiteral("Alt");
        else if (part == QLatin1String("SHIFT"))
            part = QStringLiteral("Shift");
        else if (part == QLatin1String("LOGO"))
            part = QStringLiteral("Super");
        else
            part = part.toUpper();
    }
    return parts.join(QStringLiteral(" + "));
}

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class FakePortal : public QDBusVirtualObject {
  public:
    FakePortal(uint version, QString shortcuts)
        : m_version(version), m_shortcuts(std::move(shortcuts)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            const QString interface = arguments.value(0).toString();
            const uint version = interface == remoteDesktop ? m_version
                                 : interface == screenCast  ? 4u
                                 : interface == globalShortcuts && !m_shortcuts.isEmpty() ? 1u
                                                                                          : 0u;
            if (version == 0)
                return bus.send(message.createErrorReply(QDBusError::UnknownInterface, interface));
            return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(version))));
        }
        if (member.startsWith(QLatin1String("Notify")) || member == QLatin1String("Close"))
            return bus.send(message.createReply());
        if (message.interface() == standIn && member == QLatin1String("SetTrigger"))
            return setTrigger(message, bus);
        if (message.interface() == standIn)
            return press(message, bus);
        const QVariantMap options =
            arguments.isEmpty() ? QVariantMap() : qdbus_cast<QVariantMap>(arguments.last());
        QVariantMap results;
        if (member == QLatin1String("CreateSession")) {
            const QString session =
                QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                    .arg(sender(message),
                         options.value(QStringLiteral("session_handle_token")).toString());
            results.insert(QStringLiteral("session_handle"), session);
            if (message.interface() == globalShortcuts) {
                m_keySession = session;
                say(QStringLiteral("shortcuts session"));
            }
        } else if (member == QLatin1String("BindShortcuts")) {
            QList<Shortcut> bound;
            for (Shortcut shortcut : qdbus_cast<QList<Shortcut>>(arguments.value(1))) {
                const QString trigger =
                    shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
                say(QStringLiteral("bind %1 trigger %2 described %3")
                        .arg(shortcut.id, trigger,
                             shortcut.properties.value(QStringLiteral("description")).toString()));
                shortcut.properties.insert(QStringLiteral("trigger_description"), inWords(trigger));
                bound.push_back(shortcut);
            }
            if (m_shortcuts != QLatin1String("binds"))
                bound.clear();
            results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(bound));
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
    // The key pressed as the desktop reports it: the timestamps of a held key's repeats 30 ms
    // apart, and two seconds between presses.
    // The user gave the shortcut a key in the desktop's settings after all.
    bool setTrigger(const QDBusMessage& message, const QDBusConnection& bus) {
        const QString trigger = message.arguments().value(0).toString();
        QDBusMessage changed = QDBusMessage::createSignal(portalPath, globalShortcuts,
                                                          QStringLiteral("ShortcutsChanged"));
        const QVariantMap properties{
            {QStringLiteral("description"), QStringLiteral("Start or stop the run")},
            {QStringLiteral("trigger_description"), inWords(trigger)}};
        changed << QVariant::fromValue(QDBusObjectPath(m_keySession))
                << QVariant::fromValue(QList<Shortcut>{{QStringLiteral("start-stop"), properties}});
        bus.send(changed);
        say(QStringLiteral("trigger set ") + trigger);
        return bus.send(message.createReply());
    }

    bool press(const QDBusMessage& message, const QDBusConnection& bus) {
        const QVariantList arguments = message.arguments();
        const QString id = arguments.value(0).toString();
        const uint activations = arguments.value(1).toUInt();
        const bool released = arguments.value(2).toBool();
        m_time += 2000;
        const auto signal = [&](const char* name) {
            QDBusMessage sent =
                QDBusMessage::createSignal(portalPath, globalShortcuts, QLatin1String(name));
            sent << QVariant::fromValue(QDBusObjectPath(m_keySession)) << id
                 << QVariant::fromValue(m_time) << QVariantMap();
            bus.send(sent);
        };
        for (uint i = 0; i < activations; ++i, m_time += 30)
            signal("Activated");
        if (released)
            signal("Deactivated");
        say(QStringLiteral("pressed %1").arg(id));
        return bus.send(message.createReply());
    }

    static QString sender(const QDBusMessage& message) {
        QString name = message.service().mid(1);
        name.replace(QLatin1Char('.'), QLatin1Char('_'));
        return name;
    }

    uint m_version;
    QString m_shortcuts; // empty: no global shortcuts
    QString m_keySession;
    qulonglong m_time = 0;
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
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    const uint version = argc > 1 ? QString::fromLatin1(argv[1]).toUInt() : 2u;
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakePortal portal(version, argc > 2 ? QString::fromLatin1(argv[2]) : QString());
    if (!bus.registerVirtualObject(portalPath, &portal, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fakeremotedesktop: cannot take the portal's name\n");
        return 1;
    }
    say(QStringLiteral("ready"));
    return application.exec();
}
