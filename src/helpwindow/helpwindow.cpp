#include "helpwindow.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "accessible/describe.h"
#include "helpwindow/addresses.h"
#include "windowkit/fonts.h"
#include "windowkit/twips.h"

namespace vantorello {

namespace {

QLabel* makelabel(QWidget* window, const char* name, Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromLatin1(name), window);
    label->setObjectName(QString::fromLatin1(name));
    // The texts are shown as they are, line feeds as line breaks, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

QPushButton* makebutton(QWidget* window, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QString::fromLatin1(name));
    // Neither button answers Enter on its own: the window has no default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

HelpWindow::HelpWindow(Desktop& desktop, QWidget* parent)
    // A dialog of its parent's, so the window manager keeps it above the parent, also when
    // the parent stays on top.
    : QWidget(parent, Qt::Dialog), desktop_(desktop) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    setFont(mssansserif(8.25));
    resize(twipsrect(*this, 0, 0, 4740, 6165).size());

    // The labels serve help and about alike, so their names say their place, and what they
    // show is read as their value.
    messagelabel = makelabel(this, "Label1", Qt::AlignLeft);
    describe(*messagelabel, "Message");
    placetwips(*messagelabel, 360, 360, 4005, 2175);
    detailslabel = makelabel(this, "Label2", Qt::AlignHCenter);
    describe(*detailslabel, "Details");
    placetwips(*detailslabel, 360, 2760, 4005, 1575);
    notelabel = makelabel(this, "Label3", Qt::AlignHCenter);
    describe(*notelabel, "Note");
    notelabel->setFont(mssansserif(8.25, true));
    placetwips(*notelabel, 360, 4560, 4005, 615);

    okbutton = makebutton(this, "Command1", QStringLiteral("OK"));
    describe(*okbutton, "OK");
    okbutton->setToolTip(QStringLiteral("Close this window"));
    okbutton->setAccessibleDescription(okbutton->toolTip());
    placetwips(*okbutton, 240, 5400, 1800, 495);
    websitebutton = makebutton(this, "Command2", QStringLiteral("Goto Website"));
    describe(*websitebutton, "Goto Website");
    websitebutton->setToolTip(QStringLiteral("Open %1 in the web browser").arg(websiteaddress));
    websitebutton->setAccessibleDescription(websitebutton->toolTip());
    placetwips(*websitebutton, 2640, 5400, 1800, 495);

    // Labels take no focus, so the buttons' order is the tab order and OK is first.
    setTabOrder(okbutton, websitebutton);
    okbutton->setFocus();

    connect(okbutton, &QPushButton::clicked, this, &QWidget::close);
    connect(websitebutton, &QPushButton::clicked, this, &HelpWindow::gotowebsite);

    centre();
}

void HelpWindow::centre() {
    const QRect screen = this->screen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2,
         screen.y() + (screen.height() - height()) / 2);
}

void HelpWindow::gotowebsite() {
    // What the opener answers changes nothing here: the window stays open either way.
    desktop_.openaddress(websiteaddress);
}

} // namespace vantorello
