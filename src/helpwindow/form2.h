// Form2: the small text window that shows the help or the about text, with OK and
// "Goto Website". It is built fresh for every show and discards itself when closed.
#pragma once

#include <QWidget>

#include "platform/desktop.h"

class QLabel;
class QPushButton;

namespace vantorello {

class Form2 : public QWidget {
    Q_OBJECT
  public:
    // Builds the window at its design values (caption "About", texts "Label1".."Label3"),
    // centred on the screen; deleted when it is closed.
    explicit Form2(Desktop& desktop, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Command1;
    QPushButton* Command2;

  private:
    void centre();
    void gotowebsite();

    Desktop& desktop_;
};

} // namespace vantorello
