// An anonymous file in memory whose descriptor the compositor maps: keymaps and the
// capture overlay's pixels travel this way.
#pragma once

#include <cstddef>
#include <string>

namespace vantorello::wayland {

// A new file of size bytes, all zero; -1 when the system refuses. The caller closes it.
int sharedFile(std::size_t size);

// A new file holding the text and a terminating NUL (a keymap is read as a C string).
int sharedText(const std::string& text, std::size_t& size);

} // namespace vantorello::wayland
