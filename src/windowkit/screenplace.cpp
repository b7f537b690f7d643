#include "screenplace.h"

#include <algorithm>

namespace vantorello {

QPoint placeInside(const QRect& area, const QSize& size, QPoint wanted) {
    const int x = std::max(std::min(wanted.x(), area.x() + area.width() - size.width()), area.x());
    const int y =
        std::max(std::min(wanted.y(), area.y() + area.height() - size.height()), area.y());
    return {x, y};
}

namespace {

// How many steps right and down a window at from can still go inside the area.
int stepsLeft(const QRect& area, const QSize& size, QPoint from, int step) {
    const int room = std::min(area.x() + area.width() - (from.x() + size.width()),
                              area.y() + area.height() - (from.y() + size.height()));
    return std::max(room, 0) / step;
}

} // namespace

QPoint cascadePlace(const QRect& area, const QSize& size, QPoint first, int step, int n) {
    if (step <= 0 || n <= 0)
        return first;
    // From the first place as far as the area allows, then again from the area's corner.
    const int fromFirst = stepsLeft(area, size, first, step) + 1;
    const int fromCorner = stepsLeft(area, size, area.topLeft(), step) + 1;
    const int m = n % (fromFirst + fromCorner);
    return m < fromFirst ? first + QPoint(m * step, m * step)
                         : area.topLeft() + QPoint((m - fromFirst) * step, (m - fromFirst) * step);
}

} // namespace vantorello
