#include "waylandinput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include <wayland-client.h>
#include <wayland-cursor.h>

#include "captureoverlay.h"
#include "keyboardmap.h"
#include "layershell.h"
#include "platform/presscapture.h"
#include "sharedfile.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace vantorello::wayland {

namespace {

std::uint32_t milliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000);
}

constexpr std::uint32_t keyboardformat = WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1;

} // namespace

struct Output {
    std::uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* described = nullptr;
    Area fromoutput; // position and mode divided by the scale
    Area logical;    // as the xdg-output protocol gives it, when it does
    bool haslogical = false;
    std::int32_t modewidth = 0, modeheight = 0, scale = 1;

    Area area() const {
        if (haslogical && logical.width > 0 && logical.height > 0)
            return logical;
        Area a = fromoutput;
        a.width = modewidth / std::max(scale, 1);
        a.height = modeheight / std::max(scale, 1);
        return a;
    }

    ~Output() {
        if (described)
            zxdg_output_v1_destroy(described);
        if (output)
            wl_output_destroy(output);
    }
};

struct WaylandInput::State {
    WaylandInput* owner = nullptr;
    std::string error;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    zxdg_output_manager_v1* outputmanager = nullptr;
    zwlr_layer_shell_v1* layershell = nullptr;
    zwlr_virtual_pointer_manager_v1* pointermanager = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardmanager = nullptr;
    zwlr_virtual_pointer_v1* virtualpointer = nullptr;
    zwp_virtual_keyboard_v1* virtualkeyboard = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    bool broken = false;

    KeyboardMap keys;

    // Where the pointer was last put or seen.
    std::int32_t lastx = 0, lasty = 0;
    bool known = false;
    const wl_surface* under = nullptr; // the capture sheet the real pointer is over
    double surfacex = 0, surfacey = 0;

    CaptureOverlay overlay;
    PressCapture capture;

    wl_cursor_theme* cursortheme = nullptr;
    wl_surface* cursorsurface = nullptr;

    ~State() { disconnect(); }

    template <typename T> static void destroy(T*& proxy, void (*destroyer)(T*)) {
        if (proxy)
            destroyer(proxy);
        proxy = nullptr;
    }

