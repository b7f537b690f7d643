#include "portaldesktop.h"

#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/posix/openaddress.h"

namespace vantorello {

namespace {

constexpr quint32 leftButton = 0x110;
constexpr quint32 rightButton = 0x111;
constexpr quint32 middleButton = 0x112;
constexpr quint32 shiftKeysym = 0xffe1;

// Keys sent right after the desktop's question closes lose characters until the window the
// question covered has the keyboard again.
constexpr int focusReturnMs = 1000;

const QString restoreTokenKey = QStringLiteral("portal/restoreToken");
// The desktop and portal version whose global shortcuts bound nothing when asked (Plasma 5.27's
// backend, which GNOME 43's portal also hands the call to): not asked again, as that backend
// opens its System Settings at every ask.
const QString keyRefusedKey = QStringLiteral("portal/startStopKeyNotBoundBy");
const QString noKeyAdvice = QStringLiteral("; start and stop a run with the button");

QString desktopAndVersion(quint32 version) {
    return QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")) + QLatin1Char(' ') +
           QString::number(version);
}

QSettings programSettings() {
    return QSettings(QStringLiteral("Vantorello"), QStringLiteral("Vantorello"));
}

} // namespace

PortalDesktop::PortalDesktop(const QDBusConnection& bus)
    : m_portal(bus), m_shortcut(bus), m_keyPortal(bus),
      m_byKeycode(bus.interface() &&
                  bus.interface()->isServiceRegistered(QStringLiteral("org.kde.KWin")).value()) {
    connect(&m_portal, &portal::RemoteDesktopPortal::closed, this, &PortalDesktop::onSessionClosed);
    connect(&m_shortcut, &kde::GlobalShortcut::pressed, this, [this] {
        if (m_listener)
            m_listener->hotkeyPressed();
    });
    connect(&m_keyPortal, &portal::GlobalShortcutsPortal::pressed, this, [this] {
        if (m_listener)
            m_listener->hotkeyPressed();
    });
    connect(&m_keyPortal, &portal::GlobalShortcutsPortal::triggerChanged, this,
            [this](const QString& trigger) {
                if (m_listener)
                    m_listener->hotkeyGiven(trigger.toStdString());
            });
}

PortalDesktop::~PortalDesktop() = default;

void PortalDesktop::waitAWhile(int milliseconds) {
    QEventLoop waiting;
    QTimer::singleShot(milliseconds, &waiting, &QEventLoop::quit);
    waiting.exec();
}

bool PortalDesktop::prepareInput(std::string& problem) {
    // A start while the desktop's questions, or the wait after them, are not over (the
    // start/stop key pressed meanwhile, a second click) waits for them.
    if (m_portal.isAsking() || m_preparing) {
        problem = "Waiting for your answer to the desktop's question";
        return false;
    }
    if (m_portal.isOpen())
        return true;
    m_preparing = true;
    struct Done {
        bool& preparing;
        ~Done() { preparing = false; }
    } done{m_preparing};
    QString token;
    if (m_portal.version() >= 2)
        token = programSettings().value(restoreTokenKey).toString();
    QString failure;
    const auto outcome = m_portal.open(token, failure);
    if (m_portal.version() >= 2 && !token.isEmpty()) {
        QSettings settings = programSettings();
        settings.setValue(restoreTokenKey, token);
    }
    switch (outcome) {
    case portal::RemoteDesktopPortal::Outcome::Granted:
        break;
    case portal::RemoteDesktopPortal::Outcome::NoInteraction:
        problem = "Not started: switch on \"Allow remote interaction\" in the desktop's "
                  "question, then start again";
        return false;
    case portal::RemoteDesktopPortal::Outcome::Refused:
        problem = "Not started: the desktop's question was declined; start again to be asked "
                  "again";
        return false;
    case portal::RemoteDesktopPortal::Outcome::Failed:
    default:
        problem = "Not started: the desktop refused input (" + failure.toStdString() + ")";
        return false;
    }
    // The compositor adds its input device at the session's first event and drops that
    // event: a Shift press and release, and a step of the pointer there and back, go first.
    m_portal.setKeysym(shiftKeysym, true);
    m_portal.setKeysym(shiftKeysym, false);
    m_portal.nudgePointer();
    askForKey();
    // The layout the compositor types with, now that its seat has a keyboard.
    if (!m_keymap.readFromCompositor())
        m_keymap.readDefault();
    waitAWhile(focusReturnMs);
    // What the desktop said of the key comes after the run's start has said its own.
    if (m_keyNews) {
        QTimer::singleShot(0, this, [this, news = std::move(m_keyNews)] {
            if (m_listener)
                news(*m_listener);
        });
        m_keyNews = nullptr;
    }
    return m_portal.isOpen();
}

bool PortalDesktop::asksForKeyAtFirstRun() {
    if (m_keyAsked || hasHotkeyService() || !m_keyPortal.available())
        return false;
    return programSettings().value(keyRefusedKey).toString() !=
           desktopAndVersion(m_keyPortal.version());
}

bool PortalDesktop::claimHotkey(WindowHandle, const KeyCombination& key) {
    if (hasHotkeyService())
        return m_shortcut.claim(key);
    // Once bound, the key is the desktop's, changed in its own settings.
    if (m_keyPortal.bound())
        return key == m_wantedKey;
    m_wantedKey = key;
    return false;
}

void PortalDesktop::releaseHotkey() {
    m_shortcut.release();
    m_keyPortal.close();
}

void PortalDesktop::askForKey() {
    if (!asksForKeyAtFirstRun())
        return;
    m_keyAsked = true;
    QString trigger, failure;
    const auto outcome = m_keyPortal.bind(m_wantedKey, trigger, failure);
    QString problem;
    switch (outcome) {
    case portal::GlobalShortcutsPortal::Outcome::Bound:
        m_keyNews = [trigger](DesktopListener& listener) {
            listener.hotkeyGiven(trigger.toStdString());
        };
        return;
    case portal::GlobalShortcutsPortal::Outcome::NoneBound: {
        QSettings settings = programSettings();
        settings.setValue(keyRefusedKey, desktopAndVersion(m_keyPortal.version()));
        problem = QStringLiteral("The desktop bound no start/stop key");
        break;
    }
    case portal::GlobalShortcutsPortal::Outcome::Declined:
        problem = QStringLiteral("The desktop's question for the start/stop key was declined");
        break;
    case portal::GlobalShortcutsPortal::Outcome::Failed:
    default:
        problem = QStringLiteral("The desktop gave no start/stop key (%1)").arg(failure);
        break;
    }
    m_keyNews = [text = (problem + noKeyAdvice).toStdString()](DesktopListener& listener) {
        listener.desktopNotice(text);
    };
}

void PortalDesktop::onSessionClosed() {
    if (m_listener)
        m_listener->inputEnded("The desktop ended the remote control; start again to be asked "
                               "again");
}

bool PortalDesktop::pointerPosition(Point& where) {
    if (pointerIsLive())
        return m_sheet->pointerPosition(where);
    if (!m_positionKnown)
        return false;
    where = m_lastPosition;
    return true;
}

bool PortalDesktop::movePointer(Point where) {
    const auto& streams = m_portal.streams();
    if (!m_portal.isOpen() || streams.isEmpty())
        return false;
    // The monitor holding the point, else the nearest point of the nearest monitor.
    const portal::PortalStream* best = nullptr;
    std::int64_t bestDistance = 0;
    Point bestPoint;
    for (const auto& stream : streams) {
        const QRect& area = stream.area;
        if (area.width() <= 0 || area.height() <= 0)
            continue;
        const std::int64_t x = std::clamp<std::int64_t>(where.x, area.left(), area.right());
        const std::int64_t y = std::clamp<std::int64_t>(where.y, area.top(), area.bottom());
        const std::int64_t distance = (x - where.x) * (x - where.x) + (y - where.y) * (y - where.y);
        if (!best || distance < bestDistance) {
            best = &stream;
            bestDistance = distance;
            bestPoint = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        }
    }
    if (!best)
        return false;
    m_portal.movePointer(*best, bestPoint.x - best->area.x(), bestPoint.y - best->area.y());
    m_lastPosition = bestPoint;
    m_positionKnown = true;
    return true;
}

void PortalDesktop::click(MouseButton button) {
    const quint32 code = button == MouseButton::Right    ? rightButton
                         : button == MouseButton::Middle ? middleButton
                                                         : leftButton;
    m_portal.setButton(code, true);
    m_portal.setButton(code, false);
}

void PortalDesktop::typeCharacter(char32_t character) {
    const std::uint32_t keysym = wayland::keysymForCharacter(character);
    if (keysym == 0)
        return;
    if (m_keymap.loaded() && !m_keymap.has(keysym)) {
        if (m_leftOut.find(character) == std::u32string::npos)
            m_leftOut += character;
        if (!m_inText)
            endText();
        return;
    }
    const auto stroke =
        m_byKeycode && m_keymap.loaded() ? m_keymap.keystrokeFor(keysym) : std::nullopt;
    if (!stroke) {
        m_portal.setKeysym(keysym, true);
        m_portal.setKeysym(keysym, false);
        return;
    }
    // KDE: by key and level, as its portal would leave a level it chose itself for a keysym
    // in force for the next character. (GNOME's reorders keycodes against their modifiers.)
    if (stroke->shift)
        m_portal.setKeycode(m_keymap.shiftKey(), true);
    if (stroke->levelThree)
        m_portal.setKeycode(m_keymap.levelThreeKey(), true);
    m_portal.setKeycode(stroke->key, true);
    m_portal.setKeycode(stroke->key, false);
    if (stroke->levelThree)
        m_portal.setKeycode(m_keymap.levelThreeKey(), false);
    if (stroke->shift)
        m_portal.setKeycode(m_keymap.shiftKey(), false);
}

void PortalDesktop::beginText() {
    m_inText = true;
    m_leftOut.clear();
}

void PortalDesktop::endText() {
    m_inText = false;
    if (!m_leftOut.empty() && m_listener)
        m_listener->desktopNotice(wayland::notTypedText(m_leftOut));
    m_leftOut.clear();
}

void PortalDesktop::pause(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool PortalDesktop::pointerIsLive() {
    Point ignored;
    return m_sheet && m_sheet->active() && m_sheet->pointerPosition(ignored);
}

bool PortalDesktop::captureNextPress(WindowHandle) {
    if (!m_sheet) {
        m_sheet = std::make_unique<portal::CaptureSheet>();
        m_sheet->onPress = [this](MouseButton button) {
            Point where;
            if (m_sheet->pointerPosition(where)) {
                m_lastPosition = where;
                m_positionKnown = true;
            }
            if (m_listener)
                m_listener->capturedPress(button);
        };
        m_sheet->onUnknownPlace = [this] {
            if (m_listener)
                m_listener->desktopNotice("Not taken: the desktop had not yet told where the "
                                          "pointer is; move it a little and press again");
        };
    }
    m_sheet->start();
    return true;
}

void PortalDesktop::endCapture() {
    if (m_sheet)
        m_sheet->end();
}

bool PortalDesktop::setStayOnTop(WindowHandle, bool) {
    // GNOME lets no program keep a window above the others.
    return false;
}

bool PortalDesktop::openAddress(const std::string& address) {
    return openWithXdgOpen(address);
}

} // namespace vantorello
