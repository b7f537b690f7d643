#include "globalshortcutsportal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

namespace vantorello::portal {

// One shortcut as the portal lists them: its id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

} // namespace vantorello::portal

Q_DECLARE_METATYPE(vantorello::portal::PortalShortcut)

namespace vantorello::portal {

namespace {

const QString globalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString shortcutId = QStringLiteral("start-stop");
// Apart from the remote desktop's session, whose path would otherwise be the same.
const QString sessionToken = QStringLiteral("vantorellokey");

// A held key's repeats come far sooner after each other than this; a desktop that never says
// the key went up still counts a press that comes later.
constexpr quint64 repeatWindowMs = 1000;

// Our shortcut's trigger_description in a list of shortcuts; empty where the list lacks it.
QString triggerIn(const QVariant& shortcuts) {
    for (const PortalShortcut& shortcut : qdbus_cast<QList<PortalShortcut>>(shortcuts))
        if (shortcut.id == shortcutId)
            return shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    return {};
}

} // namespace

QString portalTrigger(const KeyCombination& key) {
    QString trigger;
    if (key.has(KeyCombination::Control))
        trigger += QStringLiteral("CTRL+");
    if (key.has(KeyCombination::Alt))
        trigger += QStringLiteral("ALT+");
    if (key.has(KeyCombination::Shift))
        trigger += QStringLiteral("SHIFT+");
    if (key.has(KeyCombination::Super))
        trigger += QStringLiteral("LOGO+");
    return trigger + QString::fromStdString(key.keyName());
}

GlobalShortcutsPortal::GlobalShortcutsPortal(const QDBusConnection& bus)
    : m_bus(bus), m_request(bus) {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

GlobalShortcutsPortal::~GlobalShortcutsPortal() {
    close();
}

bool GlobalShortcutsPortal::available() {
    m_version = PortalRequest::interfaceVersion(m_bus, globalShortcuts);
    return m_version > 0;
}

GlobalShortcutsPortal::Outcome GlobalShortcutsPortal::bind(const KeyCombination& preferred,
                                                           QString& triggerDescription,
                                                           QString& failure) {
    if (!m_session.isEmpty()) {
        triggerDescription = m_triggerDescription;
        return bound() ? Outcome::Bound : Outcome::NoneBound;
    }
    const QString session = m_request.createSession(globalShortcuts, sessionToken, failure);
    if (session.isEmpty())
        return Outcome::Failed;
    m_session = session;
    QVariantMap results;
    uint response = 2;
    // Listening before the binding, so that no press right after it is missed.
    subscribe(true);
    const QVariantMap properties{
        {QStringLiteral("description"), QStringLiteral("Start or stop the run")},
        {QStringLiteral("preferred_trigger"), portalTrigger(preferred)}};
    const QList<PortalShortcut> shortcuts{{shortcutId, properties}};
    // The desktop may ask the user, who may take their time.
    if (!m_request.call(globalShortcuts, QStringLiteral("BindShortcuts"),
                        {QVariant::fromValue(QDBusObjectPath(m_session)),
                         QVariant::fromValue(shortcuts), QString()},
                        {}, results, response, failure, true)) {
        // A session whose shortcuts the desktop refused to bind is of no more use.
        close();
        return response == 1 ? Outcome::Declined : Outcome::Failed;
    }
    // The session stays: a desktop that bound nothing may still bind the key later, when the
    // user sets it in its settings.
    m_triggerDescription = triggerIn(results.value(QStringLiteral("shortcuts")));
    triggerDescription = m_triggerDescription;
    return bound() ? Outcome::Bound : Outcome::NoneBound;
}

void GlobalShortcutsPortal::subscribe(bool on) {
    for (const char* member : {"Activated", "Deactivated", "ShortcutsChanged"}) {
        const char* slot = member[0] == 'A'   ? SLOT(onActivated(QDBusMessage))
                           : member[0] == 'D' ? SLOT(onDeactivated(QDBusMessage))
                                              : SLOT(onShortcutsChanged(QDBusMessage));
        if (on)
            m_bus.connect(portalService, portalPath, globalShortcuts, QLatin1String(member), this,
                          slot);
        else
            m_bus.disconnect(portalService, portalPath, globalShortcuts, QLatin1String(member),
                             this, slot);
    }
}

bool GlobalShortcutsPortal::isOurs(const QDBusMessage& message) const {
    const QVariantList arguments = message.arguments();
    return arguments.size() >= 2 &&
           qdbus_cast<QDBusObjectPath>(arguments.at(0)).path() == m_session &&
           arguments.at(1).toString() == shortcutId;
}

void GlobalShortcutsPortal::onActivated(const QDBusMessage& message) {
    if (!bound() || !isOurs(message))
        return;
    const quint64 at = message.arguments().value(2).toULongLong();
    // While held, the key may repeat: one press is one toggle.
    const bool repeat = m_held && at >= m_lastActivation && at - m_lastActivation < repeatWindowMs;
    m_held = true;
    m_lastActivation = at;
    if (!repeat)
        emit pressed();
}

void GlobalShortcutsPortal::onDeactivated(const QDBusMessage& message) {
    if (isOurs(message))
        m_held = false;
}

void GlobalShortcutsPortal::onShortcutsChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || qdbus_cast<QDBusObjectPath>(arguments.at(0)).path() != m_session)
        return;
    const QString trigger = triggerIn(arguments.at(1));
    if (trigger.isEmpty() || trigger == m_triggerDescription)
        return;
    m_triggerDescription = trigger;
    emit triggerChanged(trigger);
}

void GlobalShortcutsPortal::close() {
    if (m_session.isEmpty())
        return;
    subscribe(false);
    PortalRequest::closeSession(m_bus, m_session);
    m_session.clear();
    m_triggerDescription.clear();
    m_held = false;
}

} // namespace vantorello::portal
