// The help and about texts show whole in the face the machine gives the window. make test runs
// these once with the machine's fonts (the declared face) and once for each single font
// directory (tests/support/with-one-font.sh), which also names the face the run must get.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "helpwindow/helpabout.h"
#include "support/recordingdesktop.h"
#include "whileopen.h"

namespace vantorello {
namespace {

using testSupport::RecordingDesktop;
using testSupport::whileOpen;

QString expectedFace() {
    const char* face = std::getenv("VANTORELLO_TEST_FACE");
    return face && *face ? QString::fromUtf8(face) : QStringLiteral("Liberation Sans");
}

QString faceName(const QFont& font) {
    return QFontInfo(font).family().remove(QRegularExpression(QStringLiteral(" \\[.*\\]$")));
}

struct Place {
    const char* name;
    int left, top, width, height;
};
// Twips within the window.
const Place places[] = {
    {"messageLabel", 360, 360, 4005, 2175},   {"detailsLabel", 360, 2760, 4005, 1575},
    {"noteLabel", 360, 4560, 4005, 615},      {"okButton", 240, 5400, 1800, 495},
    {"websiteButton", 2640, 5400, 1800, 495},
};

// Everything the window shows is whole, in the expected face, and each control keeps its place,
// grown right or down at most, clear of the others.
void expectFitted(QWidget& helpWindow) {
    const QString face = expectedFace();
    auto px = [&](int twips, bool vertical) {
        return qRound(twips * (vertical ? helpWindow.logicalDpiY() : helpWindow.logicalDpiX()) /
                      1440.0);
    };
    for (const Place& p : places) {
        auto* w = helpWindow.findChild<QWidget*>(p.name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(faceName(w->font()), face) << p.name;
        const QRect g = w->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(px(p.left, false), px(p.top, true))) << p.name;
        EXPECT_GE(g.width(), px(p.width, false)) << p.name;
        EXPECT_GE(g.height(), px(p.height, true)) << p.name;
        EXPECT_TRUE(helpWindow.rect().contains(g)) << p.name;
        for (const Place& q : places) {
            if (&q != &p) {
                EXPECT_FALSE(g.intersects(helpWindow.findChild<QWidget*>(q.name)->geometry()))
                    << p.name << " overlaps " << q.name;
            }
        }
        const double size = w->font().pointSizeF();
        EXPECT_LE(size, 8.25) << p.name;
        EXPECT_GE(size, 7) << p.name;
    }
    for (const char* name : {"messageLabel", "detailsLabel", "noteLabel"}) {
        const auto* label = helpWindow.findChild<QLabel*>(name);
        QString shown = label->text();
        while (shown.endsWith('\n'))
            shown.chop(1); // line feeds at the end show nothing
        const QRect room = label->contentsRect();
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, room.width(), 100000),
            static_cast<int>(Qt::TextWordWrap | label->alignment()), shown);
        EXPECT_LE(needed.height(), room.height())
            << name << " clips in " << label->font().pointSizeF() << " pt: " << shown.toStdString();
        EXPECT_LE(needed.width(), room.width()) << name;
    }
    for (const char* name : {"okButton", "websiteButton"}) {
        const auto* button = helpWindow.findChild<QPushButton*>(name);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 12)
            << name;
    }
}

TEST(Fits, HelpTextsShowWhole) {
    RecordingDesktop desktop;
    whileOpen([](auto& helpWindow) {
        EXPECT_EQ(helpWindow.windowTitle(), "Help");
        expectFitted(helpWindow);
    });
    showHelp(desktop);
}

TEST(Fits, AboutTextsShowWhole) {
    RecordingDesktop desktop;
    whileOpen([](auto& helpWindow) {
        EXPECT_EQ(helpWindow.windowTitle(), "About");
        expectFitted(helpWindow);
    });
    showAbout(desktop);
}

} // namespace
} // namespace vantorello
