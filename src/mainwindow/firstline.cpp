#include "firstline.h"

#include <QLineEdit>

namespace vantorello {

namespace {
bool islinebreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x85) || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}
bool isunheld(QChar c) {
    return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F;
}
} // namespace

QString withoutcontrols(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isunheld(c))
            out += c;
    return out;
}

QString firstline(const QString& text) {
    for (QString::size_type i = 0; i < text.size(); ++i)
        if (islinebreak(text[i]))
            return text.left(i);
    return text;
}

QValidator::State FirstLineValidator::validate(QString& input, int& pos) const {
    // The cursor ends where an insertion ended: of an inserted text only the part before its
    // first break stays, and the field's own text after the cursor is kept.
    for (QString::size_type b = firstline(input).size(); b < input.size();
         b = firstline(input).size()) {
        if (pos > b) {
            input = input.left(b) + input.mid(pos);
            pos = static_cast<int>(b);
        } else {
            input = input.left(b);
        }
    }
    // What goes before the cursor moves it back with it.
    const QString before = withoutcontrols(input.left(pos));
    if (before.size() != pos || withoutcontrols(input).size() != input.size()) {
        input = before + withoutcontrols(input.mid(pos));
        pos = static_cast<int>(before.size());
    }
    return Acceptable;
}

void FirstLineValidator::fixup(QString& input) const {
    input = withoutcontrols(firstline(input));
}

void keepfirstline(QLineEdit& field) {
    field.setValidator(new FirstLineValidator(&field));
}

} // namespace vantorello
