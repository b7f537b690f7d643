// The test's own hand on the private headless KDE Plasma: KWin's fake input, which the
// session lends to every client when started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.
#pragma once

#include <cstdint>
#include <initializer_list>

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;

namespace vantorello::desktoptest {

class KWinFakeInput {
  public:
    KWinFakeInput();
    ~KWinFakeInput();
    KWinFakeInput(const KWinFakeInput&) = delete;
    KWinFakeInput& operator=(const KWinFakeInput&) = delete;

    bool ok() const { return m_device != nullptr; }
    // Moves there, then presses and releases the left button.
    void click(int x, int y);
    // Presses and releases a key by its Linux input code.
    void press(std::uint32_t key);
    // Pressed in order and let go the other way round, as fingers do.
    void chord(std::initializer_list<std::uint32_t> keys);

  private:
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    org_kde_kwin_fake_input* m_device = nullptr;
};

} // namespace vantorello::desktoptest
