// The test's own view of the headless sway: its windows as its tree reports them, its
// commands, and the user's lines in its configuration.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "childprocess.h"
#include "platform/wayland/outputs.h"
#include "platform/wayland/swayipc.h"

namespace vantorello::waylandTest {

struct SwayWindow {
    long long id = -1;
    long long pid = 0;
    std::string name;
    wayland::Area rect; // on the screen
    bool focused = false;
    bool floating = false;
    bool sticky = false;
};

std::vector<SwayWindow> swayWindows();
// The first window of that process satisfying the test, waiting up to ms for it; meanwhile
// runs between two looks (a caller with windows of its own handles their events there).
bool waitWindow(long long pid, SwayWindow& found,
                const std::function<bool(const SwayWindow&)>& test, int ms = patience,
                const std::function<void()>& meanwhile = {});
bool swayCommand(const std::string& command);

// The colour on the screen at that point as 0xRRGGBB, from a screenshot; -1 when none.
long pixelAt(int x, int y);
// Whether that colour is there within ms (a window's new place shows with its next frame).
bool waitPixel(int x, int y, long colour, int ms = patience);

// The compositor's configuration with the user's lines after the test command's own, read
// again at once; at the end as it was, read again.
class UserConfig {
  public:
    explicit UserConfig(const std::string& lines);
    ~UserConfig();
    UserConfig(const UserConfig&) = delete;
    UserConfig& operator=(const UserConfig&) = delete;

    bool ok() const { return m_ok; }
    // The user's lines from now on, read again (swaymsg reload).
    bool change(const std::string& lines);
    // The folder of the main file, where relative includes start.
    std::string folder() const;

  private:
    std::string m_file;
    std::string m_original;
    bool m_ok = false;
};

// Runs of the user's own bindings, as sway reports them to any client.
class BindingRuns {
  public:
    BindingRuns();
    bool ok() const { return m_ok; }
    // Whether a binding with that command runs within ms.
    bool wait(const std::string& command, int ms = patience);

  private:
    wayland::SwayIpc m_ipc;
    bool m_ok = false;
};

} // namespace vantorello::waylandTest
