// Message boxes by the Windows button-and-icon code: 292 is Yes and No with the question
// icon and No as default, 48 is OK with the exclamation icon. The answer is the button's
// Windows number (1 OK, 6 Yes, 7 No, ...).
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace vantorello {

inline const QString appTitle = QStringLiteral("Vantorello");

// Sets up a box for the code; an empty title gives the application's title.
void setupMessageBox(QMessageBox& box, const QString& text, int code, const QString& title);

// The Windows number of the button the box was closed with.
int messageBoxAnswer(const QMessageBox& box);

// Shows the box modally and returns the pressed button.
int showMessageBox(QWidget* parent, const QString& text, int code, const QString& title);

} // namespace vantorello
