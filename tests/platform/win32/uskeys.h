// The keys of a US keyboard as Windows names them: for each character the virtual key,
// whether Shift is needed, and the key's scan code. What user32 under wine must give, so the
// key sequences typed are checked against a table of their own, not against themselves.
#pragma once

#include <cstdint>
#include <optional>

namespace vantorello::testSupport::usKeys {

struct Key {
    std::uint8_t vk;
    bool shift;
    std::uint8_t scan;
};

inline std::optional<Key> keyFor(char c) {
    struct Row {
        const char* plain;
        const char* shifted;
        const std::uint8_t* vks;
        const std::uint8_t* scans;
    };
    static constexpr std::uint8_t digitVk[] = {0x30, 0x31, 0x32, 0x33, 0x34,
                                               0x35, 0x36, 0x37, 0x38, 0x39};
    static constexpr std::uint8_t digitScan[] = {0x0B, 0x02, 0x03, 0x04, 0x05,
                                                 0x06, 0x07, 0x08, 0x09, 0x0A};
    // ; = , - . / ` [ \ ] '
    static constexpr std::uint8_t oemVk[] = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
                                             0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
    static constexpr std::uint8_t oemScan[] = {0x27, 0x0D, 0x33, 0x0C, 0x34, 0x35,
                                               0x29, 0x1A, 0x2B, 0x1B, 0x28};
    static constexpr std::uint8_t letterScan[] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    static constexpr Row rows[] = {
        {"0123456789", ")!@#$%^&*(", digitVk, digitScan},
        {";=,-./`[\\]'", ":+<_>?~{|}\"", oemVk, oemScan},
    };

    if (c >= 'a' && c <= 'z')
        return Key{static_cast<std::uint8_t>(0x41 + (c - 'a')), false, letterScan[c - 'a']};
    if (c >= 'A' && c <= 'Z')
        return Key{static_cast<std::uint8_t>(0x41 + (c - 'A')), true, letterScan[c - 'A']};
    for (const Row& row : rows)
        for (int i = 0; row.plain[i] != '\0'; ++i) {
            if (row.plain[i] == c)
                return Key{row.vks[i], false, row.scans[i]};
            if (row.shifted[i] == c)
                return Key{row.vks[i], true, row.scans[i]};
        }
    switch (c) {
    case ' ':
        return Key{0x20, false, 0x39};
    case '\t':
        return Key{0x09, false, 0x0F};
    case '\r':
    case '\n':
        return Key{0x0D, false, 0x1C};
    case '\b':
        return Key{0x08, false, 0x0E};
    default:
        return std::nullopt;
    }
}

inline constexpr std::uint8_t shiftScan = 0x2A;

} // namespace vantorello::testSupport::usKeys
