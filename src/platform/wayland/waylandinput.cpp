/*
 * Drives a virtual pointer and keyboard over one Wayland connection and captures a real press
 * through an overlay sheet. connect() binds the globals, then picks either the wlroots virtual
 * devices or KWin's fake input, and movePointer(), click() and typeCharacter() branch on that
 * choice. They share State, which owns the proxies; the C callbacks receive it, or an Output, as
 * their data pointer. Incoming events are handled inside dispatch() or a roundtrip, so onPress is
 * called from there. A failed flush or read sets broken, after which the sending methods refuse to
 * work.
 */
#include "waylandinput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include <wayland-client.h>
#include <wayland-cursor.h>

#include "captureoverlay.h"
#include "fake-input-client-protocol.h"
#include "fakeinputdevice.h"
#include "keyboardmap.h"
#include "layershell.h"
#include "platform/presscapture.h"
#include "sharedfile.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace vantorello::wayland {

namespace {

// Event time from the monotonic clock: 12 s and 345678901 ns give 12345. The sum is made in 64
// bits and then cut to the protocol's 32, so it wraps after about 49.7 days; only differences
// between stamps mean anything.
std::uint32_t milliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000);
}

constexpr std::uint32_t keyboardFormat = WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1;

} // namespace

// One monitor, filled in piece by piece as its events arrive. Its address is the data pointer of
// two listeners, so it must not move while they live; State holds it by unique_ptr for that
// reason.
struct Output {
    std::uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* described = nullptr;
    Area fromOutput; // position and mode divided by the scale
    Area logical;    // as the xdg-output protocol gives it, when it does
    bool hasLogical = false;
    // The mode is zero until the current one is announced, and area() is empty until then unless
    // the logical size is known.
    std::int32_t modeWidth = 0, modeHeight = 0, scale = 1;

    Area area() const {
        // Position and size come as separate events and either one sets hasLogical, so the size is
        // checked too before the logical area is used.
        if (hasLogical && logical.width > 0 && logical.height > 0)
            return logical;
        Area a = fromOutput;
        // A 3840x2160 mode at scale 2 gives 1920x1080. A scale below 1 counts as 1, which also
        // rules out a division by zero.
        a.width = modeWidth / std::max(scale, 1);
        a.height = modeHeight / std::max(scale, 1);
        return a;
    }

    // The description is an extension of the wl_output, so it goes first. It is null when no
    // output manager was offered.
    ~Output() {
        if (described)
            zxdg_output_v1_destroy(described);
        if (output)
            wl_output_destroy(output);
    }
};

// Everything tied to the connection, kept out of the class so that the plain C callbacks can reach
// it. A null proxy means that the compositor did not offer the global or that nothing is
// connected.
struct WaylandInput::State {
    WaylandInput* owner = nullptr;
    std::string error;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    zxdg_output_manager_v1* outputManager = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
    zwlr_virtual_pointer_v1* virtualPointer = nullptr;
    zwp_virtual_keyboard_v1* virtualKeyboard = nullptr;
    // KWin's own input device, used where the wlroots ones are not offered.
    org_kde_kwin_fake_input* fakeInputProxy = nullptr;
    FakeInputDevice fakeInput;
    std::vector<std::unique_ptr<Output>> outputs;
    // Makes usable() false while display and the proxies still exist; they are freed by
    // disconnect().
    bool broken = false;
    bool reached = false; // the last connect found the compositor

    // Used only with the virtual keyboard; the compositor must hold the same keymap as this object
    // before a key is sent.
    KeyboardMap keys;

    // Where the pointer was last put or seen.
    std::int32_t lastX = 0, lastY = 0;
    // False after each successful connect, until a move or a captured pointer event sets lastX and
    // lastY.
    bool known = false;
    // Not owned. While it is null, presses are not taken for the capture.
    const wl_surface* under = nullptr; // the capture sheet the real pointer is over
    double surfaceX = 0, surfaceY = 0;

