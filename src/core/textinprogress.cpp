#include "textinprogress.h"

#include "textcodec.h"

namespace vantorello {

TextInProgress::TextInProgress(Desktop& desktop, const std::string& text)
    : desktop_(desktop), characters_(decodeutf8(text)) {
    if (characters_.empty())
        return;
    desktop_.begintext();
    open_ = true;
}

TextInProgress::~TextInProgress() {
    abandon();
}

void TextInProgress::step() {
    if (!open_)
        return;
    const char32_t ch = characters_[next_];
    if (desktop_.readyfor(ch)) {
        desktop_.typecharacter(ch);
        ++next_;
    }
    desktop_.pause(characterpausems);
    if (next_ == characters_.size())
        abandon();
}

void TextInProgress::abandon() {
    if (!open_)
        return;
    open_ = false;
    desktop_.endtext();
}

} // namespace vantorello
