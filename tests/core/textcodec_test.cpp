/*
 * Checks the conversions between code points, UTF-8 and Windows-1252 for single characters and
 * whole texts, with failure reported as -1 or false.
 */
#include <gtest/gtest.h>

#include "core/textcodec.h"

using namespace vantorello;

TEST(TextCodec, Windows1252BothWays) {
    EXPECT_EQ(cp1252FromUnicode(U'a'), 'a');
    EXPECT_EQ(cp1252FromUnicode(U'é'), 0xE9);
    EXPECT_EQ(cp1252FromUnicode(U'€'), 0x80);
    EXPECT_EQ(cp1252FromUnicode(U'ż'), -1);
    EXPECT_EQ(cp1252FromUnicode(U'日'), -1);
    // Each of the 256 byte values must map to a code point that leads back to the same byte.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(cp1252FromUnicode(unicodeFromCp1252(static_cast<std::uint8_t>(b))), b);
}

TEST(TextCodec, Utf8) {
    const std::string text = "café €5 żółw 日本 🙂";
    EXPECT_TRUE(validUtf8(text));
    EXPECT_EQ(encodeUtf8(decodeUtf8(text)), text);
    EXPECT_EQ(decodeUtf8("é").size(), 1u);
    // E9 opens a three-byte sequence here, but the text ends.
    EXPECT_FALSE(validUtf8("caf\xE9"));
    EXPECT_FALSE(validUtf8("\xC0\x80"));       // overlong
    EXPECT_FALSE(validUtf8("\xED\xA0\x80"));   // surrogate
    EXPECT_EQ(decodeUtf8("caf\xE9"), U"café"); // a stray byte reads as Windows-1252
}

TEST(TextCodec, WholeTexts) {
    std::string bytes;
    EXPECT_TRUE(toCp1252("café €", bytes));
    EXPECT_EQ(bytes, "caf\xE9 \x80");
    EXPECT_EQ(fromCp1252(bytes), "café €");
    EXPECT_FALSE(toCp1252("日本", bytes));
}