    CaptureOverlay overlay;
    PressCapture capture;

    wl_cursor_theme* cursorTheme = nullptr;
    wl_surface* cursorSurface = nullptr;

    ~State() { disconnect(); }

    // Takes the pointer by reference and nulls it, so disconnect() can run again, or after a
    // connect that stopped halfway.
    template <typename T> static void destroy(T*& proxy, void (*destroyer)(T*)) {
        if (proxy)
            destroyer(proxy);
        proxy = nullptr;
    }

    // Frees objects before the managers that made them, and the display last, since every proxy
    // belongs to it. It leaves error and reached alone, which lets connect() set its message first
    // and then call this.
    void disconnect() {
        overlay.hide();
        destroy(cursorSurface, wl_surface_destroy);
        destroy(cursorTheme, wl_cursor_theme_destroy);
        destroy(virtualKeyboard, zwp_virtual_keyboard_v1_destroy);
        destroy(virtualPointer, zwlr_virtual_pointer_v1_destroy);
        destroy(fakeInputProxy, org_kde_kwin_fake_input_destroy);
        // A fresh device is no longer attached, so usesFakeInput() turns false and no call reaches
        // the proxy just destroyed.
        fakeInput = FakeInputDevice();
        // Destroys the xdg-output objects too, which is why it stands before the output manager's
        // turn.
        outputs.clear();
        destroy(pointer, wl_pointer_destroy);
        destroy(keyboardManager, zwp_virtual_keyboard_manager_v1_destroy);
        destroy(pointerManager, zwlr_virtual_pointer_manager_v1_destroy);
        destroy(layerShell, zwlr_layer_shell_v1_destroy);
        destroy(outputManager, zxdg_output_manager_v1_destroy);
        destroy(seat, wl_seat_destroy);
        destroy(shm, wl_shm_destroy);
        destroy(compositor, wl_compositor_destroy);
        destroy(registry, wl_registry_destroy);
        if (display) {
            // The compositor takes in whatever is still queued before the connection closes.
            wl_display_flush(display);
            wl_display_disconnect(display);
        }
        display = nullptr;
    }

    std::vector<Area> areas() const {
        std::vector<Area> out;
        for (const auto& o : outputs)
            out.push_back(o->area());
        return out;
    }

    // Hands the whole keymap text to the compositor through a shared file. False when the file
    // could not be made, in which case nothing was sent.
    bool sendKeymap() {
        std::size_t size = 0;
        const int fd = sharedText(keys.text(), size);
        if (fd < 0)
            return false;
        zwp_virtual_keyboard_v1_keymap(virtualKeyboard, keyboardFormat, fd,
                                       static_cast<std::uint32_t>(size));
        // libwayland duplicates the descriptor when it queues the request, so this copy can be
        // closed before the flush.
        close(fd);
        return true;
    }

    void flush() {
        // EAGAIN only means that the socket is full: the requests stay queued for a later flush.
        // Any other error ends the use of this connection.
        if (display && wl_display_flush(display) < 0 && errno != EAGAIN)
            broken = true;
    }

    bool usable() const { return display && !broken; }

