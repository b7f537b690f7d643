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

using testsupport::RecordingDesktop;
using testsupport::whileopen;

const QString helptext =
    "Program actions by pushing the GET button, then click on desired position.\n"
    "Change to time interval between clicks and the mouse action (left click, ... etc).\n"
    "Random means the interval lies in a random value between 1 and the interval chosen.\n"
    "Tremble means the mouse makes small random moves in between actions.\n"
    "Then change the action number and repeat your choise.\n"
    "\n\n";

const QString disclaimer = "Disclaimer:  THIS SOFTWARE COMES 'AS IS'. THE AUTHOR CAN NOT BE HELD "
                           "RESPONSIBLE FOR ANY DAMAGE OR LOSS OF DATA CAUSED BY THIS PRODUCT "
                           "DIRECTLY OR INDIRECTLY, WHATEVER THE NATURE OF THE DAMAGE.";

const QString contacttext = "Contact addresses :\n\nemail : info@vantorello.example\n\n"
                            "WWW   : https://vantorello.example/";

// What the label shows fits it: word-wrapped, the text up to its last visible line needs no
// more height than the label has (the trailing line feeds of the help text show nothing).
void expectfits(const QLabel& label) {
    QString shown = label.text();
    while (shown.endsWith('\n'))
        shown.chop(1);
    const QRect needed = label.fontMetrics().boundingRect(
        QRect(0, 0, label.contentsRect().width(), 100000),
        static_cast<int>(Qt::TextWordWrap | label.alignment()), shown);
    EXPECT_LE(needed.height(), label.contentsRect().height())
        << label.objectName().toStdString() << " clips: " << shown.toStdString();
    EXPECT_LE(needed.width(), label.contentsRect().width()) << label.objectName().toStdString();
}

TEST(HelpWindow, HelpShowsItsTextsUnclipped) {
    RecordingDesktop desktop;
    whileopen([](HelpWindow& helpwindow) {
        EXPECT_EQ(helpwindow.windowTitle(), "Help");
        EXPECT_EQ(helpwindow.messagelabel->text(), helptext);
        EXPECT_TRUE(helpwindow.messagelabel->text().endsWith("choise.\n\n\n"));
        EXPECT_EQ(helpwindow.detailslabel->text(), disclaimer);
        EXPECT_EQ(helpwindow.notelabel->text(), " ");
        for (QLabel* label :
             {helpwindow.messagelabel, helpwindow.detailslabel, helpwindow.notelabel})
            expectfits(*label);
    });
    showhelp(desktop);
}

TEST(HelpWindow, OkDiscardsTheWindowSoAboutStartsAfresh) {
    RecordingDesktop desktop;
    whileopen(
        [](HelpWindow& helpwindow) { QTest::mouseClick(helpwindow.okbutton, Qt::LeftButton); });
    showhelp(desktop);
    EXPECT_EQ(testsupport::openhelpwindow(), nullptr);

    whileopen([](HelpWindow& helpwindow) {
        EXPECT_EQ(helpwindow.windowTitle(), "About");
        EXPECT_EQ(helpwindow.messagelabel->text(), "Vantorello " VANTORELLO_VERSION);
        EXPECT_EQ(helpwindow.detailslabel->text(), contacttext);
        EXPECT_EQ(helpwindow.notelabel->text(), "F6 starts and stops from any window");
        for (QLabel* label :
             {helpwindow.messagelabel, helpwindow.detailslabel, helpwindow.notelabel})
            expectfits(*label);
    });
    showabout(desktop);
    EXPECT_TRUE(desktop.calls.empty());
}

// Where F6 belongs to another program, the about window does not offer it.
TEST(HelpWindow, AboutOffersF6OnlyWhereItIsTheProgramsOwn) {
    RecordingDesktop desktop;
    QString note;
    whileopen([&](HelpWindow& helpwindow) {
        note = helpwindow.notelabel->text();
        expectfits(*helpwindow.notelabel);
    });
    showabout(desktop, nullptr, false);
    EXPECT_EQ(note, "Start and stop a run with the button");
}

