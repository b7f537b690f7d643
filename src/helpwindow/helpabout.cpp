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
const char* const helplines[] = {
    "Program actions by pushing the GET button, then click on desired position.",
    "Change to time interval between clicks and the mouse action (left click, ... etc).",
    "Random means the interval lies in a random value between 1 and the interval chosen.",
    "Tremble means the mouse makes small random moves in between actions.",
    "Then change the action number and repeat your choise.",
};

const char* const programname = "Vantorello";
const char* const version = VANTORELLO_VERSION;
// Where F6 belongs to another program.
const char* const buttononlyline = "Start and stop a run with the button";

// Shows the window application modal and returns once it is gone (OK, the close box, or its
// parent going away).
void showmodal(HelpWindow* helpwindow) {
    QPointer<HelpWindow> guard(helpwindow);
    QEventLoop loop;
    QObject::connect(helpwindow, &QObject::destroyed, &loop, &QEventLoop::quit);
    fittexts(*helpwindow);
    helpwindow->setWindowModality(Qt::ApplicationModal);
    helpwindow->show();
    helpwindow->raise();
    helpwindow->activateWindow();
    loop.exec();
    // The application may end its event loops while the window is still up.
    delete guard.data();
}

} // namespace

void showhelp(Desktop& desktop, QWidget* parent) {
    auto* helpwindow = new HelpWindow(desktop, parent);
    helpwindow->setWindowTitle(QStringLiteral("Help"));
    helpwindow->detailslabel->setText(QString::fromLatin1(disclaimer));
    helpwindow->notelabel->setText(QStringLiteral(" "));
    QString text;
    for (const char* line : helplines)
        text += QString::fromLatin1(line) + QLatin1Char('\n');
    text += QStringLiteral("\n\n");
    helpwindow->messagelabel->setText(text);
    showmodal(helpwindow);
}

void showabout(Desktop& desktop, QWidget* parent, bool hotkeyheld) {
    auto* helpwindow = new HelpWindow(desktop, parent);
    helpwindow->detailslabel->setText(
        QStringLiteral("Contact addresses :\n\nemail : ") + QString::fromLatin1(mailaddress) +
        QStringLiteral("\n\nWWW   : ") + QString::fromLatin1(websiteaddress));
    helpwindow->messagelabel->setText(QString::fromLatin1(programname) + QLatin1Char(' ') +
                                      QString::fromLatin1(version));
    helpwindow->notelabel->setText(QString::fromLatin1(hotkeyheld ? hotkeyline : buttononlyline));
    showmodal(helpwindow);
}

} // namespace vantorello
