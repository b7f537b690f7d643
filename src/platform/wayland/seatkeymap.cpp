/*
 * Works out which key and modifiers type each keysym. readFromCompositor fetches the seat's keymap
 * over a connection of its own and readDefault compiles the default one; both hand text to
 * readText, which turns the keymap round into m_strokes. Characters are looked up in two steps:
 * keysymForCharacter gives the keysym and keystrokeFor the stroke.
 */
#include "seatkeymap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "core/textcodec.h"

namespace vantorello::wayland {

namespace {

// XKB key codes are the Linux input codes plus 8: the A key is 30 in Linux and 38 in XKB.
constexpr std::uint32_t evdevOffset = 8;

struct XkbContext {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    ~XkbContext() {
        if (context)
            xkb_context_unref(context);
    }
};

// What the seat's keyboard handed over; the keymap arrives as a descriptor to map.
struct SeatListening {
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    std::string keymapText;
    // Set once the event has come, even if its format was not usable or the mapping failed, so
    // that the round trips stop; keymapText is then left empty.
    bool keymapArrived = false;
    bool capabilitiesKnown = false;
};

// The descriptor belongs to this client once the event arrives, so it is closed whether or not the
// keymap could be read.
void onKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
    auto* listening = static_cast<SeatListening*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            const char* text = static_cast<const char*>(mapped);
            std::size_t length = size;
            // The size counts the terminating NUL, which must not end up inside the string.
            while (length > 0 && text[length - 1] == '\0')
                --length;
            listening->keymapText.assign(text, length);
            munmap(mapped, size);
        }
    }
    close(fd);
    listening->keymapArrived = true;
}
// The handlers that do nothing are still needed: libwayland aborts when an event arrives whose
// listener entry is null.
void onEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void onLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void onKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void onModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {}
void onRepeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener keyboardListener = {onKeymap, onEnter,     onLeave,
                                               onKey,    onModifiers, onRepeat};

void onCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* listening = static_cast<SeatListening*>(data);
    listening->capabilitiesKnown = true;
    // Capabilities may be announced more than once, so the keyboard is taken only the first time.
    // Asking a seat that never had one for its keyboard is a protocol error.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !listening->keyboard) {
        listening->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(listening->keyboard, &keyboardListener, listening);
    }
}
void onSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {onCapabilities, onSeatName};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    auto* listening = static_cast<SeatListening*>(data);
    // The first seat announced is used and later ones are ignored.
    if (listening->seat || std::string(interface) != wl_seat_interface.name)
        return;
    // Binding above the version the compositor offers is a protocol error, so the lower of the two
    // is taken.
    listening->seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min<std::uint32_t>(version, 5)));
    wl_seat_add_listener(listening->seat, &seatListener, listening);
}
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

} // namespace

std::uint32_t keysymForCharacter(char32_t character) {
    switch (character) {
    case U'\t':
        return XKB_KEY_Tab;
    case U'\r':
    case U'\n':
        return XKB_KEY_Return;
    case U'\b':
        return XKB_KEY_BackSpace;
    default:
        break;
    }
    // Other control characters, surrogates and values beyond Unicode give 0, which callers take as
    // "no keysym".
    if (character < 0x20 || character == 0x7f || (character >= 0xd800 && character < 0xe000) ||
        character > 0x10ffff)
        return 0;
    return xkb_utf32_to_keysym(character);
}

std::string notTypedText(const std::u32string& characters) {
    std::string text = "Not typed:";
    for (const char32_t character : characters) {
        text += ' ';
        text += encodeUtf8(character);
    }
    return text + " (not on the keyboard layout)";
}

