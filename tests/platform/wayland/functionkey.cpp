#include "functionkey.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

#include <wayland-client.h>

#include "platform/wayland/sharedfile.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace vantorello::waylandtest {

struct FunctionKey::State {
    wl_display* display = nullptr;
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    wl_registry* registry = nullptr;
};

namespace {

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* s = static_cast<FunctionKey::State*>(data);
    if (std::string_view(interface) == wl_seat_interface.name && !s->seat)
        s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::string_view(interface) == zwp_virtual_keyboard_manager_v1_interface.name)
        s->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
void globalremove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryevents = {global, globalremove};

// Key code 72 is F6 in the usual layouts too.
const char* const keymap = "xkb_keymap {\n"
                           "xkb_keycodes \"f6\" { minimum = 8; maximum = 255; <FK06> = 72; };\n"
                           "xkb_types \"f6\" { include \"complete\" };\n"
                           "xkb_compatibility \"f6\" { include \"complete\" };\n"
                           "xkb_symbols \"f6\" { key <FK06> { [ F6 ] }; };\n"
                           "};\n";

} // namespace

FunctionKey::FunctionKey() : s_(std::make_unique<State>()) {
    s_->display = wl_display_connect(nullptr);
    if (!s_->display)
        return;
    s_->registry = wl_display_get_registry(s_->display);
    wl_registry_add_listener(s_->registry, &registryevents, s_.get());
    wl_display_roundtrip(s_->display);
    if (!s_->seat || !s_->manager)
        return;
    s_->keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(s_->manager, s_->seat);
    std::size_t size = 0;
    const int fd = wayland::sharedtext(keymap, size);
    zwp_virtual_keyboard_v1_keymap(s_->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(size));
    close(fd);
    wl_display_roundtrip(s_->display);
}

FunctionKey::~FunctionKey() {
    if (s_->keyboard)
        zwp_virtual_keyboard_v1_destroy(s_->keyboard);
    if (s_->manager)
        zwp_virtual_keyboard_manager_v1_destroy(s_->manager);
    if (s_->seat)
        wl_seat_destroy(s_->seat);
    if (s_->registry)
        wl_registry_destroy(s_->registry);
    if (s_->display)
        wl_display_disconnect(s_->display);
}

bool FunctionKey::ok() const {
    return s_->keyboard != nullptr && wl_display_get_error(s_->display) == 0;
}

void FunctionKey::press() {
    if (!ok())
        return;
    zwp_virtual_keyboard_v1_key(s_->keyboard, 0, 72 - 8, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(s_->keyboard, 1, 72 - 8, WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(s_->display);
}

} // namespace vantorello::waylandtest
