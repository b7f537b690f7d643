#include "typing.h"

#include "textinprogress.h"

namespace vantorello {

void typetext(Desktop& desktop, const std::string& text) {
    TextInProgress(desktop, text).finish();
}

} // namespace vantorello
