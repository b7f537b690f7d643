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
    // Builds the window captioned "About", its labels empty until the caller fills them,
    // centred on the screen; deleted when it is closed.
    explicit HelpWindow(AddressOpener& opener, QWidget* parent = nullptr);

    // Each one's objectName is its name here.
    QLabel* messageLabel;
    QLabel* detailsLabel;
    QLabel* noteLabel;
    QPushButton* okButton;
    QPushButton* websiteButton;

  private:
    void centre();
    void goToWebsite();

    AddressOpener& m_opener;
};

} // namespace vantorello
