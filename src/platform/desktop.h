// The desktop as the program uses it: read and move the pointer, click, type a character,
// pause; take the next press anywhere on the screen, keep a window on top, open an address,
// hold the global start/stop key. One backend per platform implements it; the tests use a
// recording double.
//
// Units: positions are screen pixels with the origin at the top-left corner of the whole
// desktop (the X root window, the Windows virtual screen); pauses are milliseconds.
//
// Callers: the run engine during a run tick (pointer, clicks, typing, pauses) and the main
// and help windows (pointer read-out, capture, stay on top, address, hot key). A desktop
// belongs to the thread that made it; the listener is called on that thread too.
//
// Events: where eventSource() gives a descriptor, the caller watches it and calls
// pumpEvents() when it is readable. It also calls pumpEvents() after any other call it
// made, at the latest before it next waits for the descriptor: a backend may read events
// off its connection while it waits for an answer, and those never show on the descriptor
// again. pumpEvents() never waits; it hands what has arrived to the listener and returns.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keycombination.h"

namespace vantorello {

// A native window: an X11 Window id, an HWND, or a Wayland backend's token for a window.
using WindowHandle = std::uintptr_t;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

enum class MouseButton { Left, Right, Middle };

// What the desktop reports back, from pumpEvents() or the thread's message loop.
class DesktopListener {
  public:
    virtual ~DesktopListener() = default;
    // The press that a captureNextPress() was waiting for; the pointer is where it happened.
    virtual void capturedPress(MouseButton button) = 0;
    // The global start/stop key was pressed; a held key reports once.
    virtual void hotkeyPressed() {}
    // A desktop that binds the key itself gave it later than claimHotkey asked (at the first
    // run), or renamed it: from now on it is the program's, named in the desktop's words.
    virtual void hotkeyGiven(const std::string& /*keyName*/) {}
    // Something the user should read on the status line (characters a text had to leave
    // out, for one).
    virtual void desktopNotice(const std::string& /*text*/) {}
    // The desktop took back the leave to send input (the user ended the sharing): a run
    // stops, saying why.
    virtual void inputEnded(const std::string& /*why*/) {}
};

// Opens a web address or a file with the desktop's default handler, without waiting for it to
// end; false when no handler could be started (no browser, for an address). All a help window
// needs of a desktop.
class AddressOpener {
  public:
    virtual ~AddressOpener() = default;
    virtual bool openAddress(const std::string& address) = 0;
};

class Desktop : public AddressOpener {
  public:
    // Called when a run is to start: a desktop that must ask the user for leave to send
    // input asks now (once; later runs find it given), waiting for the answer while the
    // windows keep working. False, with what the user can do in problem, when input cannot
    // go now; the run does not start then.
    virtual bool prepareInput(std::string& /*problem*/) { return true; }

    // False when the position is not known now; where is then left as it was (a backend that
    // cannot ask gives the last position it knows and true).
    virtual bool pointerPosition(Point& where) = 0;
    // False on a desktop that tells no program where the pointer is (Wayland): there
    // pointerPosition gives the last position this program set or saw.
    virtual bool pointerIsLive() { return true; }
    // Jumps there at once, with no path in between; false when the desktop refused. A
    // position beyond the desktop's edge goes to the nearest point on the edge.
    virtual bool movePointer(Point where) = 0;
    // One press and release of the button wherever the pointer is. A double click is two
    // calls back to back.
    virtual void click(MouseButton button) = 0;

    // Types one character into the window that has the keyboard focus: through the key of
    // the current layout that carries it (with Shift where its level needs it), or, when
    // there is none, the platform's way of typing any character. Tab, carriage return and
    // line feed, and backspace are their keys; a character with no way is left out.
    virtual void typeCharacter(char32_t character) = 0;
    // False while the character could only be typed now by disturbing one typed before it
    // that a receiver may still be reading (a key lent to that one, still in use); the
    // caller waits and asks again. Typing it anyway may lose it.
    virtual bool readyFor(char32_t /*character*/) { return true; }
    // Bracket the characters of one whole text, so a backend can prepare once (a finer timer,
    // the keymap as it stands, a Caps Lock that must not change the text) and tidy up after.
    virtual void beginText() {}
    virtual void endText() {}
    virtual void pause(std::uint32_t milliseconds) = 0;
    // Why input sent since the last ask did not arrive, where the desktop knows that it was
    // refused (Windows refuses input to windows of programs with higher rights); empty when
    // nothing was. Asking forgets it.
    virtual std::string takeRefusal() { return {}; }
    // The step of the run going on, in milliseconds, or 0 when none runs: a backend whose
    // timers are coarse may make them finer while the steps are short.
    virtual void setRunStep(std::int32_t /*milliseconds*/) {}

    // The next press of the left, right or middle button anywhere on the screen goes to the
    // listener's capturedPress instead of the window under the pointer, and so does its
    // release; so do the presses after it, until endCapture(). False when the pointer cannot
    // be taken (another program holds it); the caller may try again later. The window is the
    // caller's own, which some platforms tie the capture to.
    virtual bool captureNextPress(WindowHandle window) = 0;
    // Gives the pointer back; a press already reported keeps its release swallowed.
    virtual void endCapture() = 0;

    // Asks for the window to stay above the others (or no longer); false when not even the
    // asking was possible. The window manager has the last word.
    virtual bool setStayOnTop(WindowHandle window, bool onTop) = 0;

    // Takes the global start/stop key for the listener's hotkeyPressed, in place of the one
    // held before; false when another program holds it or the platform has no such key, and
    // then the key held before stays held. Claiming the key already held is true at once.
    virtual bool claimHotkey(WindowHandle /*window*/, const KeyCombination& /*key*/) {
        return false;
    }
    virtual void releaseHotkey() {}
    // False where no program can have a global key at all (a Wayland compositor without
    // sway's IPC), so that a refused claim is not taken for another program's.
    virtual bool offersGlobalKey() { return true; }
    // True where the desktop binds the key itself, asked at the first run (the listener's
    // hotkeyGiven, or a notice, tells what came of it): until then a claim only names the key
    // to ask for, and is false.
    virtual bool asksForKeyAtFirstRun() { return false; }

    // Where the reports go; nullptr for none.
    virtual void setListener(DesktopListener* listener) = 0;
    // The descriptor to watch for desktop events, or -1 when there is none to watch.
    virtual int eventSource() { return -1; }
    virtual void pumpEvents() {}
};

} // namespace vantorello
