// User32's keyboard answers under wine (a US layout), with the key events written down
// instead of sent.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/keystrokes.h"

namespace vantorello::testSupport {

class RecordingKeyboard : public win32::KeyboardCalls {
  public:
    std::vector<std::string> sent;
    bool keyEvent(std::uint8_t vk, std::uint8_t scan, bool up) override {
        sent.push_back("key " + std::to_string(vk) + " " + std::to_string(scan) +
                       (up ? " up" : " down"));
        return true;
    }
    bool unicodeInput(char32_t character) override {
        sent.push_back("unicode " + std::to_string(static_cast<std::uint32_t>(character)));
        return true;
    }
};

} // namespace vantorello::testSupport
