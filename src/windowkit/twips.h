// The window is laid out in twips (1/1440 inch); widgets are placed in pixels at the
// widget's logical resolution, so 15 twips make a pixel at 96 dpi.
#pragma once

#include <QRect>

class QWidget;

namespace vantorello {

inline constexpr int twipsPerInch = 1440;

int twipsToPixels(int twips, double dpi);

// Left, top, width and height in twips, relative to the parent, as pixels for this widget.
QRect twipsRect(const QWidget& widget, int left, int top, int width, int height);

// Places the widget at a twips rectangle within its parent.
void placeTwips(QWidget& widget, int left, int top, int width, int height);

} // namespace vantorello
