#include "firstline.h"

#include <QLineEdit>

namespace vantorello {

namespace {
bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x85) || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}
// The C0 and C1 controls but Tab, and delete: what no action file carries.
bool isUnheld(QChar c) {
    return (c.unicode() < 0x20 && c != u'\t') || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}
} // namespace

QString withoutControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isUnheld(c))
            out += c;
    return out;
}

QString firstLine(const QString& text) {
    for (QString::size_type i = 0; i < text.size(); ++i)
        if (isLineBreak(text[i]))
            return text.left(i);
    return text;
}

QValidator::State FirstLineValidator::validate(QString& input, int& pos) const {
    // The cursor ends where an insertion ended: of an inserted text only the part before its
    // first break stays, and the field's own text after the cursor is kept.
    for (QString::size_type b = firstLine(input).size(); b < input.size();
         b = firstLine(input).size()) {
        if (pos > b) {
            input = input.left(b) + input.mid(pos);
            pos = static_cast<int>(b);
        } else {
            input = input.left(b);
        }
    }
    // What goes before the cursor moves it back with it.
    const QString before = withoutControls(input.left(pos));
    if (before.size() != pos || withoutControls(input).size() != input.size()) {
        input = before + withoutControls(input.mid(pos));
        pos = static_cast<int>(before.size());
    }
    return Acceptable;
}

void FirstLineValidator::fixup(QString& input) const {
    input = withoutControls(firstLine(input));
}

void keepFirstLine(QLineEdit& field) {
    field.setValidator(new FirstLineValidator(&field));
}

} // namespace vantorello