    void disconnect() {
        overlay.hide();
        destroy(cursorsurface, wl_surface_destroy);
        destroy(cursortheme, wl_cursor_theme_destroy);
        destroy(virtualkeyboard, zwp_virtual_keyboard_v1_destroy);
        destroy(virtualpointer, zwlr_virtual_pointer_v1_destroy);
        outputs.clear();
        destroy(pointer, wl_pointer_destroy);
        destroy(keyboardmanager, zwp_virtual_keyboard_manager_v1_destroy);
        destroy(pointermanager, zwlr_virtual_pointer_manager_v1_destroy);
        destroy(layershell, zwlr_layer_shell_v1_destroy);
        destroy(outputmanager, zxdg_output_manager_v1_destroy);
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

    bool sendkeymap() {
        std::size_t size = 0;
        const int fd = sharedtext(keys.text(), size);
        if (fd < 0)
            return false;
        zwp_virtual_keyboard_v1_keymap(virtualkeyboard, keyboardformat, fd,
                                       static_cast<std::uint32_t>(size));
        close(fd);
        return true;
    }

    void flush() {
        if (display && wl_display_flush(display) < 0 && errno != EAGAIN)
            broken = true;
    }

    bool usable() const { return display && !broken; }

    void showcursor(std::uint32_t serial) {
        if (!pointer || !shm || !compositor)
            return;
        if (!cursortheme) {
            cursortheme = wl_cursor_theme_load(nullptr, 24, shm);
            if (!cursortheme)
                return;
            cursorsurface = wl_compositor_create_surface(compositor);
        }
        wl_cursor* cursor = wl_cursor_theme_get_cursor(cursortheme, "crosshair");
        if (!cursor)
            cursor = wl_cursor_theme_get_cursor(cursortheme, "left_ptr");
        if (!cursor || cursor->image_count == 0)
            return;
        wl_cursor_image* image = cursor->images[0];
        wl_surface_attach(cursorsurface, wl_cursor_image_get_buffer(image), 0, 0);
        wl_surface_damage(cursorsurface, 0, 0, static_cast<std::int32_t>(image->width),
                          static_cast<std::int32_t>(image->height));
        wl_surface_commit(cursorsurface);
        wl_pointer_set_cursor(pointer, serial, cursorsurface,
                              static_cast<std::int32_t>(image->hotspot_x),
                              static_cast<std::int32_t>(image->hotspot_y));
    }

    void notepointer() {
        if (const Area* a = overlay.areaof(under)) {
            lastx = a->x + static_cast<std::int32_t>(surfacex);
            lasty = a->y + static_cast<std::int32_t>(surfacey);
            known = true;
        }
    }

    void hideoverlay() {
        overlay.hide();
        under = nullptr;
        flush();
    }

    void button(std::uint32_t code, bool pressed) {
        if (capture.armed() && pressed && overlay.areaof(under)) {
            if (code != leftbutton && code != rightbutton && code != middlebutton)
                return; // side buttons are no press for a capture
            notepointer();
            capture.pressed(code);
            if (owner->onpress)
                owner->onpress(code);
        } else if (!pressed && capture.released(code)) {
            hideoverlay(); // unless the caller ended it, the capture waits for the next press
        }
    }
};

namespace {

using State = WaylandInput::State;

// wl_output
void outputgeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
    auto* o = static_cast<Output*>(data);
    o->fromoutput.x = x;
    o->fromoutput.y = y;
}
void outputmode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
    auto* o = static_cast<Output*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        o->modewidth = width;
        o->modeheight = height;
    }
}
void outputdone(void*, wl_output*) {}
void outputscale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Output*>(data)->scale = factor;
}
void outputname(void*, wl_output*, const char*) {}
void outputdescription(void*, wl_output*, const char*) {}
const wl_output_listener outputevents = {outputgeometry, outputmode, outputdone,
                                         outputscale,    outputname, outputdescription};

// zxdg_output_v1
void logicalposition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* o = static_cast<Output*>(data);
    o->logical.x = x;
    o->logical.y = y;
    o->haslogical = true;
}
void logicalsize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto* o = static_cast<Output*>(data);
    o->logical.width = width;
    o->logical.height = height;
    o->haslogical = true;
}
void logicaldone(void*, zxdg_output_v1*) {}
void logicalname(void*, zxdg_output_v1*, const char*) {}
void logicaldescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener logicalevents = {logicalposition, logicalsize, logicaldone,
                                               logicalname, logicaldescription};

void describe(State& s, Output& o) {
    if (s.outputmanager && !o.described) {
        o.described = zxdg_output_manager_v1_get_xdg_output(s.outputmanager, o.output);
        zxdg_output_v1_add_listener(o.described, &logicalevents, &o);
    }
}

// wl_pointer: only what happens on the capture sheet matters.
void pointerenter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) {
    auto* s = static_cast<State*>(data);
    if (!s->overlay.areaof(surface))
        return;
    s->under = surface;
    s->surfacex = wl_fixed_to_double(x);
    s->surfacey = wl_fixed_to_double(y);
    s->notepointer();
    s->showcursor(serial);
}
void pointerleave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    auto* s = static_cast<State*>(data);
    if (s->under == surface)
        s->under = nullptr;
}
void pointermotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    auto* s = static_cast<State*>(data);
    if (!s->under)
        return;
    s->surfacex = wl_fixed_to_double(x);
    s->surfacey = wl_fixed_to_double(y);
    s->notepointer();
}
void pointerbutton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                   std::uint32_t state) {
    static_cast<State*>(data)->button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void pointeraxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void pointerframe(void*, wl_pointer*) {}
void pointeraxissource(void*, wl_pointer*, std::uint32_t) {}
void pointeraxisstop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void pointeraxisdiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void pointeraxisvalue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener pointerevents = {
    pointerenter, pointerleave,      pointermotion,   pointerbutton,       pointeraxis,
    pointerframe, pointeraxissource, pointeraxisstop, pointeraxisdiscrete, pointeraxisvalue120};

// wl_seat
void seatcapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* s = static_cast<State*>(data);
    const bool haspointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (haspointer && !s->pointer) {
        s->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(s->pointer, &pointerevents, s);
    } else if (!haspointer && s->pointer) {
        wl_pointer_destroy(s->pointer);
        s->pointer = nullptr;
        s->under = nullptr;
    }
}
void seatname(void*, wl_seat*, const char*) {}
const wl_seat_listener seatevents = {seatcapabilities, seatname};

