#include "helpabout.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>

#include "helpwindow/addresses.h"
#include "helpwindow/helpwindow.h"
#include "windowkit/textfit.h"

namespace vantorello {

namespace {

// The disclaimer is one line of text that the label wraps where it fits; the pieces here
// are only the source's line length. The two blanks after "Disclaimer:" are its own.
const char* const disclaimer =
    "Disclaimer:  THIS SOFTWARE COMES 'AS IS'. THE AUTHOR CAN NOT BE HELD RESPONSIBLE FOR ANY "
    "DAMAGE OR"
    " LOSS OF DATA CAUSED BY THIS PRODUCT DIRECTLY OR INDIRECTLY, WHATEVER THE NATURE OF THE "
    "DAMAGE.";

// The help as users have always read it, "choise" included: we keep a text people know
// rather than correct it under them.
const char* const helpLines[] = {
    "Program actions by pushing the GET button, then click on desired position.",
    "Change to time interval between clicks and the mouse action (left click, ... etc).",
    "Random means the interval lies in a random value between 1 and the interval chosen.",
    "Tremble means the mouse makes small random moves in between actions.",
    "Then change the action number and repeat your choise.",
};

const char* const programName = "Vantorello";
const char* const version = VANTORELLO_VERSION;

// Shows the window application modal and returns once it is gone (OK, the close box, or its
// parent going away).
void showModal(HelpWindow* helpWindow) {
    QPointer<HelpWindow> guard(helpWindow);
    QEventLoop loop;
    QObject::connect(helpWindow, &QObject::destroyed, &loop, &QEventLoop::quit);
    fitTexts(*helpWindow);
    helpWindow->setWindowModality(Qt::ApplicationModal);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
    loop.exec();
    // The application may end its event loops while the window is still up.
    delete guard.data();
}

} // namespace

QString hotkeyLine(const std::string& keyName) {
    return QString::fromStdString(keyName) + QStringLiteral(" starts and stops from any window");
}

void showHelp(AddressOpener& opener, QWidget* parent) {
    auto* helpWindow = new HelpWindow(opener, parent);
    helpWindow->setWindowTitle(QStringLiteral("Help"));
    helpWindow->detailsLabel->setText(QString::fromLatin1(disclaimer));
    helpWindow->noteLabel->setText(QStringLiteral(" "));
    QString text;
    for (const char* line : helpLines)
        text += QString::fromLatin1(line) + QLatin1Char('\n');
    text += QStringLiteral("\n\n");
    helpWindow->messageLabel->setText(text);
    showModal(helpWindow);
}

void showAbout(AddressOpener& opener, QWidget* parent, const std::string& heldKey) {
    auto* helpWindow = new HelpWindow(opener, parent);
    helpWindow->detailsLabel->setText(
        QStringLiteral("Contact addresses :\n\nemail : ") + QString::fromLatin1(mailAddress) +
        QStringLiteral("\n\nWWW   : ") + QString::fromLatin1(websiteAddress));
    helpWindow->messageLabel->setText(QString::fromLatin1(programName) + QLatin1Char(' ') +
                                      QString::fromLatin1(version));
    helpWindow->noteLabel->setText(heldKey.empty() ? QString::fromLatin1(buttonOnlyLine)
                                                   : hotkeyLine(heldKey));
    showModal(helpWindow);
}

} // namespace vantorello
