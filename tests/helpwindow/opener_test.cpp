// "Goto Website" with the real X11 desktop: a stand-in xdg-open first on PATH writes down
// the arguments it was given.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "helpwindow/helpabout.h"
#include "platform/x11/x11desktop.h"
#include "support/xwindow.h"
#include "whileopen.h"

namespace vantorello {
namespace {

namespace fs = std::filesystem;

class StandInOpener {
  public:
    StandInOpener()
        : dir_(fs::temp_directory_path() /
               ("vantorello-helpwindow-opener-" + std::to_string(::getpid()))),
          oldpath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        fs::create_directories(dir_);
        record_ = dir_ / "args";
        {
            // The count first, then each argument on a line; renamed into place when whole.
            std::ofstream script(dir_ / "xdg-open");
            script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                      "done; } > '"
                   << record_.string() << ".tmp'\nmv '" << record_.string() << ".tmp' '"
                   << record_.string() << "'\n";
        }
        fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
        const std::string path = dir_.string() + ":" + oldpath_;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~StandInOpener() {
        ::setenv("PATH", oldpath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // The lines it wrote, once it has run (empty if it never did).
    std::vector<std::string> arguments() const {
        if (!QTest::qWaitFor([&] { return fs::exists(record_); }, 3000))
            return {};
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    fs::path dir_;
    fs::path record_;
    std::string oldpath_;
};

TEST(HelpWindowOpener, GotoWebsiteOpensTheAddressAsOneArgumentAndStaysOpen) {
    StandInOpener opener;
    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    testsupport::whileopen([&](HelpWindow& helpwindow) {
        // A real click on the button.
        testsupport::XConnection x;
        const QPoint on =
            helpwindow.websitebutton->mapToGlobal(helpwindow.websitebutton->rect().center());
        testsupport::click(x.dpy, on.x(), on.y());
        EXPECT_EQ(opener.arguments(),
                  (std::vector<std::string>{"1", "https://vantorello.example/"}));
        EXPECT_TRUE(helpwindow.isVisible());
        EXPECT_EQ(testsupport::openhelpwindow(), &helpwindow);
    });
    showabout(desktop);
}

} // namespace
} // namespace vantorello
