#include "helpwindow.h"

#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "accessible/describe.h"
#include "helpwindow/addresses.h"
#include "windowkit/fonts.h"
#include "windowkit/twips.h"

namespace vantorello {

namespace {

QLabel* makeLabel(QWidget* window, const char* name, Qt::Alignment alignment) {
    auto* label = new QLabel(window);
    label->setObjectName(QString::fromLatin1(name));
    // The texts are shown as they are, line feeds as line breaks, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

QPushButton* makeButton(QWidget* window, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QString::fromLatin1(name));
    // Neither button answers Enter on its own: the window has no default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

HelpWindow::HelpWindow(AddressOpener& opener, QWidget* parent)
    // A dialog of its parent's, so the window manager keeps it above the parent, also when
    // the parent stays on top; on Windows with the thin border of a fixed-size dialog.
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_opener(opener) {
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    setFont(msSansSerif(8.25));
    // Its size is its layout's: nothing to gain from a larger window, and no maximise box.
    setFixedSize(twipsRect(*this, 0, 0, 4740, 6165).size());

    // The labels serve help and about alike, so their names say their place, and what they
    // show is read as their value.
    messageLabel = makeLabel(this, "messageLabel", Qt::AlignLeft);
    describe(*messageLabel, "Message");
    placeTwips(*messageLabel, 360, 360, 4005, 2175);
    detailsLabel = makeLabel(this, "detailsLabel", Qt::AlignHCenter);
    describe(*detailsLabel, "Details");
    placeTwips(*detailsLabel, 360, 2760, 4005, 1575);
    noteLabel = makeLabel(this, "noteLabel", Qt::AlignHCenter);
    describe(*noteLabel, "Note");
    noteLabel->setFont(msSansSerif(8.25, true));
    placeTwips(*noteLabel, 360, 4560, 4005, 615);

    okButton = makeButton(this, "okButton", QStringLiteral("OK"));
    describe(*okButton, "OK");
    okButton->setToolTip(QStringLiteral("Close this window"));
    okButton->setAccessibleDescription(okButton->toolTip());
    placeTwips(*okButton, 240, 5400, 1800, 495);
    websiteButton = makeButton(this, "websiteButton", QStringLiteral("Goto Website"));
    describe(*websiteButton, "Goto Website");
    websiteButton->setToolTip(QStringLiteral("Open %1 in the web browser").arg(websiteAddress));
    websiteButton->setAccessibleDescription(websiteButton->toolTip());
    placeTwips(*websiteButton, 2640, 5400, 1800, 495);

    // Labels take no focus, so the buttons' order is the tab order and OK is first.
    setTabOrder(okButton, websiteButton);
    okButton->setFocus();

    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
    connect(websiteButton, &QPushButton::clicked, this, &HelpWindow::goToWebsite);

    centre();
}

void HelpWindow::centre() {
    const QRect screen = this->screen()->geometry();
    move(screen.x() + (screen.width() - width()) / 2,
         screen.y() + (screen.height() - height()) / 2);
}

void HelpWindow::goToWebsite() {
    // The window stays open either way; without a browser the address is shown to copy.
    if (m_opener.openAddress(websiteAddress))
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vantorello"),
                    QStringLiteral("No browser could be started. Copy the address into one:\n\n") +
                        QString::fromUtf8(websiteAddress),
                    QMessageBox::Ok, this);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace vantorello
