/*
 * Turns pointer moves, clicks and characters into requests on KWin's fake input object. attach
 * comes first, since the other methods send on the device it stores and typeCharacter looks its
 * strokes up in the keymap it keeps. Nothing here flushes the connection, so that is left to the
 * caller.
 */
#include "fakeinputdevice.h"

#include <utility>

#include <wayland-client.h>

#include "fake-input-client-protocol.h"

namespace vantorello::wayland {

namespace {

constexpr std::uint32_t released = 0;
constexpr std::uint32_t pressed = 1;

} // namespace

void FakeInputDevice::attach(org_kde_kwin_fake_input* device, SeatKeymap keymap) {
    m_device = device;
    m_keymap = std::move(keymap);
    org_kde_kwin_fake_input_authenticate(m_device, "Vantorello",
                                         "Performs the clicks and typing of your action set");
}

void FakeInputDevice::movePointer(std::int32_t x, std::int32_t y) {
    // The protocol carries 24.8 fixed-point numbers, so pixel 100 travels as 25600.
    org_kde_kwin_fake_input_pointer_motion_absolute(m_device, wl_fixed_from_int(x),
                                                    wl_fixed_from_int(y));
}

void FakeInputDevice::click(std::uint32_t button) {
    org_kde_kwin_fake_input_button(m_device, button, pressed);
    org_kde_kwin_fake_input_button(m_device, button, released);
}

void FakeInputDevice::key(std::uint32_t code, bool down) {
    org_kde_kwin_fake_input_keyboard_key(m_device, code, down ? pressed : released);
}

bool FakeInputDevice::typeCharacter(char32_t character) {
    const std::uint32_t keysym = keysymForCharacter(character);
    const auto stroke = keysym == 0 ? std::nullopt : m_keymap.keystrokeFor(keysym);
    // Nothing has been sent up to this point, so a character that cannot be typed leaves no
    // modifier held down.
    if (!stroke)
        return false;
    if (stroke->shift)
        key(m_keymap.shiftKey(), true);
    if (stroke->levelThree)
        key(m_keymap.levelThreeKey(), true);
    key(stroke->key, true);
    key(stroke->key, false);
    // Modifiers go up only after the key, in the reverse of the order they went down, so none is
    // still held for the next character.
    if (stroke->levelThree)
        key(m_keymap.levelThreeKey(), false);
    if (stroke->shift)
        key(m_keymap.shiftKey(), false);
    return true;
}

} // namespace vantorello::wayland
