// HelpWindow on a real X server: texts, layout, focus and keys, modality, closing, the opener.
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "helpwindow/helpabout.h"
#include "helpwindow/helpwindow.h"
#include "support/recordingdesktop.h"
#include "support/xwindow.h"
#include "whileopen.h"

namespace vantorello {
namespace {

using testSupport::RecordingDesktop;
using testSupport::whileOpen;

// Compared exactly, spelling and line feeds included. The last literal adds two line feeds to the
// one after "choise.", which makes three at the end.
const QString helpText =
    "Program actions by pushing the GET button, then click on desired position.\n"
    "Change to time interval between clicks and the mouse action (left click, ... etc).\n"
    "Random means the interval lies in a random value between 1 and the interval chosen.\n"
    "Tremble means the mouse makes small random moves in between actions.\n"
    "Then change the action number and repeat your choise.\n"
    "\n\n";

const QString disclaimer = "Disclaimer:  THIS SOFTWARE COMES 'AS IS'. THE AUTHOR CAN NOT BE HELD "
                           "RESPONSIBLE FOR ANY DAMAGE OR LOSS OF DATA CAUSED BY THIS PRODUCT "
                           "DIRECTLY OR INDIRECTLY, WHATEVER THE NATURE OF THE DAMAGE.";

const QString contactText = "Contact addresses :\n\nemail : info@vantorello.example\n\n"
                            "WWW   : https://vantorello.example/";

// What the label shows fits it: word-wrapped, the text up to its last visible line needs no
// more height than the label has (the trailing line feeds of the help text show nothing).
void expectFits(const QLabel& label) {
    QString shown = label.text();
    while (shown.endsWith('\n'))
        shown.chop(1);
    // The height of 100000 is far more than any of these texts takes, so only the label's width
    // limits the layout and the result tells how tall the wrapped text really is. The label's own
    // alignment goes in with the wrap flag so that the measurement follows the way the label
    // draws.
    const QRect needed = label.fontMetrics().boundingRect(
        QRect(0, 0, label.contentsRect().width(), 100000),
        static_cast<int>(Qt::TextWordWrap | label.alignment()), shown);
    EXPECT_LE(needed.height(), label.contentsRect().height())
        << label.objectName().toStdString() << " clips: " << shown.toStdString();
    // Word wrap breaks only between words, so a single word wider than the label would stick out
    // sideways without adding any height.
    EXPECT_LE(needed.width(), label.contentsRect().width()) << label.objectName().toStdString();
}

TEST(HelpWindow, HelpShowsItsTextsUnclipped) {
    RecordingDesktop desktop;
    whileOpen([](HelpWindow& helpWindow) {
        EXPECT_EQ(helpWindow.windowTitle(), "Help");
        EXPECT_EQ(helpWindow.messageLabel->text(), helpText);
        EXPECT_TRUE(helpWindow.messageLabel->text().endsWith("choise.\n\n\n"));
        EXPECT_EQ(helpWindow.detailsLabel->text(), disclaimer);
        EXPECT_EQ(helpWindow.noteLabel->text(), " ");
        for (QLabel* label :
             {helpWindow.messageLabel, helpWindow.detailsLabel, helpWindow.noteLabel})
            expectFits(*label);
    });
    showHelp(desktop);
}

TEST(HelpWindow, OkDiscardsTheWindowSoAboutStartsAfresh) {
    RecordingDesktop desktop;
    // The callback is handed over before showHelp, which returns only after the window has closed.
    // Here the click on OK is what closes it.
    whileOpen(
        [](HelpWindow& helpWindow) { QTest::mouseClick(helpWindow.okButton, Qt::LeftButton); });
    showHelp(desktop);
    EXPECT_EQ(testSupport::openHelpWindow(), nullptr);

    whileOpen([](HelpWindow& helpWindow) {
        EXPECT_EQ(helpWindow.windowTitle(), "About");
        // The two literals are joined at compile time, so VANTORELLO_VERSION has to be defined as
        // a string literal.
        EXPECT_EQ(helpWindow.messageLabel->text(), "Vantorello " VANTORELLO_VERSION);
        EXPECT_EQ(helpWindow.detailsLabel->text(), contactText);
        EXPECT_EQ(helpWindow.noteLabel->text(), "F6 starts and stops from any window");
        for (QLabel* label :
             {helpWindow.messageLabel, helpWindow.detailsLabel, helpWindow.noteLabel})
            expectFits(*label);
    });
    showAbout(desktop);
    // The desktop is not cleared between the two windows, so this covers both: showing and closing
    // them makes no recorded desktop call.
    EXPECT_TRUE(desktop.calls.empty());
}

// Where F6 belongs to another program, the about window does not offer it.
TEST(HelpWindow, AboutOffersF6OnlyWhereItIsTheProgramsOwn) {
    RecordingDesktop desktop;
    QString note;
    whileOpen([&](HelpWindow& helpWindow) {
        // Copied out while the window is open, because its labels are gone once showAbout returns.
        // If the callback never ran, note would stay empty and the comparison below would fail.
        note = helpWindow.noteLabel->text();
        expectFits(*helpWindow.noteLabel);
    });
    showAbout(desktop, nullptr, "");
    EXPECT_EQ(note, "Start and stop a run with the button");
}

TEST(HelpWindow, ControlsArePlacedInTwips) {
    RecordingDesktop desktop;
    whileOpen([](HelpWindow& helpWindow) {
        // A twip is 1/1440 inch, so the pixels depend on the screen's resolution in each
        // direction. At 96 dpi, 360 twips are 360 * 96 / 1440 = 24 pixels and the width of 4005
        // becomes 267.
        auto px = [&](int twips, bool vertical) {
            return qRound(twips * (vertical ? helpWindow.logicalDpiY() : helpWindow.logicalDpiX()) /
                          1440.0);
        };
        auto rect = [&](int l, int t, int w, int h) {
            return QRect(px(l, false), px(t, true), px(w, false), px(h, true));
        };
        // At 96 dpi this is 316 by 411 pixels.
        EXPECT_EQ(helpWindow.size(), QSize(px(4740, false), px(6165, true)));
        struct Control {
            const char* name;
            QRect place;
        };
        const Control controls[] = {
            {"messageLabel", rect(360, 360, 4005, 2175)},
            {"detailsLabel", rect(360, 2760, 4005, 1575)},
            {"noteLabel", rect(360, 4560, 4005, 615)},
            {"okButton", rect(240, 5400, 1800, 495)},
            {"websiteButton", rect(2640, 5400, 1800, 495)},
        };
        for (const Control& c : controls) {
            auto* w = helpWindow.findChild<QWidget*>(c.name);
            // A failed ASSERT leaves only this callback, not the whole test, but it does so before
            // the null pointer is used.
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(w->geometry(), c.place) << c.name;
        }
        EXPECT_EQ(helpWindow.okButton->text(), "OK");
        EXPECT_EQ(helpWindow.websiteButton->text(), "Goto Website");
        // alignment() also carries the vertical flags, so they are masked out before the
        // horizontal part is compared.
        EXPECT_EQ(helpWindow.messageLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_EQ(helpWindow.detailsLabel->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(helpWindow.noteLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // font() tells what the label asks for, while QFontInfo below tells what the font system
        // delivered. A fallback face may therefore differ from the requested family, but it must
        // not be a fixed-pitch one.
        const QFont bold = helpWindow.noteLabel->font();
        EXPECT_TRUE(bold.bold());
        EXPECT_DOUBLE_EQ(bold.pointSizeF(), 8.25);
        EXPECT_EQ(bold.families().value(0), "Liberation Sans");
        EXPECT_FALSE(QFontInfo(bold).fixedPitch());
        // A dialog, so the window manager keeps it above its parent, with the usual frame
        // and its close box; no tool window.
        EXPECT_EQ(helpWindow.windowType(), Qt::Dialog);
        EXPECT_TRUE(helpWindow.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(helpWindow.windowFlags() & Qt::FramelessWindowHint);
    });
    showHelp(desktop);
}

TEST(HelpWindow, OkHasTheFocusAndNoKeyClosesTheWindow) {
    RecordingDesktop desktop;
    whileOpen([](HelpWindow& helpWindow) {
        // focusWidget() is null while no window of the application is active, so the focus can be
        // checked only after the X server has activated this one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&helpWindow));
        EXPECT_EQ(QApplication::focusWidget(), helpWindow.okButton);
        // Qt makes push buttons inside a QDialog autoDefault unless told otherwise, and Enter
        // would then press one of them. Both properties have to be off for Enter to do nothing.
        for (QPushButton* b : {helpWindow.okButton, helpWindow.websiteButton}) {
            EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
            EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
        }
        // Two tabs lead from OK to the website button and back again, so no other control takes
        // part in the tab order.
        QTest::keyClick(&helpWindow, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), helpWindow.websiteButton);
        QTest::keyClick(&helpWindow, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), helpWindow.okButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Lets the event loop run, so that a close set off by Escape would have taken effect
        // before the window is checked.
        QTest::qWait(50);
        EXPECT_TRUE(helpWindow.isVisible());
        // Space presses the focused button, as everywhere.
        QTest::keyClick(helpWindow.okButton, Qt::Key_Space);
    });
    showHelp(desktop);
    EXPECT_EQ(testSupport::openHelpWindow(), nullptr);
}

TEST(HelpWindow, IsModalAndTheCloseBoxGivesTheMainWindowBack) {
    RecordingDesktop desktop;
    QWidget mainWindow;
    auto* probe = new QPushButton("probe", &mainWindow);
    int presses = 0;
    QObject::connect(probe, &QPushButton::clicked, [&] { ++presses; });
    mainWindow.setGeometry(10, 10, 200, 100);
    mainWindow.show();
    // The button's place on the screen is settled only once the window is mapped, so mapToGlobal
    // has to come after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

    testSupport::XConnection x;
    const QPoint onProbe = probe->mapToGlobal(probe->rect().center());
    bool closedByBox = false;
    whileOpen([&](HelpWindow& helpWindow) {
        EXPECT_EQ(helpWindow.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(helpWindow.parentWidget(), &mainWindow);
        // A real click on the main window's button goes nowhere.
        testSupport::click(x.dpy, onProbe.x(), onProbe.y());
        // The click travels through the X server and reaches Qt only when events are processed.
        // Without this wait presses would be 0 whether or not the window is modal.
        QTest::qWait(100);
        EXPECT_EQ(presses, 0);
        // The close box as a window manager reports it.
        QPointer<HelpWindow> guard(&helpWindow);
        // Closing deletes the window, which sets the QPointer to null. The wait watches guard
        // because the helpWindow reference must not be used after that.
        testSupport::sendDeleteWindow(x.dpy, helpWindow.winId());
        closedByBox = QTest::qWaitFor([&] { return guard.isNull(); }, 3000);
    });
    showHelp(desktop, &mainWindow);
    EXPECT_TRUE(closedByBox);
    EXPECT_EQ(testSupport::openHelpWindow(), nullptr);
    // The same spot is clicked again, now with effect. This also shows that the first click was
    // aimed at the button and was held back by the modal window, not merely misplaced.
    testSupport::click(x.dpy, onProbe.x(), onProbe.y());
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 2000));
}

// Help and About, each shown as the main window shows it.
void (*const showBoth[])(Desktop&, QWidget*) = {
    [](Desktop& d, QWidget* parent) { showHelp(d, parent); },
    [](Desktop& d, QWidget* parent) { showAbout(d, parent); },
};

TEST(HelpWindow, GotoWebsiteHandsTheAddressOverAndStaysOpen) {
    RecordingDesktop desktop;
    for (auto show : showBoth) {
        // Both rounds share one desktop. Without clearing it, the second would still hold the
        // first round's call and the exact comparison with a one-entry list would fail.
        desktop.clear();
        whileOpen([&](HelpWindow& helpWindow) {
            QTest::mouseClick(helpWindow.websiteButton, Qt::LeftButton);
            EXPECT_EQ(desktop.calls,
                      std::vector<std::string>{"openAddress https://vantorello.example/"});
            QTest::qWait(50);
            EXPECT_TRUE(helpWindow.isVisible());
            EXPECT_EQ(testSupport::openHelpWindow(), &helpWindow);
        });
        show(desktop, nullptr);
    }
}

// Run on screens of different sizes by the test command; $VANTORELLO_SCREEN names the size
// the server was started with, so a run on the wrong server cannot pass unnoticed.
TEST(HelpWindowCentred, OnTheScreen) {
    RecordingDesktop desktop;
    for (auto show : showBoth) {
        whileOpen([](HelpWindow& helpWindow) {
            testSupport::XConnection x;
            const QRect screen = helpWindow.screen()->geometry();
            // The variable holds width and height in the form 1024x768. When it is unset or empty,
            // the size is not checked and only the centring counts.
            if (const QByteArray want = qgetenv("VANTORELLO_SCREEN"); !want.isEmpty()) {
                EXPECT_EQ(QString("%1x%2").arg(screen.width()).arg(screen.height()),
                          QString::fromLatin1(want));
            }
            // Where the X server has the window, not only where Qt thinks it is.
            const auto [atX, atY] = testSupport::rootPosition(x.dpy, helpWindow.winId());
            const QPoint at(atX, atY);
            // Comparing doubled values avoids halving an odd remainder. With 709 pixels left over,
            // x = 354 gives 708 and x = 355 gives 710, both off by 1 and accepted, while 353 gives
            // 706 and fails.
            EXPECT_LE(std::abs(2 * at.x() - (screen.width() - helpWindow.width())), 1) << at.x();
            EXPECT_LE(std::abs(2 * at.y() - (screen.height() - helpWindow.height())), 1) << at.y();
        });
        show(desktop, nullptr);
    }
}

} // namespace
} // namespace vantorello
