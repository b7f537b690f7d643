// The capture of the next press where no protocol lends a program an overlay (GNOME): a
// frameless, all but transparent window over the whole monitor takes the press and its
// release, notes where it was, and closes again. Positions on it are the desktop's, as it
// covers the monitor from its top-left corner.
#pragma once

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
    // Where the pointer last was over the sheet; false while it has not been there.
    bool pointerPosition(Point& where) const;

    std::function<void(MouseButton button)> onPress;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void note(const QMouseEvent* event);

    PressCapture m_capture;
    Point m_position;
    bool m_positionKnown = false;
};

} // namespace vantorello::portal
