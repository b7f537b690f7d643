#include <gtest/gtest.h>

#include "core/textcodec.h"

using namespace vantorello;

TEST(TextCodec, Windows1252BothWays) {
    EXPECT_EQ(cp1252fromunicode(U'a'), 'a');
    EXPECT_EQ(cp1252fromunicode(U'é'), 0xE9);
    EXPECT_EQ(cp1252fromunicode(U'€'), 0x80);
    EXPECT_EQ(cp1252fromunicode(U'ż'), -1);
    EXPECT_EQ(cp1252fromunicode(U'日'), -1);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(cp1252fromunicode(unicodefromcp1252(static_cast<std::uint8_t>(b))), b);
}

TEST(TextCodec, Utf8) {
    const std::string text = "café €5 żółw 日本 🙂";
    EXPECT_TRUE(validutf8(text));
    EXPECT_EQ(encodeutf8(decodeutf8(text)), text);
    EXPECT_EQ(decodeutf8("é").size(), 1u);
    EXPECT_FALSE(validutf8("caf\xE9"));
    EXPECT_FALSE(validutf8("\xC0\x80"));       // overlong
    EXPECT_FALSE(validutf8("\xED\xA0\x80"));   // surrogate
    EXPECT_EQ(decodeutf8("caf\xE9"), U"café"); // a stray byte reads as Windows-1252
}

TEST(TextCodec, WholeTexts) {
    std::string bytes;
    EXPECT_TRUE(tocp1252("café €", bytes));
    EXPECT_EQ(bytes, "caf\xE9 \x80");
    EXPECT_EQ(fromcp1252(bytes), "café €");
    EXPECT_FALSE(tocp1252("日本", bytes));
}
