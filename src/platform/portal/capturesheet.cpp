#include "capturesheet.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace vantorello::portal {

namespace {

std::uint32_t buttonCode(Qt::MouseButton button) {
    return static_cast<std::uint32_t>(button);
}

} // namespace

CaptureSheet::CaptureSheet() {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setWindowTitle(QStringLiteral("Vantorello: click to pick a position"));
}

void CaptureSheet::start() {
    if (m_capture.active())
        return;
    m_capture.arm();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
}

void CaptureSheet::end() {
    if (m_capture.end())
        hide();
}

bool CaptureSheet::pointerPosition(Point& where) const {
    if (!m_positionKnown)
        return false;
    where = m_position;
    return true;
}

void CaptureSheet::note(const QMouseEvent* event) {
    // The sheet lies on the monitor from its corner: its positions plus the monitor's are
    // the desktop's.
    const QPoint origin = screen() ? screen()->geometry().topLeft() : QPoint();
    const QPoint at = event->position().toPoint() + origin;
    m_position = {at.x(), at.y()};
    m_positionKnown = true;
}

void CaptureSheet::mousePressEvent(QMouseEvent* event) {
    note(event);
    const Qt::MouseButton button = event->button();
    if (!m_capture.armed() ||
        (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton))
        return;
    m_capture.pressed(buttonCode(button));
    if (onPress)
        onPress(button == Qt::RightButton    ? MouseButton::Right
                : button == Qt::MiddleButton ? MouseButton::Middle
                                             : MouseButton::Left);
}

void CaptureSheet::mouseReleaseEvent(QMouseEvent* event) {
    if (m_capture.released(buttonCode(event->button())))
        hide();
}

void CaptureSheet::mouseMoveEvent(QMouseEvent* event) {
    note(event);
}

void CaptureSheet::paintEvent(QPaintEvent*) {
    // Not quite clear: some compositors pass a fully clear window's presses through.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 1));
}

} // namespace vantorello::portal
