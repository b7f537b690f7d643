#include "twips.h"

#include <cmath>

#include <QWidget>

namespace vantorello {

int twipstopixels(int twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / twipsperinch));
}

QRect twipsrect(const QWidget& widget, int left, int top, int width, int height) {
    const double dx = widget.logicalDpiX();
    const double dy = widget.logicalDpiY();
    return {twipstopixels(left, dx), twipstopixels(top, dy), twipstopixels(width, dx),
            twipstopixels(height, dy)};
}

void placetwips(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(twipsrect(widget, left, top, width, height));
}

} // namespace vantorello
