#include "app/signalexit.h"

namespace vantorello {

// A windowed Windows program gets none of these signals; closing it goes through its window.
SignalExit::SignalExit() = default;
SignalExit::~SignalExit() = default;

int SignalExit::take() {
    return 0;
}

void SignalExit::endBySignal() {}

} // namespace vantorello
