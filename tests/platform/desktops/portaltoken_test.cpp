// The portal desktop's restore token, against a stand-in portal on a private session bus
// (the desktops here offer only version 1, which has none): on version 2 the first start
// asks and stores the token the portal hands out, the next program start sends it back, so
// the desktop restores the session without asking, and stores the new one; on version 1
// neither a persist mode nor a token is sent.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSettings>

#include <string>
#include <vector>

#include "desktopreceiver.h"
#include "platform/portal/portaldesktop.h"
#include "standinsession.h"
#include "support/actionsets.h"

namespace vantorello::desktoptest {
namespace {

QString storedToken() {
    return QSettings(QStringLiteral("Vantorello"), QStringLiteral("Vantorello"))
        .value(QStringLiteral("portal/restoreToken"))
        .toString();
}

// One program start: a fresh desktop whose first run opens the remote control.
void startOnce() {
    PortalDesktop desktop(QDBusConnection::sessionBus());
    ASSERT_TRUE(desktop.available());
    std::string problem;
    ASSERT_TRUE(desktop.prepareInput(problem)) << problem;
}

struct Version {
    const char* name;
    const char* version;
    std::vector<std::string> portalSaw; // over two program starts
    const char* storedAfterFirst;
    const char* storedAfterSecond;
};

class PortalToken : public ::testing::TestWithParam<Version> {};

TEST_P(PortalToken, IsSentStoredAndReused) {
    const Version& version = GetParam();
    QSettings(QStringLiteral("Vantorello"), QStringLiteral("Vantorello")).clear();
    ChildProcess portal({VANTORELLO_FAKE_PORTAL, version.version});
    ASSERT_GE(portal.waitLine("ready"), 0);
    startOnce();
    EXPECT_EQ(storedToken().toStdString(), version.storedAfterFirst);
    startOnce();
    EXPECT_EQ(storedToken().toStdString(), version.storedAfterSecond);
    std::size_t from = 0;
    for (const std::string& line : version.portalSaw) {
        const int at = portal.waitLine(line, 5000, from);
        ASSERT_GE(at, 0) << "the portal never saw: " << line;
        from = static_cast<std::size_t>(at) + 1;
    }
    // Asked once only, on version 2.
    int asked = 0;
    for (const std::string& line : portal.lines())
        asked += line == "start asked";
    EXPECT_EQ(asked, std::string(version.version) == "2" ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, PortalToken,
    ::testing::Values(Version{"Two",
                              "2",
                              {"select-devices types 3 persist 2 token -", "start asked",
                               "issued token-1", "select-devices types 3 persist 2 token token-1",
                               "start restored", "issued token-2"},
                              "token-1",
                              "token-2"},
                      Version{"One",
                              "1",
                              {"select-devices types 3 persist - token -", "start asked",
                               "select-devices types 3 persist - token -", "start asked"},
                              "",
                              ""}),
    [](const ::testing::TestParamInfo<Version>& version) {
        return std::string(version.param.name);
    });

} // namespace
} // namespace vantorello::desktoptest

int main(int argc, char** argv) {
    const vantorello::testSupport::Scratch scratch;
    vantorello::desktoptest::useStandInSession(scratch);
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