template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void globaladded(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                 std::uint32_t version) {
    auto* s = static_cast<State*>(data);
    const std::string_view i = interface;
    if (i == wl_compositor_interface.name && !s->compositor) {
        s->compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (i == wl_shm_interface.name && !s->shm) {
        s->shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (i == wl_seat_interface.name && !s->seat) {
        // The first seat is the one the compositor's own pointer and keyboard belong to.
        s->seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 7);
        wl_seat_add_listener(s->seat, &seatevents, s);
    } else if (i == wl_output_interface.name) {
        auto o = std::make_unique<Output>();
        o->name = name;
        o->output = bind<wl_output>(registry, name, &wl_output_interface, version, 3);
        wl_output_add_listener(o->output, &outputevents, o.get());
        describe(*s, *o);
        s->outputs.push_back(std::move(o));
    } else if (i == zxdg_output_manager_v1_interface.name && !s->outputmanager) {
        s->outputmanager = bind<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, 2);
        for (auto& o : s->outputs)
            describe(*s, *o);
    } else if (i == zwlr_layer_shell_v1_interface.name && !s->layershell) {
        s->layershell =
            bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 1);
    } else if (i == zwlr_virtual_pointer_manager_v1_interface.name && !s->pointermanager) {
        s->pointermanager = bind<zwlr_virtual_pointer_manager_v1>(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, version, 1);
    } else if (i == zwp_virtual_keyboard_manager_v1_interface.name && !s->keyboardmanager) {
        s->keyboardmanager = bind<zwp_virtual_keyboard_manager_v1>(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, version, 1);
    }
}

void globalremoved(void* data, wl_registry*, std::uint32_t name) {
    auto* s = static_cast<State*>(data);
    std::erase_if(s->outputs, [name](const std::unique_ptr<Output>& o) { return o->name == name; });
}

const wl_registry_listener registryevents = {globaladded, globalremoved};

} // namespace

WaylandInput::WaylandInput() : s_(std::make_unique<State>()) {
    s_->owner = this;
}

WaylandInput::~WaylandInput() = default;

bool WaylandInput::connect(const char* display) {
    State& s = *s_;
    s.disconnect();
    s.display = wl_display_connect(display);
    if (!s.display) {
        const char* name = display ? display : std::getenv("WAYLAND_DISPLAY");
        s.error = std::string("cannot reach the Wayland compositor \"") +
                  (name ? name : "wayland-0") + "\"";
        return false;
    }
    s.registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(s.registry, &registryevents, &s);
    // Globals, then the outputs' and the seat's first events.
    if (wl_display_roundtrip(s.display) < 0 || wl_display_roundtrip(s.display) < 0) {
        s.error = "the Wayland compositor closed the connection";
        s.disconnect();
        return false;
    }
    if (!s.pointermanager || !s.keyboardmanager || !s.seat) {
        s.error = std::string("this Wayland compositor offers programs no virtual ") +
                  (!s.pointermanager && !s.keyboardmanager ? "pointer and keyboard"
                   : !s.pointermanager                     ? "pointer"
                                                           : "keyboard");
        s.disconnect();
        return false;
    }
    s.virtualpointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s.pointermanager, s.seat);
    s.virtualkeyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(s.keyboardmanager, s.seat);
    if (!s.sendkeymap() || wl_display_roundtrip(s.display) < 0) {
        s.error = "the Wayland compositor refused the virtual pointer or keyboard";
        s.disconnect();
        return false;
    }
    s.known = false;
    return true;
}

bool WaylandInput::connected() const {
    return s_->usable();
}