bool SeatKeymap::readFromCompositor(const char* display) {
    wl_display* connection = wl_display_connect(display);
    if (!connection)
        return false;
    SeatListening listening;
    wl_registry* registry = wl_display_get_registry(connection);
    wl_registry_add_listener(registry, &registryListener, &listening);
    // The seat, then its capabilities, then the keymap: a round trip each.
    for (int round = 0; round < 3 && !listening.keymapArrived; ++round)
        if (wl_display_roundtrip(connection) < 0)
            break;
    // Proxies have to be destroyed before the connection they belong to. The listeners point at
    // the local listening, so none of this may outlive the function.
    if (listening.keyboard)
        wl_keyboard_destroy(listening.keyboard);
    if (listening.seat)
        wl_seat_destroy(listening.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(connection);
    return listening.keymapArrived && readText(listening.keymapText);
}

bool SeatKeymap::readDefault() {
    XkbContext xkb;
    if (!xkb.context)
        return false;
    xkb_keymap* keymap =
        xkb_keymap_new_from_names(xkb.context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(keymap);
    if (!text)
        return false;
    // The library returns memory the caller must free, so the text is copied and released at once.
    const std::string keymapText(text);
    std::free(text);
    return readText(keymapText);
}

// Walks every key and level of the first layout and records the simplest stroke for each keysym.
// The old table is cleared only once the new keymap has compiled, so a failed read leaves the
// previous layout in use.
bool SeatKeymap::readText(const std::string& keymapText) {
    XkbContext xkb;
    if (!xkb.context)
        return false;
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        xkb.context, keymapText.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    // AltGr sets Mod5 in the usual layouts.
    const xkb_mod_index_t levelThreeIndex = xkb_keymap_mod_get_index(keymap, "Mod5");
    // Turns a modifier's index into its mask bit: index 0 gives 1, index 7 gives 128. A missing
    // modifier gives 0, so no level can count as reached through it, and the shift by an invalid
    // index is avoided.
    const auto bit = [](xkb_mod_index_t index) {
        return index == XKB_MOD_INVALID ? xkb_mod_mask_t{0} : xkb_mod_mask_t{1} << index;
    };
    const xkb_mod_mask_t shiftMask = bit(shiftIndex);
    const xkb_mod_mask_t levelThreeMask = bit(levelThreeIndex);

    m_strokes.clear();
    m_shiftKey = m_levelThreeKey = 0;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= last; ++code) {
        // The subtraction below is unsigned and would wrap round for codes under 8.
        if (code < evdevOffset)
            continue;
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, code, 0);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms);
            // A level with no keysym, or with several at once, does not stand for a single one
            // that could be looked up.
            if (count != 1)
                continue;
            xkb_mod_mask_t masks[8];
            const std::size_t maskCount =
                xkb_keymap_key_get_mods_for_level(keymap, code, 0, level, masks, 8);
            // The simplest way to reach this level with Shift and AltGr alone.
            std::optional<Keystroke> best;
            for (std::size_t m = 0; m < maskCount; ++m) {
                // Leaves out combinations that need any other modifier, such as Caps Lock, because
                // a Keystroke can only express Shift and AltGr.
                if (masks[m] & ~(shiftMask | levelThreeMask))
                    continue;
                Keystroke stroke{code - evdevOffset, (masks[m] & shiftMask) != 0,
                                 (masks[m] & levelThreeMask) != 0};
                // Weights are 0 for the bare key, 1 for Shift, 2 for AltGr and 3 for both, so a
                // level reached by AltGr alone or with Shift is recorded with AltGr alone.
                const auto weight = [](const Keystroke& k) { return k.shift + 2 * k.levelThree; };
                if (!best || weight(stroke) < weight(*best))
                    best = stroke;
            }
            if (!best)
                continue;
            const xkb_keysym_t sym = syms[0];
            if (level == 0 && sym == XKB_KEY_Shift_L && m_shiftKey == 0)
                m_shiftKey = best->key;
            // AltGr itself (right Alt) comes after the keymap's virtual <LVL3> key.
            if (level == 0 && sym == XKB_KEY_ISO_Level3_Shift)
                m_levelThreeKey = best->key;
            // The first key found keeps it: the main block comes before the keypad.
            m_strokes.emplace(sym, *best);
        }
    }
    xkb_keymap_unref(keymap);
    m_loaded = true;
    return true;
}

std::optional<Keystroke> SeatKeymap::keystrokeFor(std::uint32_t keysym) const {
    const auto found = m_strokes.find(keysym);
    if (found == m_strokes.end())
        return std::nullopt;
    // A stroke is useless if its modifier has no key. This is checked here and not while the table
    // is filled, because the modifier's key may have a higher code than the key that needs it.
    if ((found->second.shift && m_shiftKey == 0) ||
        (found->second.levelThree && m_levelThreeKey == 0))
        return std::nullopt;
    return found->second;
}

} // namespace vantorello::wayland
