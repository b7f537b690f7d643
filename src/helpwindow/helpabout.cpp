#include "helpabout.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>

#include "helpwindow/addresses.h"
#include "helpwindow/form2.h"

namespace vantorello {

namespace {

const char* const disclaimer =
    "Disclaimer:  THIS SOFTWARE COMES 'AS IS'. THE AUTHOR CAN NOT BE HELD RESPONSIBLE FOR ANY "
    "DAMAGE OR"
    " LOSS OF DATA CAUSED BY THIS PRODUCT DIRECTLY OR INDIRECTLY, WHATEVER THE NATURE OF THE "
    "DAMAGE.";

const char* const helplines[] = {
    "Program actions by pushing the GET button, then click on desired position.",
    "Change to time interval between clicks and the mouse action (left click, ... etc).",
    "Random means the interval lies in a random value between 1 and the interval chosen.",
    "Tremble means the mouse makes small random moves in between actions.",
    "Then change the action number and repeat your choise.",
};

const char* const programname = "Vantorello";
const char* const version = VANTORELLO_VERSION;
const char* const stopkeyline = "F6 starts and stops from any window";

// Shows the window application modal and returns once it is gone (OK, the close box, or its
// parent going away).
void showmodal(Form2* form) {
    QPointer<Form2> guard(form);
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    form->raise();
    form->activateWindow();
    loop.exec();
    // The application may end its event loops while the window is still up.
    delete guard.data();
}

} // namespace

void showhelp(Desktop& desktop, QWidget* parent) {
    auto* form = new Form2(desktop, parent);
    form->setWindowTitle(QStringLiteral("Help"));
    form->Label2->setText(QString::fromLatin1(disclaimer));
    form->Label3->setText(QStringLiteral(" "));
    QString text;
    for (const char* line : helplines)
        text += QString::fromLatin1(line) + QLatin1Char('\n');
    text += QStringLiteral("\n\n");
    form->Label1->setText(text);
    showmodal(form);
}

void showabout(Desktop& desktop, QWidget* parent) {
    auto* form = new Form2(desktop, parent);
    form->Label2->setText(QStringLiteral("Contact addresses :\n\nemail : ") +
                          QString::fromLatin1(mailaddress) + QStringLiteral("\n\nWWW   : ") +
                          QString::fromLatin1(websiteaddress));
    form->Label1->setText(QString::fromLatin1(programname) + QLatin1Char(' ') +
                          QString::fromLatin1(version));
    form->Label3->setText(QString::fromLatin1(stopkeyline));
    showmodal(form);
}

} // namespace vantorello