    // A client has to set the cursor itself each time the pointer enters its surface, and the
    // serial must be the one from that enter event.
    void showCursor(std::uint32_t serial) {
        if (!pointer || !shm || !compositor)
            return;
        // Theme and surface are made at the first entry and kept until disconnect().
        if (!cursorTheme) {
            cursorTheme = wl_cursor_theme_load(nullptr, 24, shm);
            if (!cursorTheme)
                return;
            cursorSurface = wl_compositor_create_surface(compositor);
        }
        wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme, "crosshair");
        // Not every theme has a crosshair; with neither shape the cursor is left unset.
        if (!cursor)
            cursor = wl_cursor_theme_get_cursor(cursorTheme, "left_ptr");
        if (!cursor || cursor->image_count == 0)
            return;
        wl_cursor_image* image = cursor->images[0];
        // The buffer belongs to the theme and must not be destroyed here. Only the first image is
        // shown, so an animated cursor stands still.
        wl_surface_attach(cursorSurface, wl_cursor_image_get_buffer(image), 0, 0);
        wl_surface_damage(cursorSurface, 0, 0, static_cast<std::int32_t>(image->width),
                          static_cast<std::int32_t>(image->height));
        wl_surface_commit(cursorSurface);
        wl_pointer_set_cursor(pointer, serial, cursorSurface,
                              static_cast<std::int32_t>(image->hotspot_x),
                              static_cast<std::int32_t>(image->hotspot_y));
    }

    // Turns a position on the sheet into one on the desktop: 100.7 on a sheet whose area starts at
    // x 1920 becomes 2020, the fraction being cut off. Off the sheets the last position stays.
    void notePointer() {
        if (const Area* a = overlay.areaOf(under)) {
            lastX = a->x + static_cast<std::int32_t>(surfaceX);
            lastY = a->y + static_cast<std::int32_t>(surfaceY);
            known = true;
        }
    }

    void hideOverlay() {
        overlay.hide();
        under = nullptr;
        flush();
    }

    // A press on the sheet is reported at once, but the sheet stays up until the release, so both
    // halves of the click land on it and not on the window beneath.
    void button(std::uint32_t code, bool pressed) {
        if (capture.armed() && pressed && overlay.areaOf(under)) {
            if (code != leftButton && code != rightButton && code != middleButton)
                return; // side buttons are no press for a capture
            // Comes before onPress, so a handler that asks for the pointer's position gets the
            // place of this press.
            notePointer();
            capture.pressed(code);
            if (owner->onPress)
                owner->onPress(code);
        } else if (!pressed && capture.released(code)) {
            hideOverlay(); // unless the caller ended it, the capture waits for the next press
        }
    }
};

namespace {

using State = WaylandInput::State;

// wl_output
void outputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
    auto* o = static_cast<Output*>(data);
    o->fromOutput.x = x;
    o->fromOutput.y = y;
}
void outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
    auto* o = static_cast<Output*>(data);
    // An output may list several modes; only the current one gives its size.
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        o->modeWidth = width;
        o->modeHeight = height;
    }
}
// The empty handlers must stay, because libwayland aborts when an event meets a null listener
// entry. Nothing waits for done: each value counts as soon as it arrives.
void outputDone(void*, wl_output*) {}
void outputScale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Output*>(data)->scale = factor;
}
void outputName(void*, wl_output*, const char*) {}
void outputDescription(void*, wl_output*, const char*) {}
const wl_output_listener outputEvents = {outputGeometry, outputMode, outputDone,
                                         outputScale,    outputName, outputDescription};

// zxdg_output_v1
void logicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* o = static_cast<Output*>(data);
    o->logical.x = x;
    o->logical.y = y;
    o->hasLogical = true;
}
void logicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto* o = static_cast<Output*>(data);
    o->logical.width = width;
    o->logical.height = height;
    o->hasLogical = true;
}
void logicalDone(void*, zxdg_output_v1*) {}
void logicalName(void*, zxdg_output_v1*, const char*) {}
void logicalDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener logicalEvents = {logicalPosition, logicalSize, logicalDone,
                                               logicalName, logicalDescription};

// Called from both sides, for a new output and for a new manager, because the globals come in no
// fixed order. The check on described keeps an output from being asked about twice.
void describe(State& s, Output& o) {
    if (s.outputManager && !o.described) {
        o.described = zxdg_output_manager_v1_get_xdg_output(s.outputManager, o.output);
        zxdg_output_v1_add_listener(o.described, &logicalEvents, &o);
    }
}

