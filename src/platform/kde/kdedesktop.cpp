#include "kdedesktop.h"

#include <unistd.h>

#include "keepabove.h"

namespace vantorello {

KdeDesktop::KdeDesktop(const QDBusConnection& bus) : m_bus(bus), m_shortcut(bus) {
    QObject::connect(&m_shortcut, &kde::GlobalShortcut::pressed, this, [this] {
        if (m_listener)
            m_listener->hotkeyPressed();
    });
}

KdeDesktop::~KdeDesktop() {
    m_shortcut.release();
}

bool KdeDesktop::setStayOnTop(WindowHandle, bool onTop) {
    return kde::setKeepAbove(m_bus, getpid(), onTop);
}

bool KdeDesktop::claimHotkey(WindowHandle, const KeyCombination& key) {
    return m_shortcut.claim(key);
}

void KdeDesktop::releaseHotkey() {
    m_shortcut.release();
}

void KdeDesktop::setListener(DesktopListener* listener) {
    m_listener = listener;
    WaylandDesktop::setListener(listener);
}

} // namespace vantorello