TEST(HelpWindow, ControlsArePlacedInTwips) {
    RecordingDesktop desktop;
    whileopen([](HelpWindow& helpwindow) {
        auto px = [&](int twips, bool vertical) {
            return qRound(twips * (vertical ? helpwindow.logicalDpiY() : helpwindow.logicalDpiX()) /
                          1440.0);
        };
        auto rect = [&](int l, int t, int w, int h) {
            return QRect(px(l, false), px(t, true), px(w, false), px(h, true));
        };
        EXPECT_EQ(helpwindow.size(), QSize(px(4740, false), px(6165, true)));
        struct Control {
            const char* name;
            QRect place;
        };
        const Control controls[] = {
            {"Label1", rect(360, 360, 4005, 2175)},    {"Label2", rect(360, 2760, 4005, 1575)},
            {"Label3", rect(360, 4560, 4005, 615)},    {"Command1", rect(240, 5400, 1800, 495)},
            {"Command2", rect(2640, 5400, 1800, 495)},
        };
        for (const Control& c : controls) {
            auto* w = helpwindow.findChild<QWidget*>(c.name);
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(w->geometry(), c.place) << c.name;
        }
        EXPECT_EQ(helpwindow.okbutton->text(), "OK");
        EXPECT_EQ(helpwindow.websitebutton->text(), "Goto Website");
        EXPECT_EQ(helpwindow.messagelabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_EQ(helpwindow.detailslabel->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(helpwindow.notelabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QFont bold = helpwindow.notelabel->font();
        EXPECT_TRUE(bold.bold());
        EXPECT_DOUBLE_EQ(bold.pointSizeF(), 8.25);
        EXPECT_EQ(bold.families().value(0), "Liberation Sans");
        EXPECT_FALSE(QFontInfo(bold).fixedPitch());
        // A dialog, so the window manager keeps it above its parent, with the usual frame
        // and its close box; no tool window.
        EXPECT_EQ(helpwindow.windowType(), Qt::Dialog);
        EXPECT_TRUE(helpwindow.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(helpwindow.windowFlags() & Qt::FramelessWindowHint);
    });
    showhelp(desktop);
}

TEST(HelpWindow, OkHasTheFocusAndNoKeyClosesTheWindow) {
    RecordingDesktop desktop;
    whileopen([](HelpWindow& helpwindow) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&helpwindow));
        EXPECT_EQ(QApplication::focusWidget(), helpwindow.okbutton);
        for (QPushButton* b : {helpwindow.okbutton, helpwindow.websitebutton}) {
            EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
            EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
        }
        QTest::keyClick(&helpwindow, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), helpwindow.websitebutton);
        QTest::keyClick(&helpwindow, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), helpwindow.okbutton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::qWait(50);
        EXPECT_TRUE(helpwindow.isVisible());
        // Space presses the focused button, as everywhere.
        QTest::keyClick(helpwindow.okbutton, Qt::Key_Space);
    });
    showhelp(desktop);
    EXPECT_EQ(testsupport::openhelpwindow(), nullptr);
}

TEST(HelpWindow, IsModalAndTheCloseBoxGivesTheMainWindowBack) {
    RecordingDesktop desktop;
    QWidget mainwindow;
    auto* probe = new QPushButton("probe", &mainwindow);
    int presses = 0;
    QObject::connect(probe, &QPushButton::clicked, [&] { ++presses; });
    mainwindow.setGeometry(10, 10, 200, 100);
    mainwindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainwindow));

    testsupport::XConnection x;
    const QPoint onprobe = probe->mapToGlobal(probe->rect().center());
    bool closedbybox = false;
    whileopen([&](HelpWindow& helpwindow) {
        EXPECT_EQ(helpwindow.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(helpwindow.parentWidget(), &mainwindow);
        // A real click on the main window's button goes nowhere.
        testsupport::click(x.dpy, onprobe.x(), onprobe.y());
        QTest::qWait(100);
        EXPECT_EQ(presses, 0);
        // The close box as a window manager reports it.
        QPointer<HelpWindow> guard(&helpwindow);
        testsupport::senddeletewindow(x.dpy, helpwindow.winId());
        closedbybox = QTest::qWaitFor([&] { return guard.isNull(); }, 3000);
    });
    showhelp(desktop, &mainwindow);
    EXPECT_TRUE(closedbybox);
    EXPECT_EQ(testsupport::openhelpwindow(), nullptr);
    testsupport::click(x.dpy, onprobe.x(), onprobe.y());
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 2000));
}

// Help and About, each shown as the main window shows it.
void (*const showboth[])(Desktop&, QWidget*) = {
    [](Desktop& d, QWidget* parent) { showhelp(d, parent); },
    [](Desktop& d, QWidget* parent) { showabout(d, parent); },
};

TEST(HelpWindow, GotoWebsiteHandsTheAddressOverAndStaysOpen) {
    RecordingDesktop desktop;
    for (auto show : showboth) {
        desktop.clear();
        whileopen([&](HelpWindow& helpwindow) {
            QTest::mouseClick(helpwindow.websitebutton, Qt::LeftButton);
            EXPECT_EQ(desktop.calls,
                      std::vector<std::string>{"openaddress https://vantorello.example/"});
            QTest::qWait(50);
            EXPECT_TRUE(helpwindow.isVisible());
            EXPECT_EQ(testsupport::openhelpwindow(), &helpwindow);
        });
        show(desktop, nullptr);
    }
}

// Run on screens of different sizes by the test command; $VANTORELLO_SCREEN names the size
// the server was started with, so a run on the wrong server cannot pass unnoticed.
TEST(HelpWindowCentred, OnTheScreen) {
    RecordingDesktop desktop;
    for (auto show : showboth) {
        whileopen([](HelpWindow& helpwindow) {
            testsupport::XConnection x;
            const QRect screen = helpwindow.screen()->geometry();
            if (const QByteArray want = qgetenv("VANTORELLO_SCREEN"); !want.isEmpty()) {
                EXPECT_EQ(QString("%1x%2").arg(screen.width()).arg(screen.height()),
                          QString::fromLatin1(want));
            }
            // Where the X server has the window, not only where Qt thinks it is.
            const auto [atx, aty] = testsupport::rootposition(x.dpy, helpwindow.winId());
            const QPoint at(atx, aty);
            EXPECT_LE(std::abs(2 * at.x() - (screen.width() - helpwindow.width())), 1) << at.x();
            EXPECT_LE(std::abs(2 * at.y() - (screen.height() - helpwindow.height())), 1) << at.y();
        });
        show(desktop, nullptr);
    }
}

} // namespace
} // namespace vantorello