// wl_pointer: only what happens on the capture sheet matters.
void pointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) {
    auto* s = static_cast<State*>(data);
    // Other surfaces are ignored, so under is only ever set to a sheet.
    if (!s->overlay.areaOf(surface))
        return;
    s->under = surface;
    s->surfaceX = wl_fixed_to_double(x);
    s->surfaceY = wl_fixed_to_double(y);
    s->notePointer();
    s->showCursor(serial);
}
void pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    auto* s = static_cast<State*>(data);
    // The comparison keeps a leave for one sheet from clearing another that the pointer has since
    // entered.
    if (s->under == surface)
        s->under = nullptr;
}
void pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* s = static_cast<State*>(data);
    if (!s->under)
        return;
    s->surfaceX = wl_fixed_to_double(x);
    s->surfaceY = wl_fixed_to_double(y);
    s->notePointer();
}
void pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                   std::uint32_t state) {
    static_cast<State*>(data)->button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void pointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void pointerFrame(void*, wl_pointer*) {}
void pointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void pointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void pointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void pointerAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener pointerEvents = {
    pointerEnter, pointerLeave,      pointerMotion,   pointerButton,       pointerAxis,
    pointerFrame, pointerAxisSource, pointerAxisStop, pointerAxisDiscrete, pointerAxisValue120};

// wl_seat
void seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* s = static_cast<State*>(data);
    const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    // Capabilities can be announced again at any time: a second notice must not make a second
    // pointer, and a pointer that vanished must be able to come back.
    if (hasPointer && !s->pointer) {
        s->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(s->pointer, &pointerEvents, s);
    } else if (!hasPointer && s->pointer) {
        wl_pointer_destroy(s->pointer);
        s->pointer = nullptr;
        // No leave event can follow from a destroyed pointer, so the sheet is forgotten here.
        s->under = nullptr;
    }
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatEvents = {seatCapabilities, seatName};

// Binding a higher version than offered is a protocol error that ends the connection, and a higher
// one than wanted could bring events the listeners have no entry for. With 7 wanted, an offer of 9
// binds 7 and an offer of 5 binds 5.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Runs for each global at connect and for any that appears later. Of every kind but outputs the
// first is kept; outputs are all collected, so a monitor plugged in later widens the area
// movePointer() can reach.
void globalAdded(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                 std::uint32_t version) {
    auto* s = static_cast<State*>(data);
    // A string_view compares the text; comparing the two char pointers would compare addresses.
    const std::string_view i = interface;
    if (i == wl_compositor_interface.name && !s->compositor) {
        s->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (i == wl_shm_interface.name && !s->shm) {
        s->shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (i == wl_seat_interface.name && !s->seat) {
        // The first seat is the one the compositor's own pointer and keyboard belong to.
        s->seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 7);
        wl_seat_add_listener(s->seat, &seatEvents, s);
    } else if (i == wl_output_interface.name) {
        auto o = std::make_unique<Output>();
        o->name = name;
        o->output = bind<wl_output>(registry, name, &wl_output_interface, version, 3);
        // The listener keeps this address. Moving the unique_ptr into the vector, or the vector
        // growing, leaves the Output itself where it is.
        wl_output_add_listener(o->output, &outputEvents, o.get());
        describe(*s, *o);
        s->outputs.push_back(std::move(o));
    } else if (i == zxdg_output_manager_v1_interface.name && !s->outputManager) {
        s->outputManager = bind<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, 2);
        // Outputs announced before the manager got no description at the time; this makes up for
        // it.
        for (auto& o : s->outputs)
            describe(*s, *o);
    } else if (i == zwlr_layer_shell_v1_interface.name && !s->layerShell) {
        s->layerShell =
            bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 1);
    } else if (i == zwlr_virtual_pointer_manager_v1_interface.name && !s->pointerManager) {
        s->pointerManager = bind<zwlr_virtual_pointer_manager_v1>(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, version, 1);
    } else if (i == org_kde_kwin_fake_input_interface.name && !s->fakeInputProxy) {
        // Version 4 has absolute motion and keys.
        if (version >= 4)
            s->fakeInputProxy = bind<org_kde_kwin_fake_input>(
                registry, name, &org_kde_kwin_fake_input_interface, version, 4);
    } else if (i == zwp_virtual_keyboard_manager_v1_interface.name && !s->keyboardManager) {
        s->keyboardManager = bind<zwp_virtual_keyboard_manager_v1>(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, version, 1);
    }
}

