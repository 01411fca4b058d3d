/*
 * Checks the table-driven CRC-16 in two ways: against the published check value, and against a
 * slow bit-by-bit calculation on lines that carry their checksum after a separator. The fixture
 * runs CRC_Init first and clears gErrRec, through which the tests tell a plain mismatch from a
 * reported error.
 */
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/m_crc.h"
#include "platform/vb/Cp1252.h"

namespace {

struct CheckedLineCase {
    const char* line;
    const char* expected;
    bool result;
    const char* checkedPart;
    const char* tail;
};

// Bit-by-bit CRC-16/ARC, independent of the table.
quint16 referenceCrc(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

class CrcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gShowPopups = false;
        gLogOn = false;
        gErrRec = {};
        ASSERT_TRUE(CRC_Init());
    }
};

TEST_F(CrcTest, CheckValueOfTheStandard)
{
    // The remainder travels between calls as two separate bytes, both starting at 0; 187 * 256 +
    // 61 = 47933, which is 0xBB3D.
    qint32 high = 0;
    qint32 low = 0;
    for (const char ch : QByteArray("123456789"))
        ASSERT_TRUE(CalcCRCByte(quint8(ch), high, low));
    EXPECT_EQ(high * 256 + low, 0xBB3D);
}

TEST_F(CrcTest, ByteOutsideASingleByteIsReported)
{
    qint32 high = 0;
    qint32 low = 0;
    EXPECT_FALSE(CalcCRCByte(256, high, low));
    EXPECT_EQ(gErrRec.Source, "CalcCRCByte");
}

// The checked part runs up to and including the last separator, and the rest is the tail. The
// result depends on the expected argument, compared as a number: " 013207 " matches, and "abc|"
// passes with an empty tail.
TEST_F(CrcTest, CheckedLines)
{
    const CheckedLineCase cases[] = {
        {"abc|13207", "13207", true, "abc|", "13207"},
        {"abc|13207", "13208", false, "abc|", "13207"},
        {"abc|13207", " 013207 ", true, "abc|", "13207"},
        {"abc|13207", "", false, "abc|", "13207"},
        {"a|b|c|x", "0", false, "a|b|c|", "x"},
        {"abc|", "13207", true, "abc|", ""},
        {"caf\u00e9 \u20ac|1", "0", false, "caf\u00e9 \u20ac|", "1"},
    };
    for (const CheckedLineCase& c : cases) {
        QString computed;
        QString tail;
        EXPECT_EQ(Create_CRCFile(QString::fromUtf8(c.line), c.expected, "|", computed, tail), c.result) << c.line;
        EXPECT_EQ(computed, QString::number(referenceCrc(Cp1252Encode(QString::fromUtf8(c.checkedPart))))) << c.line;
        EXPECT_EQ(tail, c.tail) << c.line;
    }
    // Neither a mismatch nor an empty expected value counts as an error.
    EXPECT_EQ(gErrRec.Number, 0);
}

TEST_F(CrcTest, LinesThatCannotBeChecked)
{
    QString computed = "kept";
    QString tail = "old";
    // 47933 is the right checksum for these digits, yet without a separator the call fails,
    // leaving computed alone and emptying tail.
    EXPECT_FALSE(Create_CRCFile("123456789", "47933", "|", computed, tail));
    EXPECT_EQ(computed, "kept");
    EXPECT_EQ(tail, "");
    EXPECT_FALSE(Create_CRCFile("", "0", "|", computed, tail));
    EXPECT_EQ(gErrRec.Number, 0) << "a missing separator is not reported";

    EXPECT_FALSE(Create_CRCFile("\u03a9|1", "1", "|", computed, tail));
    EXPECT_EQ(gErrRec.Source, "CalcCRCByte") << "a character outside the code page";

    // Too large for a 32-bit number, so converting the expected value overflows.
    EXPECT_FALSE(Create_CRCFile("abc|13207", "99999999999", "|", computed, tail));
    EXPECT_EQ(gErrRec.Source, "Create_CRCFile");
    EXPECT_EQ(gErrRec.Number, 6);
}

}  // namespace
