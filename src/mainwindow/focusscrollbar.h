// A scroll bar that shows when it holds the keyboard focus: styles draw none on a scroll bar,
// and the editor's two arrows are one.
#pragma once

#include <QScrollBar>

namespace vantorello {

class FocusScrollBar : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantorello
