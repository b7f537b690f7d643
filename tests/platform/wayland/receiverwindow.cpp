#include "receiverwindow.h"

#include <chrono>
#include <thread>

namespace vantorello::waylandTest {

std::unique_ptr<ChildProcess> startReceiver(const std::vector<std::string>& arguments,
                                            SwayWindow& window) {
    std::vector<std::string> command{VANTORELLO_RECEIVER};
    command.insert(command.end(), arguments.begin(), arguments.end());
    auto r = std::make_unique<ChildProcess>(command,
                                            std::vector<std::string>{"QT_QPA_PLATFORM=wayland"});
    if (!r->started() || r->waitLine("ready") < 0 ||
        !waitWindow(r->pid(), window, [](const SwayWindow& w) { return w.rect.width > 0; }))
        return nullptr;
    return r;
}

bool floatWindow(long long pid, int x, int y, int width, int height) {
    const std::string place = "[pid=" + std::to_string(pid) + "] floating enable, resize set " +
                              std::to_string(width) + " " + std::to_string(height) +
                              ", move position " + std::to_string(x) + " " + std::to_string(y);
    // A frame the window drew at its tiled size can arrive after the resize and set the
    // floating size back, so the placing is asked again until it holds.
    auto asked = std::chrono::steady_clock::now();
    swayCommand(place);
    const auto again = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(500)) {
            swayCommand(place);
            asked = std::chrono::steady_clock::now();
        }
    };
    SwayWindow w;
    return waitWindow(
        pid, w,
        [&](const SwayWindow& s) {
            return s.floating && s.rect.x == x && s.rect.y == y && s.rect.width == width &&
                   s.rect.height == height;
        },
        patience, again);
}

} // namespace vantorello::waylandTest
