// The window is laid out in twips (1/1440 inch); widgets are placed in pixels at the
// widget's logical resolution, so 15 twips make a pixel at 96 dpi.
#pragma once

#include <QRect>

class QWidget;

namespace vantorello {

inline constexpr int twipsperinch = 1440;

int twipstopixels(int twips, double dpi);

// Left, top, width and height in twips, relative to the parent, as pixels for this widget.
QRect twipsrect(const QWidget& widget, int left, int top, int width, int height);

// Places the widget at a twips rectangle within its parent.
void placetwips(QWidget& widget, int left, int top, int width, int height);

} // namespace vantorello
