#include "portalrequest.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

namespace vantorello::portal {

namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Steps that need no answer from the user come back at once; this is for a portal that hangs.
constexpr int stepPatienceMs = 30000;

// Unique among all the program's requests, whichever portal object made them: the portal
// refuses a handle still in use.
int nextToken() {
    static int tokens = 0;
    return ++tokens;
}

} // namespace

quint32 PortalRequest::interfaceVersion(const QDBusConnection& bus, const QString& interface) {
    if (!bus.isConnected())
        return 0;
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << interface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
}

void PortalRequest::closeSession(const QDBusConnection& bus, const QString& session) {
    QDBusMessage closeCall = QDBusMessage::createMethodCall(
        portalService, session, sessionInterface, QStringLiteral("Close"));
    bus.call(closeCall, QDBus::NoBlock);
}

bool PortalRequest::call(const QString& interface, const QString& method, QVariantList arguments,
                         QVariantMap options, QVariantMap& results, uint& response,
                         QString& failure, bool patient) {
    const QString token = QStringLiteral("vantorello%1").arg(nextToken());
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString handle =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    m_bus.connect(portalService, handle, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
    m_answered = false;
    m_response = 2;
    m_results.clear();

    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage message =
        QDBusMessage::createMethodCall(portalService, portalPath, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, stepPatienceMs);
    bool ok = reply.type() == QDBusMessage::ReplyMessage;
    if (!ok) {
        failure = reply.errorMessage();
    } else if (!m_answered) {
        QEventLoop waiting;
        QTimer patience;
        patience.setSingleShot(true);
        connect(this, &PortalRequest::waitingStopped, &waiting, &QEventLoop::quit);
        connect(this, &PortalRequest::answerArrived, &waiting, &QEventLoop::quit);
        if (!patient) {
            connect(&patience, &QTimer::timeout, &waiting, &QEventLoop::quit);
            patience.start(stepPatienceMs);
        }
        waiting.exec();
        if (!m_answered) {
            ok = false;
            failure = QStringLiteral("the desktop portal did not answer");
        }
    }
    m_bus.disconnect(portalService, handle, requestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
    response = m_response;
    results = m_results;
    // A portal that fails answers 2 and says no more.
    if (ok && m_response == 2 && failure.isEmpty())
        failure = QStringLiteral("the desktop portal failed");
    return ok && m_response == 0;
}

QString PortalRequest::createSession(const QString& interface, const QString& token,
                                     QString& failure) {
    QVariantMap results;
    uint response = 2;
    if (!call(interface, QStringLiteral("CreateSession"), {},
              {{QStringLiteral("session_handle_token"), token}}, results, response, failure, false))
        return {};
    const QString session = results.value(QStringLiteral("session_handle")).toString();
    if (session.isEmpty())
        failure = QStringLiteral("the desktop portal made no session");
    return session;
}

void PortalRequest::onResponse(uint response, const QVariantMap& results) {
    m_response = response;
    m_results = results;
    m_answered = true;
    emit answerArrived();
}

} // namespace vantorello::portal
