// The start/stop key in Windows' terms: its virtual-key code and RegisterHotKey's modifier
// flags. The punctuation keys are those of the US layout, where Windows names them.
#pragma once

#include "platform/keycombination.h"

namespace vantorello::win32 {

// 0 for a key Windows has no code for (F25 and above).
unsigned virtualKeyFor(const KeyCombination& key);
// MOD_SHIFT, MOD_CONTROL, MOD_ALT, MOD_WIN as the combination holds them.
unsigned hotkeyModifiersFor(const KeyCombination& key);

} // namespace vantorello::win32
