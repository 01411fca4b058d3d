/*
 * Checks a shift cipher that raises each character's code page 1252 code by its one-based position
 * and gives back an empty text as soon as one sum passes 255.
 */
#include <gtest/gtest.h>

#include "core/data/M_XCrypt.h"

namespace {

struct EncodeCase {
    QString text;
    QString scrambled;
};

TEST(XCryptEncode, MovesEachCodeUpByItsPositionInCodePage1252)
{
    const EncodeCase cases[] = {
        {"abc", "bdf"},
        {"", ""},
        {QString(QChar(0xFF)), ""},                                    // 255 + 1 passes 255
        {QString(QChar(0xFE)), QString(QChar(0xFF))},                  // 254 + 1 is still a byte
        {QString(QChar(0x20AC)), QString(QChar(0x0081))},              // the euro is 128 in the code page
        {QString("A") + QChar(0x017D), QString("B") + QChar(0x0090)},  // Z caron 142 + 2
        {QString(QChar(0x03A9)), "@"},                                 // no code: counts as "?" (63)
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(XCryptEncode(c.text), c.scrambled) << c.text.toStdString();
}

TEST(XCryptEncode, LongTextOverflowsToEmpty)
{
    // A blank is 32, so position 200 gives 232 and still fits. Position 223 would give 255, the
    // last byte value, and position 224 empties the whole result.
    EXPECT_EQ(XCryptEncode(QString(200, ' ')).size(), 200);
    EXPECT_EQ(XCryptEncode(QString(224, ' ')), "") << "32 + 224 passes 255";
}

}  // namespace
