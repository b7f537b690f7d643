// Input through KWin's fake input protocol: absolute pointer motion in the compositor's
// global space, buttons, and keys as the compositor's own layout has them, so a character
// is typed by its key with Shift or AltGr held where its level needs them. A character
// the layout lacks cannot be typed this way.
#pragma once

#include <cstdint>

#include "seatkeymap.h"

struct org_kde_kwin_fake_input;

namespace vantorello::wayland {

class FakeInputDevice {
  public:
    // Tells KWin who asks; the layout is the seat's own.
    void attach(org_kde_kwin_fake_input* device, SeatKeymap keymap);
    bool attached() const { return m_device != nullptr; }

    void movePointer(std::int32_t x, std::int32_t y);
    void click(std::uint32_t button);
    // False when the layout has no key for it.
    bool typeCharacter(char32_t character);

  private:
    void key(std::uint32_t code, bool pressed);

    org_kde_kwin_fake_input* m_device = nullptr;
    SeatKeymap m_keymap;
};

} // namespace vantorello::wayland
