/*
 * Checks the mapping between Windows-1252 bytes and Unicode characters in both directions, and
 * what becomes of a character that has no byte.
 */
#include <gtest/gtest.h>

#include "platform/vb/Cp1252.h"

namespace {

struct Cp1252Case {
    int code;
    char16_t ch;
};

}  // namespace

TEST(Cp1252, EveryByteRoundTrips)
{
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(Cp1252Code(Cp1252ToChar(quint8(code))), code) << code;
}

TEST(Cp1252, HighControlsAreTheWindowsCharacters)
{
    const Cp1252Case cases[] = {
        {128, 0x20AC}, {130, 0x201A}, {138, 0x0160}, {145, 0x2018}, {150, 0x2013},
        {153, 0x2122}, {159, 0x0178}, {160, 0x00A0}, {233, 0x00E9}, {255, 0x00FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToChar(quint8(c.code)).unicode(), c.ch) << c.code;
        EXPECT_EQ(Cp1252Code(QChar(c.ch)), c.code) << c.code;
    }
    EXPECT_EQ(Cp1252Code(QChar(0x4E2D)), -1);
    // The expected literal is split because a hex escape takes in every hex digit that follows,
    // and the "b" would become part of \x80. The character without a code is written as "?".
    EXPECT_EQ(Cp1252Encode(QString::fromUtf16(u"a\u20ACb\u4E2D")), QByteArray("a\x80"
                                                                              "b?"));
}
