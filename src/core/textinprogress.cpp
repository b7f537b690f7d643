/*
 * Types one text through the desktop and keeps beginText and endText paired: m_open marks the time
 * between the two, and an empty text calls neither.
 */
#include "textinprogress.h"

#include "textcodec.h"

namespace vantorello {

TextInProgress::TextInProgress(Desktop& desktop, const std::string& text)
    : m_desktop(desktop), m_characters(decodeUtf8(text)) {
    if (m_characters.empty())
        return;
    m_desktop.beginText();
    m_open = true;
}

TextInProgress::~TextInProgress() {
    abandon();
}

void TextInProgress::step() {
    if (!m_open)
        return;
    const char32_t ch = m_characters[m_next];
    if (m_desktop.readyFor(ch)) {
        m_desktop.typeCharacter(ch);
        ++m_next;
    }
    m_desktop.pause(characterPauseMs);
    if (m_next == m_characters.size())
        abandon();
}

void TextInProgress::abandon() {
    if (!m_open)
        return;
    // Cleared first, so a later call, such as the destructor's, does not end the text twice.
    m_open = false;
    m_desktop.endText();
}

} // namespace vantorello