void globalRemoved(void* data, wl_registry*, std::uint32_t name) {
    auto* s = static_cast<State*>(data);
    // The number identifies a global for as long as it exists. Only outputs are looked up, so the
    // removal of anything else changes nothing here.
    std::erase_if(s->outputs, [name](const std::unique_ptr<Output>& o) { return o->name == name; });
}

const wl_registry_listener registryEvents = {globalAdded, globalRemoved};

} // namespace

WaylandInput::WaylandInput() : m_text(std::make_unique<State>()) {
    // A plain back pointer for reaching onPress: the WaylandInput must stay at this address as
    // long as its State.
    m_text->owner = this;
}

// Defined here because unique_ptr needs the complete State to delete it.
WaylandInput::~WaylandInput() = default;

// Starts from nothing each time, dropping any earlier connection. Every failure sets the error
// text and disconnects, so a false return leaves no half-built devices behind.
bool WaylandInput::connect(const char* display) {
    State& s = *m_text;
    s.disconnect();
    s.display = wl_display_connect(display);
    // Stays true when a later step fails, which tells a missing compositor from one that lacks the
    // protocols.
    s.reached = s.display != nullptr;
    if (!s.display) {
        const char* name = display ? display : std::getenv("WAYLAND_DISPLAY");
        s.error = std::string("cannot reach the Wayland compositor \"") +
                  (name ? name : "wayland-0") + "\"";
        return false;
    }
    s.registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(s.registry, &registryEvents, &s);
    // Globals, then the outputs' and the seat's first events.
    if (wl_display_roundtrip(s.display) < 0 || wl_display_roundtrip(s.display) < 0) {
        s.error = "the Wayland compositor closed the connection";
        s.disconnect();
        return false;
    }
    // The wlroots managers win when both are there; fake input is the fallback when either is
    // missing. Its layout must be read before attaching, since characters have to be found on the
    // keys the seat already has.
    if ((!s.pointerManager || !s.keyboardManager) && s.fakeInputProxy && s.seat) {
        // KWin: its fake input types with the seat's own layout.
        SeatKeymap keymap;
        if (!keymap.readFromCompositor(display) && !keymap.readDefault()) {
            s.error = "the Wayland compositor gave no keyboard layout";
            s.disconnect();
            return false;
        }
        s.fakeInput.attach(s.fakeInputProxy, std::move(keymap));
        // A refusal arrives as an error that closes the connection, and the roundtrip is what
        // makes it show here instead of at the first click.
        if (wl_display_roundtrip(s.display) < 0) {
            s.error = "the Wayland compositor refused its fake input";
            s.disconnect();
            return false;
        }
        s.known = false;
        return true;
    }
    if (!s.pointerManager || !s.keyboardManager || !s.seat) {
        s.error = std::string("this Wayland compositor offers programs no virtual ") +
                  (!s.pointerManager && !s.keyboardManager ? "pointer and keyboard"
                   : !s.pointerManager                     ? "pointer"
                                                           : "keyboard");
        s.disconnect();
        return false;
    }
    s.virtualPointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s.pointerManager, s.seat);
    s.virtualKeyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(s.keyboardManager, s.seat);
    // The keymap has to go first: a virtual keyboard may not send a key before it has one. The
    // roundtrip then brings out any refusal.
    if (!s.sendKeymap() || wl_display_roundtrip(s.display) < 0) {
        s.error = "the Wayland compositor refused the virtual pointer or keyboard";
        s.disconnect();
        return false;
    }
    s.known = false;
    return true;
}

