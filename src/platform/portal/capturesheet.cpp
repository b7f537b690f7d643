#include "capturesheet.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <chrono>

namespace vantorello::portal {

namespace {

// How long after its first frame the sheet may still be growing into place: mutter's own
// effect takes 250 ms, GNOME Shell's 150 ms; twice the longer, for a busy desktop.
constexpr std::uint64_t settleMs = 500;

std::uint64_t nowMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// When the desktop made the event: Wayland events carry the compositor's monotonic clock in
// milliseconds, cut to 32 bits. A time that cannot be on that clock gives way to when the
// event came.
std::uint64_t eventMs(const QInputEvent* event, std::uint64_t cameAt) {
    const auto behind = static_cast<std::int32_t>(static_cast<std::uint32_t>(cameAt) -
                                                  static_cast<std::uint32_t>(event->timestamp()));
    if (behind < 0 || behind > 10000)
        return cameAt;
    return cameAt - static_cast<std::uint64_t>(behind);
}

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
    // Every showing grows in anew, and what was noted the last time is stale.
    m_positionKnown = false;
    m_settledAtMs = 0;
    m_waitingFirstFrame = true;
    m_drawn = false;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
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

bool CaptureSheet::eventFilter(QObject* watched, QEvent* event) {
    // The first update after the first frame comes when the desktop has drawn that frame:
    // the sheet is on the screen, growing, from about then.
    if (m_waitingFirstFrame && m_drawn && watched == windowHandle() &&
        event->type() == QEvent::UpdateRequest) {
        m_waitingFirstFrame = false;
        m_settledAtMs = nowMs() + settleMs;
    }
    return QWidget::eventFilter(watched, event);
}

void CaptureSheet::note(QPointF at, std::uint64_t toldAtMs) {
    if (m_settledAtMs == 0 || toldAtMs < m_settledAtMs) {
        m_positionKnown = false;
        return;
    }
    // The sheet lies on the monitor from its corner: its positions plus the monitor's are
    // the desktop's.
    const QPoint origin = screen() ? screen()->geometry().topLeft() : QPoint();
    const QPoint p = at.toPoint() + origin;
    m_position = {p.x(), p.y()};
    m_positionKnown = true;
}

void CaptureSheet::enterEvent(QEnterEvent* event) {
    // An enter carries no time of its own.
    note(event->position(), nowMs());
}

void CaptureSheet::mouseMoveEvent(QMouseEvent* event) {
    note(event->position(), eventMs(event, nowMs()));
}

void CaptureSheet::mousePressEvent(QMouseEvent* event) {
    // A press carries no position: its place is the last one told, noted already.
    const Qt::MouseButton button = event->button();
    if (!m_capture.armed() ||
        (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton))
        return;
    if (!m_positionKnown) {
        // Swallowed, and the capture waits on for a press whose place is known.
        if (onUnknownPlace)
            onUnknownPlace();
        return;
    }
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

void CaptureSheet::paintEvent(QPaintEvent*) {
    // Not quite clear: some compositors pass a fully clear window's presses through.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 1));
    if (m_waitingFirstFrame && !m_drawn) {
        // Should no update come, the sheet counts from now; one that comes once this frame
        // is drawn counts from then.
        m_drawn = true;
        m_settledAtMs = nowMs() + settleMs;
        if (QWindow* window = windowHandle())
            window->requestUpdate();
    }
}

} // namespace vantorello::portal