const std::string& WaylandInput::error() const {
    return s_->error;
}

bool WaylandInput::movepointer(std::int32_t x, std::int32_t y) {
    State& s = *s_;
    if (!s.usable())
        return false;
    const Area box = boundingbox(s.areas());
    if (box.width <= 0 || box.height <= 0)
        return false;
    // Positions outside every output stop at its edge, as a real pointer does.
    const std::int64_t dx = std::clamp<std::int64_t>(std::int64_t{x} - box.x, 0, box.width - 1);
    const std::int64_t dy = std::clamp<std::int64_t>(std::int64_t{y} - box.y, 0, box.height - 1);
    zwlr_virtual_pointer_v1_motion_absolute(
        s.virtualpointer, milliseconds(), static_cast<std::uint32_t>(dx),
        static_cast<std::uint32_t>(dy), static_cast<std::uint32_t>(box.width),
        static_cast<std::uint32_t>(box.height));
    zwlr_virtual_pointer_v1_frame(s.virtualpointer);
    s.flush();
    s.lastx = static_cast<std::int32_t>(box.x + dx);
    s.lasty = static_cast<std::int32_t>(box.y + dy);
    s.known = true;
    return s.usable();
}

void WaylandInput::click(std::uint32_t button) {
    State& s = *s_;
    if (!s.usable())
        return;
    for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        zwlr_virtual_pointer_v1_button(s.virtualpointer, milliseconds(), button, state);
        zwlr_virtual_pointer_v1_frame(s.virtualpointer);
    }
    s.flush();
}

bool WaylandInput::typecharacter(char32_t ch) {
    State& s = *s_;
    if (!s.usable())
        return false;
    bool changed = false;
    const std::uint32_t key = s.keys.keyfor(ch, changed);
    if (key == 0)
        return false;
    if (changed && !s.sendkeymap())
        return false;
    const std::uint32_t code = key - 8;
    zwp_virtual_keyboard_v1_key(s.virtualkeyboard, milliseconds(), code,
                                WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(s.virtualkeyboard, milliseconds(), code,
                                WL_KEYBOARD_KEY_STATE_RELEASED);
    s.flush();
    return true;
}

bool WaylandInput::pointerposition(std::int32_t& x, std::int32_t& y) const {
    x = s_->lastx;
    y = s_->lasty;
    return s_->capture.active() && s_->overlay.areaof(s_->under) != nullptr;
}

bool WaylandInput::pointerknown() const {
    return s_->known;
}

bool WaylandInput::startcapture() {
    State& s = *s_;
    if (!s.usable())
        return false;
    if (s.capture.active())
        return s.capture.armed();
    std::vector<CaptureOverlay::Screen> screens;
    for (const auto& o : s.outputs)
        screens.push_back({o->output, o->area()});
    if (!s.overlay.show(s.display, s.compositor, s.shm, s.layershell, screens))
        return false;
    s.capture.arm();
    return true;
}

void WaylandInput::endcapture() {
    State& s = *s_;
    if (s.capture.end())
        s.hideoverlay();
}

bool WaylandInput::capturing() const {
    return s_->capture.active();
}

std::vector<Area> WaylandInput::outputareas() const {
    return s_->areas();
}

int WaylandInput::eventsource() const {
    return s_->display ? wl_display_get_fd(s_->display) : -1;
}

void WaylandInput::dispatch() {
    State& s = *s_;
    if (!s.usable() || wl_display_get_error(s.display) != 0) {
        s.broken = true;
        return;
    }
    while (wl_display_prepare_read(s.display) != 0)
        if (wl_display_dispatch_pending(s.display) < 0) {
            s.broken = true;
            return;
        }
    s.flush();
    pollfd p{wl_display_get_fd(s.display), POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
        if (wl_display_read_events(s.display) < 0)
            s.broken = true;
    } else {
        wl_display_cancel_read(s.display);
    }
    if (wl_display_dispatch_pending(s.display) < 0)
        s.broken = true;
}

bool WaylandInput::sync() {
    return s_->usable() && wl_display_roundtrip(s_->display) >= 0;
}

} // namespace vantorello::wayland
