#include "typing.h"

#include "textinprogress.h"

namespace vantorello {

void typetext(Desktop& desktop, const std::string& text) {
    TextInProgress typing(desktop, text);
    while (!typing.finished())
        typing.step();
}

} // namespace vantorello
