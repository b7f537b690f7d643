#include <gtest/gtest.h>

#include "desktopreceiver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace vantorello::desktoptest {

std::unique_ptr<ChildProcess> startReceiverWindow(bool fullScreen) {
    std::vector<std::string> arguments{VANTORELLO_RECEIVER, "receiver", "#ff00ff"};
    if (fullScreen)
        arguments.emplace_back("--fullscreen");
    auto receiver = std::make_unique<ChildProcess>(
        arguments, std::vector<std::string>{"QT_QPA_PLATFORM=wayland"});
    if (!receiver->started() || receiver->waitLine("ready") < 0 ||
        receiver->waitLine("focus in") < 0)
        return nullptr;
    return receiver;
}

std::string keyLine(char32_t character) {
    char line[32];
    std::snprintf(line, sizeof line, "key U+%04X", static_cast<unsigned>(character));
    return line;
}

bool endsWith(const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

::testing::AssertionResult
receivedClicks(ChildProcess& receiver, const std::vector<std::string>& wanted, std::size_t& from) {
    for (const std::string& want : wanted) {
        const int at = receiver.waitLine(
            [](const std::string& l) {
                return l.rfind("press", 0) == 0 || l.rfind("release", 0) == 0;
            },
            patience, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "no " << want;
        const std::string& got = receiver.lines()[static_cast<std::size_t>(at)];
        if (got != want)
            return ::testing::AssertionFailure() << "got " << got << " for " << want;
        from = static_cast<std::size_t>(at) + 1;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult receivedText(ChildProcess& receiver, const std::u32string& text,
                                        std::size_t& from) {
    for (const char32_t character : text) {
        const int at = receiver.waitLine(
            [](const std::string& l) { return l.rfind("key U+", 0) == 0; }, patience, from);
        if (at < 0)
            return ::testing::AssertionFailure() << "typing stopped before " << keyLine(character);
        const std::string& got = receiver.lines()[static_cast<std::size_t>(at)];
        if (got != keyLine(character))
            return ::testing::AssertionFailure() << "got " << got << " for " << keyLine(character);
        from = static_cast<std::size_t>(at) + 1;
    }
    return ::testing::AssertionSuccess();
}

namespace {

QDBusMessage busCall(const QString& service, const QString& path, const QString& interface,
                     const QString& method) {
    return QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(service, path, interface, method), QDBus::Block, 10000);
}

QStringList childNodes(const QString& service, const QString& path) {
    const QDBusMessage listing =
        busCall(service, path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                QStringLiteral("Introspect"));
    QStringList children;
    if (listing.type() != QDBusMessage::ReplyMessage || listing.arguments().isEmpty())
        return children;
    static const QRegularExpression node(QStringLiteral("<node name=\"([^\"]+)\""));
    const QString xml = listing.arguments().constFirst().toString();
    for (auto match = node.globalMatch(xml); match.hasNext();)
        children << path + QLatin1Char('/') + match.next().captured(1);
    return children;
}

} // namespace

int closePortalSessions(const char* backend) {
    // The backend keeps each session at the path the portal gave the program.
    const QString service = QString::fromLatin1(backend);
    int closed = 0;
    for (const QString& sender :
         childNodes(service, QStringLiteral("/org/freedesktop/portal/desktop/session")))
        for (const QString& session : childNodes(service, sender))
            if (busCall(service, session, QStringLiteral("org.freedesktop.impl.portal.Session"),
                        QStringLiteral("Close"))
                    .type() == QDBusMessage::ReplyMessage)
                ++closed;
    return closed;
}

} // namespace vantorello::desktoptest
