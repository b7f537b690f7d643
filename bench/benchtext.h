// The typing benchmark's text, the same on every desktop.
#pragma once

#include <string>

namespace vantorello::bench {

// 100 characters: letters, digits, blanks and shifted punctuation.
inline const std::string hundred =
    "The Quick Brown Fox, 0123456789! Jumps (over) the lazy dog; @#$%^&*_+{}|:\"<>? ~ tYPED "
    "in 42 Ticks...";

} // namespace vantorello::bench
