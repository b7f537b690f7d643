// Real input on a Wayland compositor through its virtual pointer and virtual keyboard (the
// wlroots compositors) or KWin's fake input, and the capture of the next press through an
// overlay sheet. The devices are made once, at connection: a keyboard made just before
// typing loses its first key to clients that have not yet taken it in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outputs.h"

namespace vantorello::wayland {

// Buttons by their Linux input codes, as the protocols carry them.
inline constexpr std::uint32_t leftButton = 0x110;
inline constexpr std::uint32_t rightButton = 0x111;
inline constexpr std::uint32_t middleButton = 0x112;

class WaylandInput {
  public:
    WaylandInput();
    ~WaylandInput();
    WaylandInput(const WaylandInput&) = delete;
    WaylandInput& operator=(const WaylandInput&) = delete;

    // Connects (nullptr: the session's compositor) and makes the devices; false, with the
    // reason in error(), when there is no compositor or it offers neither the wlroots
    // virtual pointer and keyboard nor KWin's fake input.
    bool connect(const char* display = nullptr);
    bool connected() const;
    // Whether the last connect found a compositor, whatever it offered.
    bool reachedCompositor() const;
    // Whether the input goes through KWin's fake input rather than the wlroots devices.
    bool usesFakeInput() const;
    const std::string& error() const;

    // Positions in the compositor's global space, in logical pixels.
    bool movePointer(std::int32_t x, std::int32_t y);
    void click(std::uint32_t button);
    // False when no key can type it (through fake input: none of the seat's layout).
    bool typeCharacter(char32_t ch);

    // Where this program last put the pointer or saw it; true when that is where it is now
    // (only while the capture sheet is under it).
    bool pointerPosition(std::int32_t& x, std::int32_t& y) const;
    // False until the program has put the pointer somewhere or seen it.
    bool pointerKnown() const;

    // Shows the sheet; the next left, right or middle press on it goes to onPress with the
    // position already noted. endCapture right after the press waits for its release.
    bool startCapture();
    void endCapture();
    bool capturing() const;
    std::function<void(std::uint32_t button)> onPress;

    std::vector<Area> outputAreas() const;
    // The connection to watch, and the call that handles what arrived (-1: none).
    int eventSource() const;
    void dispatch();
    // Waits until the compositor has handled every request sent so far.
    bool sync();

    struct State;

  private:
    std::unique_ptr<State> m_text;
};

} // namespace vantorello::wayland
