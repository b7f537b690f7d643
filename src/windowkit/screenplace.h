// Where a window of a given size goes so that all of it lies on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vantorello {

// The wanted top-left corner where the whole window fits inside the area; otherwise the
// nearest corner that keeps it inside. A window larger than the area keeps its top-left
// corner (title bar and menus) on the area.
QPoint placeInside(const QRect& area, const QSize& size, QPoint wanted);

// The n-th place of a cascade that starts at first and goes step pixels right and down for
// each later window; once the next step would leave the area, it goes on from the area's
// top-left corner, and after that from first again.
QPoint cascadePlace(const QRect& area, const QSize& size, QPoint first, int step, int n);

} // namespace vantorello