bool WaylandInput::reachedCompositor() const {
    return m_text->reached;
}

bool WaylandInput::usesFakeInput() const {
    return m_text->fakeInput.attached();
}

bool WaylandInput::connected() const {
    return m_text->usable();
}

const std::string& WaylandInput::error() const {
    return m_text->error;
}

// Takes desktop coordinates, which may be negative, and sends them relative to the box around all
// outputs.
bool WaylandInput::movePointer(std::int32_t x, std::int32_t y) {
    State& s = *m_text;
    if (!s.usable())
        return false;
    const Area box = boundingBox(s.areas());
    // With no output known there is nowhere to go; the check also keeps the upper bounds below
    // from being less than zero, which clamp does not allow.
    if (box.width <= 0 || box.height <= 0)
        return false;
    // Positions outside every output stop at its edge, as a real pointer does.
    const std::int64_t dx = std::clamp<std::int64_t>(std::int64_t{x} - box.x, 0, box.width - 1);
    // For a box starting at x -1920 and 3840 wide, x -2000 gives dx 0 and ends at -1920, while x
    // 5000 gives 3839 and ends at 1919. The subtraction is made in 64 bits, so extreme coordinates
    // cannot overflow.
    const std::int64_t dy = std::clamp<std::int64_t>(std::int64_t{y} - box.y, 0, box.height - 1);
    if (s.fakeInput.attached()) {
        s.fakeInput.movePointer(static_cast<std::int32_t>(box.x + dx),
                                static_cast<std::int32_t>(box.y + dy));
        s.flush();
        s.lastX = static_cast<std::int32_t>(box.x + dx);
        s.lastY = static_cast<std::int32_t>(box.y + dy);
        s.known = true;
        return s.usable();
    }
    const auto motion = [&](std::int64_t px) {
        // The position is sent as a fraction of an extent. With the box's own size as the extent,
        // one step is one pixel.
        zwlr_virtual_pointer_v1_motion_absolute(
            s.virtualPointer, milliseconds(), static_cast<std::uint32_t>(px),
            static_cast<std::uint32_t>(dy), static_cast<std::uint32_t>(box.width),
            static_cast<std::uint32_t>(box.height));
        zwlr_virtual_pointer_v1_frame(s.virtualPointer);
    };
    motion(dx);
    // An X11 window under XWayland takes the pointer's entry as no position of its own and
    // would place the next press where the pointer was before (or drop it): a step to the
    // neighbouring pixel and back gives it two real motions.
    if (box.width > 1) {
        // At the right edge the step goes left: with a width of 3840, dx 3839 moves to 3838 and
        // back.
        motion(dx + 1 < box.width ? dx + 1 : dx - 1);
        motion(dx);
    }
    s.flush();
    s.lastX = static_cast<std::int32_t>(box.x + dx);
    s.lastY = static_cast<std::int32_t>(box.y + dy);
    s.known = true;
    // The flush may just have found the connection dead, so this can be false although the
    // requests were queued.
    return s.usable();
}

void WaylandInput::click(std::uint32_t button) {
    State& s = *m_text;
    if (!s.usable())
        return;
    if (s.fakeInput.attached()) {
        s.fakeInput.click(button);
        s.flush();
        return;
    }
    // Press and release each get a frame of their own, so they count as two separate events.
    for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        zwlr_virtual_pointer_v1_button(s.virtualPointer, milliseconds(), button, state);
        zwlr_virtual_pointer_v1_frame(s.virtualPointer);
    }
    s.flush();
}

