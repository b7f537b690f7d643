#include "typing.h"

#include "textcodec.h"

namespace vantorello {

void typetext(Desktop& desktop, const std::string& text) {
    if (text.empty())
        return;
    desktop.begintext();
    for (char32_t ch : decodeutf8(text)) {
        desktop.typecharacter(ch);
        desktop.pause(10);
    }
    desktop.endtext();
}

} // namespace vantorello
