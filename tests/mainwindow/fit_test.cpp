// Every text of the main window shows whole in the face the machine gives it. make test runs
// these once with the machine's fonts (the declared face) and once for each single font
// directory (tests/support/with-one-font.sh), which also names the face the run must get.
#include <cstdlib>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "layouttable.h"
#include "windowfixture.h"
#include "windowkit/twips.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

using Fits = WindowTest;

// The face named by the single-font run, else the one the program declares.
QString expectedFace() {
    const char* face = std::getenv("VANTORELLO_TEST_FACE");
    return face && *face ? QString::fromUtf8(face) : QStringLiteral("Liberation Sans");
}

// The family as the machine names it, without the foundry Qt adds where two files share it.
QString faceName(const QFont& font) {
    return QFontInfo(font).family().remove(QRegularExpression(QStringLiteral(" \\[.*\\]$")));
}

QList<QWidget*> textControls(QWidget& window) {
    QList<QWidget*> found;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) ||
            qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QComboBox*>(w))
            found << w;
    return found;
}

TEST_F(Fits, EveryTextControlGotTheExpectedFace) {
    const QString face = expectedFace();
    for (QWidget* w : textControls(*mainWindow))
        EXPECT_EQ(faceName(w->font()), face) << w->objectName().toStdString();
}

// A field shows the text from its first character on: with the cursor at the end it stands
// right after the text, so nothing has scrolled out on the left.
void expectUnscrolled(QLineEdit& field, const QString& text, const char* name) {
    field.setText(text);
    field.setCursorPosition(static_cast<int>(text.size()));
    field.grab(); // the field works out its scrolling when it paints
    const QRect cursor = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int textLeft = cursor.center().x() - field.fontMetrics().horizontalAdvance(text);
    EXPECT_LE(textLeft, field.contentsRect().left() + 4)
        << name << ": \"" << text.toStdString() << "\" scrolled in " << field.width() << " px";
    EXPECT_LE(cursor.center().x(), field.contentsRect().right()) << name;
}

TEST_F(Fits, FieldsAndTheKindBoxShowTheirWidestValuesFromTheStart) {
    const struct {
        const char* name;
        QStringList values;
    } fields[] = {
        {"xField", {"-1920", "-8888", "1919"}},
        {"yField", {"-1080", "-8888", "1079"}},
        {"intervalField", {"32767"}},
    };
    for (const auto& f : fields)
        for (const QString& value : f.values)
            expectUnscrolled(*find<QLineEdit>(f.name), value, f.name);

    auto* kinds = find<QComboBox>("kindBox");
    for (const char* kind : {"Right Double Click", "Middle Double Click", "Left Double Click"})
        expectUnscrolled(*kinds->lineEdit(), QString::fromLatin1(kind), "kindBox");
    // The open list is at least as wide as the field, in the same font.
    kinds->showPopup();
    ASSERT_TRUE(waitFor([kinds] { return kinds->view()->isVisible(); }));
    EXPECT_GE(kinds->view()->width(), kinds->lineEdit()->width());
    EXPECT_EQ(kinds->view()->font(), kinds->font());
    kinds->hidePopup();
}

TEST_F(Fits, CaptionsReadoutAndStatusShowTheirLongestTexts) {
    auto fitsLine = [](QWidget* w, const QString& text, int room) {
        EXPECT_LE(w->fontMetrics().horizontalAdvance(text), room)
            << w->objectName().toStdString() << ": " << text.toStdString() << " in "
            << w->font().pointSizeF() << " pt";
    };
    for (const char* name : {"editorFrame", "statusFrame", "positionFrame", "waitFrame"}) {
        auto* box = find<QGroupBox>(name);
        fitsLine(box, box->title(), box->width() - 16);
    }
    auto* kindFrame = find<QGroupBox>("kindFrame");
    for (const char* title : {"What to do ? ", "What to do ?                    /         Text"})
        fitsLine(kindFrame, title, kindFrame->width() - 16);
    auto* start = find<QPushButton>("startButton");
    for (const char* caption : {"Start Automatic Movement", "Stop Automatic Movement"})
        fitsLine(start, caption, start->width() - 12);
    auto* get = find<QPushButton>("getButton");
    fitsLine(get, "Get", get->width() - 4);
    auto* curPos = find<QLabel>("pointerLabel");
    for (const char* readout :
         {"(-1920 , -1080)", "(-8888 , -8888)", "(1919 , 1079)", "(-8888 , -8888)*"})
        fitsLine(curPos, readout, curPos->width());

    auto* status = find<QLabel>("statusLabel");
    for (const char* text : {"Doing action :  9 : Middle Double Click",
                             "Doing action :  9 : Right Double Click", "Waiting for  32767 seconds",
                             "Click anywhere with any button to set the position (Esc cancels)",
                             "Get cancelled", "No action is active: tick Active on an action first",
                             "Action 9: \"Left Clik\" is not an action kind: it does nothing",
                             "Position set to (-8888 , -8888)",
                             "The mouse is held by another program; press Get again",
                             "Automation started", "Automation stopped"}) {
        status->setText(text);
        const QRect needed = status->fontMetrics().boundingRect(
            QRect(0, 0, status->width(), 1000), Qt::TextWordWrap, QString::fromLatin1(text));
        EXPECT_LE(needed.height(), status->height()) << text;
        EXPECT_LE(needed.width(), status->width()) << text;
    }
}

// A font steps down in small steps and no further than the floor.
TEST_F(Fits, FontsStayBetweenTheirSizeAndTheFloor) {
    const struct {
        const char* name;
        double size;
    } fonts[] = {{"actionNumber", 9.75}, {"statusLabel", 8.25},  {"startButton", 12},
                 {"xField", 8.25},       {"pointerLabel", 8.25}, {"positionFrame", 8.25},
                 {"kindBox", 8.25}};
    for (const auto& f : fonts) {
        const double size = find<QWidget>(f.name)->font().pointSizeF();
        EXPECT_LE(size, f.size) << f.name;
        EXPECT_GE(size, std::floor(f.size * 0.85 * 4) / 4) << f.name;
        EXPECT_DOUBLE_EQ(size * 4, std::round(size * 4)) << f.name << " " << size;
    }
}

// A control that grows keeps its place and grows right or down only, inside its frame and
// clear of every neighbour.
TEST_F(Fits, ControlsKeepTheirPlacesAndNeverOverlap) {
    const double dx = mainWindow->logicalDpiX(), dy = mainWindow->logicalDpiY();
    for (const Place& p : designLayout) {
        auto* w = find<QWidget>(p.name);
        ASSERT_NE(w, nullptr);
        const QRect g = w->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(twipsToPixels(p.left, dx), twipsToPixels(p.top, dy)))
            << p.name;
        EXPECT_GE(g.width(), twipsToPixels(p.width, dx)) << p.name;
        EXPECT_GE(g.height(), twipsToPixels(p.height, dy)) << p.name;
        EXPECT_TRUE(w->parentWidget()->rect().contains(g)) << p.name;
        for (const Place& q : designLayout) {
            if (&q != &p && std::string_view(q.parent) == p.parent) {
                EXPECT_FALSE(g.intersects(find<QWidget>(q.name)->geometry()))
                    << p.name << " overlaps " << q.name;
            }
        }
    }
}

} // namespace
