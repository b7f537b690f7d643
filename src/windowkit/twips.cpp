/*
 * Turns twips into whole pixels at a widget's logical DPI, horizontal and vertical apart, to set
 * its geometry.
 */
#include "twips.h"

#include <cmath>

#include <QWidget>

namespace vantorello {

int twipsToPixels(int twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / twipsPerInch));
}

QRect twipsRect(const QWidget& widget, int left, int top, int width, int height) {
    const double dx = widget.logicalDpiX();
    const double dy = widget.logicalDpiY();
    // Position and size are rounded separately, so controls that touch in twips can end up a pixel
    // apart or overlapping.
    return {twipsToPixels(left, dx), twipsToPixels(top, dy), twipsToPixels(width, dx),
            twipsToPixels(height, dy)};
}

void placeTwips(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(twipsRect(widget, left, top, width, height));
}

} // namespace vantorello
