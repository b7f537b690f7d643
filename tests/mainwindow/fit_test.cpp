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
using namespace vantorello::testsupport;

namespace {

using Fits = WindowTest;

// The face named by the single-font run, else the one the program declares.
QString expectedface() {
    const char* face = std::getenv("VANTORELLO_TEST_FACE");
    return face && *face ? QString::fromUtf8(face) : QStringLiteral("Liberation Sans");
}

// The family as the machine names it, without the foundry Qt adds where two files share it.
QString facename(const QFont& font) {
    return QFontInfo(font).family().remove(QRegularExpression(QStringLiteral(" \\[.*\\]$")));
}

QList<QWidget*> textcontrols(QWidget& window) {
    QList<QWidget*> found;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) ||
            qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QComboBox*>(w))
            found << w;
    return found;
}

TEST_F(Fits, EveryTextControlGotTheExpectedFace) {
    const QString face = expectedface();
    for (QWidget* w : textcontrols(*mainwindow))
        EXPECT_EQ(facename(w->font()), face) << w->objectName().toStdString();
}

// A field shows the text from its first character on: with the cursor at the end it stands
// right after the text, so nothing has scrolled out on the left.
void expectunscrolled(QLineEdit& field, const QString& text, const char* name) {
    field.setText(text);
    field.setCursorPosition(static_cast<int>(text.size()));
    field.grab(); // the field works out its scrolling when it paints
    const QRect cursor = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int textleft = cursor.center().x() - field.fontMetrics().horizontalAdvance(text);
    EXPECT_LE(textleft, field.contentsRect().left() + 4)
        << name << ": \"" << text.toStdString() << "\" scrolled in " << field.width() << " px";
    EXPECT_LE(cursor.center().x(), field.contentsRect().right()) << name;
}

TEST_F(Fits, FieldsAndTheKindBoxShowTheirWidestValuesFromTheStart) {
    const struct {
        const char* name;
        QStringList values;
    } fields[] = {
        {"xpos", {"-1920", "-8888", "1919"}},
        {"ypos", {"-1080", "-8888", "1079"}},
        {"tijdveld", {"32767"}},
    };
    for (const auto& f : fields)
        for (const QString& value : f.values)
            expectunscrolled(*find<QLineEdit>(f.name), value, f.name);

    auto* kinds = find<QComboBox>("possibilities");
    for (const char* kind : {"Right Double Click", "Middle Double Click", "Left Double Click"})
        expectunscrolled(*kinds->lineEdit(), QString::fromLatin1(kind), "possibilities");
    // The open list is at least as wide as the field, in the same font.
    kinds->showPopup();
    ASSERT_TRUE(waitfor([kinds] { return kinds->view()->isVisible(); }));
    EXPECT_GE(kinds->view()->width(), kinds->lineEdit()->width());
    EXPECT_EQ(kinds->view()->font(), kinds->font());
    kinds->hidePopup();
}

TEST_F(Fits, CaptionsReadoutAndStatusShowTheirLongestTexts) {
    auto fitsline = [](QWidget* w, const QString& text, int room) {
        EXPECT_LE(w->fontMetrics().horizontalAdvance(text), room)
            << w->objectName().toStdString() << ": " << text.toStdString() << " in "
            << w->font().pointSizeF() << " pt";
    };
    for (const char* name : {"Frame1", "Frame2", "Frame3", "Frame5"}) {
        auto* box = find<QGroupBox>(name);
        fitsline(box, box->title(), box->width() - 16);
    }
    auto* kindframe = find<QGroupBox>("Frame4");
    for (const char* title : {"What to do ? ", "What to do ?                    /         Text"})
        fitsline(kindframe, title, kindframe->width() - 16);
    auto* start = find<QPushButton>("startbutton");
    for (const char* caption : {"Start Automatic Movement", "Stop Automatic Movement"})
        fitsline(start, caption, start->width() - 12);
    auto* get = find<QPushButton>("getbutton");
    fitsline(get, "Get", get->width() - 4);
    auto* curpos = find<QLabel>("curpos");
    for (const char* readout :
         {"(-1920 , -1080)", "(-8888 , -8888)", "(1919 , 1079)", "(-8888 , -8888)*"})
        fitsline(curpos, readout, curpos->width());

    auto* status = find<QLabel>("statuslabel");
    for (const char* text :
         {"Doing action :  9 : Middle Double Click", "Doing action :  9 : Right Double Click",
          "Waiting for  32767 seconds", "Click left button to set coordinates",
          "The mouse is held by another program; press Get again", "Automation started",
          "Automation stopped"}) {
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
    } fonts[] = {{"actionnumber", 9.75}, {"statuslabel", 8.25}, {"startbutton", 12},
                 {"xpos", 8.25},         {"curpos", 8.25},      {"Frame3", 8.25},
                 {"possibilities", 8.25}};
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
    const double dx = mainwindow->logicalDpiX(), dy = mainwindow->logicalDpiY();
    for (const Place& p : designlayout) {
        auto* w = find<QWidget>(p.name);
        ASSERT_NE(w, nullptr);
        const QRect g = w->geometry();
        EXPECT_EQ(g.topLeft(), QPoint(twipstopixels(p.left, dx), twipstopixels(p.top, dy)))
            << p.name;
        EXPECT_GE(g.width(), twipstopixels(p.width, dx)) << p.name;
        EXPECT_GE(g.height(), twipstopixels(p.height, dy)) << p.name;
        EXPECT_TRUE(w->parentWidget()->rect().contains(g)) << p.name;
        for (const Place& q : designlayout) {
            if (&q != &p && std::string_view(q.parent) == p.parent) {
                EXPECT_FALSE(g.intersects(find<QWidget>(q.name)->geometry()))
                    << p.name << " overlaps " << q.name;
            }
        }
    }
}

} // namespace
