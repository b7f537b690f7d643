// The desktop portal's remote desktop session (GNOME, KDE Plasma): the one way an ordinary
// program may send pointer and keyboard input to every window there. Opening it asks the
// user once; each step's answer comes as the Response signal of a request object, which is
// subscribed to before the call that makes it. Absolute pointer motion needs a screen cast
// stream, so the session also selects the monitors.
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include "portalrequest.h"

namespace vantorello::portal {

// One shared monitor: its pipewire node and where it lies on the desktop.
struct PortalStream {
    quint32 node = 0;
    QRect area;
};

class RemoteDesktopPortal : public QObject {
    Q_OBJECT
  public:
    explicit RemoteDesktopPortal(const QDBusConnection& bus);
    ~RemoteDesktopPortal() override;

    // Whether the session bus has the portal with its remote desktop interface; reads the
    // interface's version.
    bool available();
    quint32 version() const { return m_version; }

    enum class Outcome {
        Granted,       // pointer and keyboard may be used
        NoInteraction, // shared the screen, but without "Allow remote interaction"
        Refused,       // the user said no
        Failed         // the portal could not make the session
    };
    // Asks the desktop, waiting in a local event loop for each answer (the windows still
    // repaint). restoreToken: the one stored from an earlier session, on version 2 and up;
    // it is replaced with the new one the portal hands out.
    Outcome open(QString& restoreToken, QString& failure);
    bool isOpen() const { return !m_session.isEmpty(); }
    bool isAsking() const { return m_asking; }
    const QVector<PortalStream>& streams() const { return m_streams; }

    // Input, each call answered before the next goes, so that they arrive in order.
    void movePointer(const PortalStream& stream, double x, double y);
    void setButton(quint32 linuxButton, bool pressed);
    void setKeysym(quint32 keysym, bool pressed);
    // A key by its Linux input code, as the desktop's own layout has it.
    void setKeycode(quint32 keycode, bool pressed);
    // A pointer motion of no distance.
    void nudgePointer();

    void close();

  signals:
    // The desktop ended the session (the user stopped the sharing, or the portal went).
    void closed();

  private slots:
    void onSessionClosed();
    void onServiceGone(const QString& service);

  private:
    // One step, answered through its request; false when the call failed or the user refused
    // (response 1) or it failed (2).
    bool request(const QString& interface, const QString& method, QVariantList arguments,
                 QVariantMap options, QVariantMap& results, uint& response, QString& failure);
    void notify(const QString& method, const QVariantList& arguments);
    // The portal's backend that keeps the session on its side, at the same path; empty when
    // none is found.
    QString backendOf(const QString& session) const;
    // Drops the open session without a word to the portal.
    void forgetSession();

    QDBusConnection m_bus;
    quint32 m_version = 0;
    QString m_session;
    QVector<PortalStream> m_streams;
    bool m_asking = false;
    PortalRequest m_request;
    // The portal and its backend while a session is open: when either goes, so does the
    // session, though neither can say so (the portal goes on answering calls for it).
    QDBusServiceWatcher m_sideWatcher;
};

} // namespace vantorello::portal
