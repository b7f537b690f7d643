// Keyboard focus can be seen on every control: Tab, pressed as real keys, moves the focus
// along the tab order, and each control looks different on screen while it holds it.
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "realwindow.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// What the server shows of the window's client area now.
QImage shown(QWidget& window) {
    QTest::qWait(120);
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels around and within the control that differ clearly between the two pictures.
int changedPixels(const QImage& a, const QImage& b, const QRect& area) {
    int changed = 0;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), a.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), a.width() - 1); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int diff = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            if (diff >= 48)
                ++changed;
        }
    return changed;
}

using Focus = RealWindow;

TEST_F(Focus, EveryControlShowsThatItHoldsTheKeyboardFocus) {
    // The text field is shown, so every control of the tab order takes part.
    pickFromList(*find<QComboBox>("kindBox"), "Write text");
    find<QWidget>("startButton")->setFocus();
    const char* order[] = {"startButton",    "activeCheck", "xField",    "yField",
                           "atPointerCheck", "kindBox",     "textField", "intervalField",
                           "trembleCheck",   "randomCheck", "getButton", "slotScroll"};
    ASSERT_EQ(QApplication::focusWidget(), find<QWidget>("startButton"));
    input.tap(XK_Tab);
    ASSERT_TRUE(
        waitFor([this] { return QApplication::focusWidget() == find<QWidget>("activeCheck"); }));
    input.tap(XK_Tab, true);
    ASSERT_TRUE(
        waitFor([this] { return QApplication::focusWidget() == find<QWidget>("startButton"); }));
    QImage before = shown(*mainWindow);
    for (std::size_t i = 1; i <= std::size(order); ++i) {
        const char* name = order[i % std::size(order)];
        const char* left = order[i - 1];
        QWidget* control = find<QWidget>(name);
        QWidget* previous = find<QWidget>(left);
        input.tap(XK_Tab);
        ASSERT_TRUE(waitFor([control] { return QApplication::focusWidget() == control; }))
            << name << " has not the focus but "
            << QApplication::focusWidget()->objectName().toStdString();
        const QImage after = shown(*mainWindow);
        const QRect here(control->mapTo(mainWindow.get(), QPoint(-3, -3)),
                         control->size() + QSize(6, 6));
        const QRect there(previous->mapTo(mainWindow.get(), QPoint(-3, -3)),
                          previous->size() + QSize(6, 6));
        // An outline around the control changes at least half its border's pixels.
        const int outline = control->width() + control->height();
        EXPECT_GE(changedPixels(before, after, here), outline) << name << " gaining the focus";
        EXPECT_GE(changedPixels(before, after, there), previous->width() + previous->height())
            << left << " losing the focus";
        before = after;
    }
}

} // namespace
