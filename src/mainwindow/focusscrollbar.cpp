#include "focusscrollbar.h"

#include <QPainter>

namespace vantorello {

void FocusScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    // A ring in the selection colour, two pixels wide, inside the bar's edge.
    QPainter painter(this);
    QPen ring(palette().color(QPalette::Active, QPalette::Highlight), 2);
    ring.setJoinStyle(Qt::MiterJoin);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace vantorello
