// A call to the desktop portal whose answer comes later, as the Response signal of a request
// object: the object's path is known before the call, so the answer is subscribed to first and
// cannot be missed. The remote desktop and the global shortcuts share it.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace vantorello::portal {

inline const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

class PortalRequest : public QObject {
    Q_OBJECT
  public:
    explicit PortalRequest(const QDBusConnection& bus) : m_bus(bus) {}

    // Calls method with the request's handle token added to options, then waits in a local
    // event loop (the windows still repaint) for its response; patient: as long as a user
    // may take over a question, else a while. False when the call failed, the user refused
    // (response 1) or the portal failed (2); response and results hold the answer.
    bool call(const QString& interface, const QString& method, QVariantList arguments,
              QVariantMap options, QVariantMap& results, uint& response, QString& failure,
              bool patient);
    // The interface's CreateSession, with token as the session's handle token: the session's
    // handle, or empty with failure saying why.
    QString createSession(const QString& interface, const QString& token, QString& failure);
    // No answer will come (the session went): the call waiting returns.
    void stopWaiting() { emit waitingStopped(); }

    // The interface's version property; 0 where the portal lacks the interface.
    static quint32 interfaceVersion(const QDBusConnection& bus, const QString& interface);
    // Asks the portal to close a session, without waiting.
    static void closeSession(const QDBusConnection& bus, const QString& session);

  signals:
    void answerArrived();
    void waitingStopped();

  private slots:
    void onResponse(uint response, const QVariantMap& results);

  private:
    QDBusConnection m_bus;
    bool m_answered = false;
    uint m_response = 2;
    QVariantMap m_results;
};

} // namespace vantorello::portal
