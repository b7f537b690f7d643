#include "globalshortcut.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include "platform/qtkeys.h"

namespace vantorello::kde {

namespace {

const QString service = QStringLiteral("org.kde.kglobalaccel");
const QString servicePath = QStringLiteral("/kglobalaccel");
const QString serviceInterface = QStringLiteral("org.kde.KGlobalAccel");
const QString componentInterface = QStringLiteral("org.kde.kglobalaccel.Component");

// Set it now, and take none stored from an earlier session.
constexpr uint setPresentNoAutoloading = 2 | 4;

} // namespace

GlobalShortcut::GlobalShortcut(const QDBusConnection& bus)
    : m_bus(bus), m_actionId{QStringLiteral("vantorello"), QStringLiteral("start-stop"),
                             QStringLiteral("Vantorello"),
                             QStringLiteral("Start or stop the run")} {
    qDBusRegisterMetaType<QList<int>>();
}

GlobalShortcut::~GlobalShortcut() {
    release();
}

bool GlobalShortcut::available() const {
    return m_bus.isConnected() && m_bus.interface() &&
           m_bus.interface()->isServiceRegistered(service).value();
}

bool GlobalShortcut::setKey(int code) {
    // The key as kglobalaccel stores it: a Qt key code with its modifiers.
    QDBusMessage setShortcut = QDBusMessage::createMethodCall(
        service, servicePath, serviceInterface, QStringLiteral("setShortcut"));
    setShortcut << m_actionId << QVariant::fromValue(QList<int>{code}) << setPresentNoAutoloading;
    const QDBusMessage given = m_bus.call(setShortcut, QDBus::Block, 5000);
    if (given.type() != QDBusMessage::ReplyMessage || given.arguments().isEmpty())
        return false;
    // The keys it actually gave: without this one, another program holds it.
    return qdbus_cast<QList<int>>(given.arguments().constFirst()).contains(code);
}

bool GlobalShortcut::claim(const KeyCombination& key) {
    const int code = qtKeyCodeOf(key);
    if (code == 0)
        return false;
    if (m_claimed) {
        if (code == m_keyCode)
            return true;
        if (!setKey(code)) {
            setKey(m_keyCode);
            return false;
        }
        m_keyCode = code;
        return true;
    }
    if (!available())
        return false;
    QDBusMessage doRegister = QDBusMessage::createMethodCall(service, servicePath, serviceInterface,
                                                             QStringLiteral("doRegister"));
    doRegister << m_actionId;
    if (m_bus.call(doRegister, QDBus::Block, 5000).type() != QDBusMessage::ReplyMessage)
        return false;
    if (!setKey(code))
        return false;

    QDBusMessage getComponent = QDBusMessage::createMethodCall(
        service, servicePath, serviceInterface, QStringLiteral("getComponent"));
    getComponent << m_actionId.constFirst();
    const QDBusMessage component = m_bus.call(getComponent, QDBus::Block, 5000);
    if (component.type() != QDBusMessage::ReplyMessage || component.arguments().isEmpty())
        return false;
    m_componentPath = qdbus_cast<QDBusObjectPath>(component.arguments().constFirst()).path();
    m_bus.connect(service, m_componentPath, componentInterface,
                  QStringLiteral("globalShortcutPressed"), this,
                  SLOT(onPressed(QString, QString, qlonglong)));
    m_claimed = true;
    m_keyCode = code;
    return true;
}

void GlobalShortcut::release() {
    if (!m_claimed)
        return;
    m_bus.disconnect(service, m_componentPath, componentInterface,
                     QStringLiteral("globalShortcutPressed"), this,
                     SLOT(onPressed(QString, QString, qlonglong)));
    QDBusMessage unregister = QDBusMessage::createMethodCall(service, servicePath, serviceInterface,
                                                             QStringLiteral("unRegister"));
    unregister << m_actionId;
    m_bus.call(unregister, QDBus::Block, 5000);
    m_claimed = false;
}

void GlobalShortcut::onPressed(const QString& component, const QString& action, qlonglong) {
    if (component == m_actionId.at(0) && action == m_actionId.at(1))
        emit pressed();
}

} // namespace vantorello::kde
