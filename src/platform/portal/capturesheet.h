// The capture of the next press where no protocol lends a program an overlay (GNOME): a
// frameless, all but transparent window over the whole monitor takes the press and its
// release, notes where it was, and closes again. Positions on it are the desktop's, as it
// covers the monitor from its top-left corner, but only once the desktop has finished
// showing it: GNOME grows every new window into place for a moment (mutter alone from half
// its size), and positions the desktop gives meanwhile are off by up to a quarter of the
// screen. A press whose place was last told in that moment is taken, so the window under it
// sees nothing, but not reported.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QWidget>

#include "platform/desktop.h"
#include "platform/presscapture.h"

namespace vantorello::portal {

class CaptureSheet : public QWidget {
  public:
    CaptureSheet();

    // Shows the sheet; the next left, right or middle press on it goes to onPress with the
    // position already noted.
    void start();
    // Ends after the press's release when that is still to come.
    void end();
    bool active() const { return m_capture.active(); }
    // Where the pointer last was over the sheet, told by the desktop once the sheet was in
    // place; false while that is not known.
    bool pointerPosition(Point& where) const;

    std::function<void(MouseButton button)> onPress;
    // A press came while the place of the pointer was not yet known.
    std::function<void()> onUnknownPlace;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void note(QPointF at, std::uint64_t toldAtMs);

    PressCapture m_capture;
    Point m_position;
    bool m_positionKnown = false;
    bool m_waitingFirstFrame = false;
    bool m_drawn = false; // since the last start
    // Monotonic milliseconds from which the desktop's positions are to be trusted; 0 until
    // the sheet is first drawn.
    std::uint64_t m_settledAtMs = 0;
};

} // namespace vantorello::portal
