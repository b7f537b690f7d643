// The desktop on GNOME and the other Wayland desktops whose compositor lends programs no
// input device of their own: input goes through the desktop portal's remote desktop
// session, which the desktop asks the user for at the first run (never at start-up, so a
// user who only edits files is never asked). The portal sends keysyms, not characters: a
// character the active layout has no key for cannot be typed there and is named instead.
// No protocol tells a program where the pointer is, so the position known is the last one
// this program set.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QObject>

#include "capturesheet.h"
#include "globalshortcutsportal.h"
#include "platform/desktop.h"
#include "platform/kde/globalshortcut.h"
#include "platform/wayland/seatkeymap.h"
#include "remotedesktopportal.h"

namespace vantorello {

class PortalDesktop : public QObject, public Desktop {
    Q_OBJECT
  public:
    explicit PortalDesktop(const QDBusConnection& bus);
    ~PortalDesktop() override;

    // Whether the session bus has the portal's remote desktop interface.
    bool available() { return m_portal.available(); }

    bool prepareInput(std::string& problem) override;
    bool pointerPosition(Point& where) override;
    bool pointerIsLive() override;
    bool movePointer(Point where) override;
    void click(MouseButton button) override;
    void typeCharacter(char32_t character) override;
    void beginText() override;
    void endText() override;
    void pause(std::uint32_t milliseconds) override;
    bool captureNextPress(WindowHandle window) override;
    void endCapture() override;
    bool setStayOnTop(WindowHandle window, bool onTop) override;
    // The start/stop key where the desktop has Plasma's global shortcut service (KDE without fake
    // input); GNOME 43 lends programs no key.
    bool hasHotkeyService() const { return m_shortcut.available(); }
    // Else the portal's global shortcuts, where it has them: the desktop is asked for the key at
    // the first run, with the remote control, and names it to the listener then.
    bool asksForKeyAtFirstRun() override;
    // Until the desktop gave the key at the first run, a claim only notes the key to ask for.
    bool claimHotkey(WindowHandle, const KeyCombination& key) override;
    void releaseHotkey() override;
    bool offersGlobalKey() override { return hasHotkeyService() || m_keyPortal.bound(); }
    bool openAddress(const std::string& address) override;
    void setListener(DesktopListener* listener) override { m_listener = listener; }

  private:
    void onSessionClosed();
    // Asks the desktop for the start/stop key through the portal, once in the program's life;
    // what came of it waits in m_keyNews.
    void askForKey();
    // Waits in a local event loop, so the windows keep repainting.
    static void waitAWhile(int milliseconds);

    portal::RemoteDesktopPortal m_portal;
    kde::GlobalShortcut m_shortcut;
    portal::GlobalShortcutsPortal m_keyPortal;
    KeyCombination m_wantedKey;
    bool m_keyAsked = false;
    bool m_preparing = false; // inside prepareInput, which waits in local event loops
    std::function<void(DesktopListener&)> m_keyNews;
    bool m_byKeycode = false; // keys by their codes (KWin), else by their keysyms
    wayland::SeatKeymap m_keymap;
    std::unique_ptr<portal::CaptureSheet> m_sheet; // made at the first capture
    DesktopListener* m_listener = nullptr;
    Point m_lastPosition;
    bool m_positionKnown = false;
    bool m_inText = false;
    std::u32string m_leftOut;
};

} // namespace vantorello
