// HelpWindow: the small text window that shows the help or the about text, with OK and
// "Goto Website". It is built fresh for every show and discards itself when closed.
#pragma once

#include <QWidget>

#include "platform/desktop.h"

class QLabel;
class QPushButton;

namespace vantorello {

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // Builds the window captioned "About", each label showing its objectName until the
    // caller fills it, centred on the screen; deleted when it is closed.
    explicit HelpWindow(Desktop& desktop, QWidget* parent = nullptr);

    // objectNames Label1, Label2, Label3, Command1 and Command2, in this order.
    QLabel* messagelabel;
    QLabel* detailslabel;
    QLabel* notelabel;
    QPushButton* okbutton;
    QPushButton* websitebutton;

  private:
    void centre();
    void gotowebsite();

    Desktop& desktop_;
};

} // namespace vantorello
