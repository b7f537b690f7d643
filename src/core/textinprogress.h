// One text typed a character at a time, so that whoever drives it can handle other work
// between the characters and stop part-way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/desktop.h"

namespace vantorello {

inline constexpr std::uint32_t characterPauseMs = 10;

class TextInProgress {
  public:
    // Opens the text on the desktop, unless it is empty.
    TextInProgress(Desktop& desktop, const std::string& text);
    // Ends the text where it is if it is still open.
    ~TextInProgress();
    TextInProgress(const TextInProgress&) = delete;
    TextInProgress& operator=(const TextInProgress&) = delete;

    bool finished() const { return !m_open; }
    // The next character, then its pause; after the last one the text is ended. While the
    // desktop cannot take the character yet, only the pause.
    void step();
    // Every character left, without a break.
    void finish() {
        while (m_open)
            step();
    }
    // Ends the text here; the rest is never typed.
    void abandon();

  private:
    Desktop& m_desktop;
    std::u32string m_characters;
    std::size_t m_next = 0;
    bool m_open = false;
};

} // namespace vantorello
