// The start/stop key through the desktop portal's global shortcuts, where the desktop offers
// them (GNOME 48 and later, Plasma 6, Hyprland): a session of its own, one shortcut bound in it
// with the chosen key as the one preferred, and each press arriving as an Activated signal of
// that session. The desktop has the last word on the key and names it in its own words; it
// may also bind nothing (Plasma 5.27's backend leaves it to the user in System Settings).
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "platform/keycombination.h"
#include "portalrequest.h"

class QDBusMessage;

namespace vantorello::portal {

// The key in the form the portal reads (the XDG shortcuts format): "CTRL+ALT+s", "F6".
QString portalTrigger(const KeyCombination& key);

class GlobalShortcutsPortal : public QObject {
    Q_OBJECT
  public:
    explicit GlobalShortcutsPortal(const QDBusConnection& bus);
    ~GlobalShortcutsPortal() override;

    // Whether the portal has the interface; reads its version.
    bool available();
    quint32 version() const { return m_version; }

    enum class Outcome {
        Bound,     // the desktop gave the key; triggerDescription names it
        NoneBound, // it answered, binding nothing
        Declined,  // the user said no
        Failed     // the portal could not (failure says why)
    };
    // Makes the session and binds the shortcut, waiting for the desktop (which may ask the user)
    // in a local event loop. Once per session: the portal binds a session's shortcuts once.
    Outcome bind(const KeyCombination& preferred, QString& triggerDescription, QString& failure);
    bool bound() const { return !m_triggerDescription.isEmpty(); }
    void close();

  signals:
    // One per press of the key, however long it is held.
    void pressed();
    // The desktop gave or renamed the key after binding (the user set it in its settings).
    void triggerChanged(const QString& triggerDescription);

  private slots:
    void onActivated(const QDBusMessage& message);
    void onDeactivated(const QDBusMessage& message);
    void onShortcutsChanged(const QDBusMessage& message);

  private:
    bool isOurs(const QDBusMessage& message) const;
    void subscribe(bool on);

    QDBusConnection m_bus;
    PortalRequest m_request;
    quint32 m_version = 0;
    QString m_session;
    QString m_triggerDescription;
    bool m_held = false;
    quint64 m_lastActivation = 0; // the desktop's timestamp, in milliseconds
};

} // namespace vantorello::portal
