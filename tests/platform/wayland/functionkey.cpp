#include "functionkey.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

#include <wayland-client.h>

#include "platform/wayland/sharedfile.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace vantorello::waylandTest {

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
void globalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryEvents = {global, globalRemove};

// The codes of the usual layouts, each modifier on its usual real modifier.
const char* const keymap =
    "xkb_keymap {\n"
    "xkb_keycodes \"f6\" { minimum = 8; maximum = 255; <FK06> = 72; <FK07> = 73;\n"
    "  <LFSH> = 50; <LCTL> = 37; <LALT> = 64; <LWIN> = 133; };\n"
    "xkb_types \"f6\" { include \"complete\" };\n"
    "xkb_compatibility \"f6\" { include \"complete\" };\n"
    "xkb_symbols \"f6\" { key <FK06> { [ F6 ] }; key <FK07> { [ F7 ] };\n"
    "  key <LFSH> { [ Shift_L ] }; key <LCTL> { [ Control_L ] }; key <LALT> { [ Alt_L ] };\n"
    "  key <LWIN> { [ Super_L ] }; modifier_map Shift { <LFSH> };\n"
    "  modifier_map Control { <LCTL> }; modifier_map Mod1 { <LALT> };\n"
    "  modifier_map Mod4 { <LWIN> }; };\n"
    "};\n";

} // namespace

FunctionKey::FunctionKey() : m_text(std::make_unique<State>()) {
    m_text->display = wl_display_connect(nullptr);
    if (!m_text->display)
        return;
    m_text->registry = wl_display_get_registry(m_text->display);
    wl_registry_add_listener(m_text->registry, &registryEvents, m_text.get());
    wl_display_roundtrip(m_text->display);
    if (!m_text->seat || !m_text->manager)
        return;
    m_text->keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_text->manager, m_text->seat);
    std::size_t size = 0;
    const int fd = wayland::sharedText(keymap, size);
    zwp_virtual_keyboard_v1_keymap(m_text->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(size));
    close(fd);
    wl_display_roundtrip(m_text->display);
}

FunctionKey::~FunctionKey() {
    if (m_text->keyboard)
        zwp_virtual_keyboard_v1_destroy(m_text->keyboard);
    if (m_text->manager)
        zwp_virtual_keyboard_manager_v1_destroy(m_text->manager);
    if (m_text->seat)
        wl_seat_destroy(m_text->seat);
    if (m_text->registry)
        wl_registry_destroy(m_text->registry);
    if (m_text->display)
        wl_display_disconnect(m_text->display);
}

bool FunctionKey::ok() const {
    return m_text->keyboard != nullptr && wl_display_get_error(m_text->display) == 0;
}

void FunctionKey::press(Key key, std::initializer_list<Key> held) {
    if (!ok())
        return;
    std::uint32_t time = 0;
    const auto send = [&](Key k, std::uint32_t state) {
        zwp_virtual_keyboard_v1_key(m_text->keyboard, time++, static_cast<std::uint32_t>(k - 8),
                                    state);
    };
    // The compositor takes the modifiers in effect from the client, as the real modifiers'
    // bits of the keymap: Shift 0, Control 2, Mod1 3, Mod4 6.
    std::uint32_t mask = 0;
    for (Key k : held) {
        send(k, WL_KEYBOARD_KEY_STATE_PRESSED);
        mask |= k == Shift ? 1u : k == Control ? 4u : k == Alt ? 8u : k == Super ? 64u : 0u;
    }
    if (mask)
        zwp_virtual_keyboard_v1_modifiers(m_text->keyboard, mask, 0, 0, 0);
    send(key, WL_KEYBOARD_KEY_STATE_PRESSED);
    send(key, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (mask)
        zwp_virtual_keyboard_v1_modifiers(m_text->keyboard, 0, 0, 0, 0);
    for (Key k : held)
        send(k, WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(m_text->display);
}

} // namespace vantorello::waylandTest
