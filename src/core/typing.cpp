/*
 * Types a whole text by running a temporary TextInProgress to its end.
 */
#include "typing.h"

#include "textinprogress.h"

namespace vantorello {

void typeText(Desktop& desktop, const std::string& text) {
    TextInProgress(desktop, text).finish();
}

} // namespace vantorello