// False means that the character was not typed: no connection, no key for it, or a keymap that
// could not be sent.
bool WaylandInput::typeCharacter(char32_t ch) {
    State& s = *m_text;
    if (!s.usable())
        return false;
    if (s.fakeInput.attached()) {
        const bool typed = s.fakeInput.typeCharacter(ch);
        s.flush();
        return typed;
    }
    bool changed = false;
    const std::uint32_t key = s.keys.keyFor(ch, changed);
    if (key == 0)
        return false;
    // The new keymap must be queued before the key, or the compositor would read the key code by
    // the old one. Requests are handled in the order sent, so no roundtrip is needed.
    if (changed && !s.sendKeymap())
        return false;
    // XKB key codes lie 8 above the evdev codes the protocol wants: key 9 is sent as 1.
    const std::uint32_t code = key - 8;
    zwp_virtual_keyboard_v1_key(s.virtualKeyboard, milliseconds(), code,
                                WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(s.virtualKeyboard, milliseconds(), code,
                                WL_KEYBOARD_KEY_STATE_RELEASED);
    s.flush();
    return true;
}

// Fills in the last position in any case; the result only says whether it is live, that is,
// whether the real pointer is on a sheet during a capture.
bool WaylandInput::pointerPosition(std::int32_t& x, std::int32_t& y) const {
    x = m_text->lastX;
    y = m_text->lastY;
    return m_text->capture.active() && m_text->overlay.areaOf(m_text->under) != nullptr;
}

bool WaylandInput::pointerKnown() const {
    return m_text->known;
}

bool WaylandInput::startCapture() {
    State& s = *m_text;
    if (!s.usable())
        return false;
    // A second start does not put up another sheet; it reports whether the running capture still
    // waits for a press.
    if (s.capture.active())
        return s.capture.armed();
    std::vector<CaptureOverlay::Screen> screens;
    for (const auto& o : s.outputs)
        screens.push_back({o->output, o->area()});
    if (!s.overlay.show(s.display, s.compositor, s.shm, s.layerShell, screens))
        return false;
    // Armed only once the sheet is up, so a failed show leaves no capture active.
    s.capture.arm();
    return true;
}

void WaylandInput::endCapture() {
    State& s = *m_text;
    // When end() says no, the sheet stays for now; the release handled in State::button() is the
    // other place that takes it down.
    if (s.capture.end())
        s.hideOverlay();
}

bool WaylandInput::capturing() const {
    return m_text->capture.active();
}

std::vector<Area> WaylandInput::outputAreas() const {
    return m_text->areas();
}

// Good for waiting only; reading must go through dispatch(). It is -1 without a connection.
int WaylandInput::eventSource() const {
    return m_text->display ? wl_display_get_fd(m_text->display) : -1;
}

// Handles what has arrived and returns without waiting, so it can be called at any time.
// Listeners, and through them onPress, run inside it.
void WaylandInput::dispatch() {
    State& s = *m_text;
    if (!s.usable() || wl_display_get_error(s.display) != 0) {
        s.broken = true;
        return;
    }
    // prepare_read refuses while events are still queued, so those are handled first until it
    // agrees. From then on a read or a cancel must follow.
    while (wl_display_prepare_read(s.display) != 0)
        if (wl_display_dispatch_pending(s.display) < 0) {
            s.broken = true;
            return;
        }
    // Sends what the handlers have just requested before looking for new data.
    s.flush();
    pollfd p{wl_display_get_fd(s.display), POLLIN, 0};
    // A closed connection also makes poll return at once; the read then fails and marks it broken.
    if (poll(&p, 1, 0) > 0) {
        if (wl_display_read_events(s.display) < 0)
            s.broken = true;
    } else {
        // Without this the announced read would stay open and block other readers of the display.
        wl_display_cancel_read(s.display);
    }
    // Reading only queues the events; this is what calls their handlers.
    if (wl_display_dispatch_pending(s.display) < 0)
        s.broken = true;
}

bool WaylandInput::sync() {
    // Blocks until the compositor has answered, handling events that arrive meanwhile.
    return m_text->usable() && wl_display_roundtrip(m_text->display) >= 0;
}

} // namespace vantorello::wayland
