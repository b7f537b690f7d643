// Action files hold one value per line, so a text field must never take a line break:
// whatever reaches the field (typing, pasting, dropping, setting) keeps its first line only.
// Nor does it take another control character but Tab (an escape, a NUL, a delete): typed
// into another program they would press keys nobody sees in the field, and no file carries
// them.
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace vantorello {

QString firstLine(const QString& text);
// The text without the control characters a field never holds.
QString withoutControls(const QString& text);

class FirstLineValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

// Gives the field a FirstLineValidator owned by the field.
void keepFirstLine(QLineEdit& field);

} // namespace vantorello
