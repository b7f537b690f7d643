#include "kwinfakeinput.h"

#include <cstring>

#include <wayland-client.h>

#include "fake-input-client-protocol.h"

namespace vantorello::desktoptest {

namespace {
constexpr std::uint32_t leftButton = 0x110; // BTN_LEFT
}

KWinFakeInput::KWinFakeInput() {
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return;
    m_registry = wl_display_get_registry(m_display);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t) {
            auto* self = static_cast<KWinFakeInput*>(data);
            if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
                self->m_device = static_cast<org_kde_kwin_fake_input*>(
                    wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(m_registry, &listener, this);
    wl_display_roundtrip(m_display);
    if (m_device)
        org_kde_kwin_fake_input_authenticate(m_device, "test", "the test's own input");
}

KWinFakeInput::~KWinFakeInput() {
    if (m_device)
        org_kde_kwin_fake_input_destroy(m_device);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

void KWinFakeInput::click(int x, int y) {
    org_kde_kwin_fake_input_pointer_motion_absolute(m_device, wl_fixed_from_int(x),
                                                    wl_fixed_from_int(y));
    wl_display_roundtrip(m_display);
    org_kde_kwin_fake_input_button(m_device, leftButton, WL_POINTER_BUTTON_STATE_PRESSED);
    org_kde_kwin_fake_input_button(m_device, leftButton, WL_POINTER_BUTTON_STATE_RELEASED);
    wl_display_roundtrip(m_display);
}

void KWinFakeInput::press(std::uint32_t key) {
    org_kde_kwin_fake_input_keyboard_key(m_device, key, 1);
    org_kde_kwin_fake_input_keyboard_key(m_device, key, 0);
    wl_display_roundtrip(m_display);
}

void KWinFakeInput::chord(std::initializer_list<std::uint32_t> keys) {
    for (const std::uint32_t key : keys)
        org_kde_kwin_fake_input_keyboard_key(m_device, key, 1);
    for (auto key = keys.end(); key != keys.begin();)
        org_kde_kwin_fake_input_keyboard_key(m_device, *--key, 0);
    wl_display_roundtrip(m_display);
}

} // namespace vantorello::desktoptest
