/*
 * Computes a CRC byte by byte from a table and tests a line against the value expected for it.
 * Create_CRCFile starts high and low at 0 and feeds each character's code through CalcCRCByte,
 * which changes both in place, so the order of the characters counts. The first character refused
 * ends the check.
 */
#include "core/m_crc.h"

#include <array>

#include "core/data/M_ErrorLog.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbConvert.h"

namespace {

// Entry i is the CRC-16/ARC of the single byte i.
constexpr std::array<qint32, 256> kCrcTable = [] {
    std::array<qint32, 256> table{};
    for (qint32 i = 0; i < 256; ++i) {
        qint32 crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = crc;
    }
    return table;
}();
static_assert(kCrcTable[1] == 0xC0C1 && kCrcTable[128] == 0xA001 && kCrcTable[255] == 0x4040);

}  // namespace

// The table is built when the program is compiled, so it is ready before anything runs.
bool CRC_Init() { return true; }

bool CalcCRCByte(qint32 byteValue, qint32& high, qint32& low)
{
    // A first byte of 128 on a zero register picks entry 0xA001, leaving high at 0xA0 and low at
    // 0x01.
    const qint32 index = (low & 0xFF) ^ byteValue;
    if (index < 0 || index > 255) {
        ELogTrapped(VbError(vbErr::SubscriptOutOfRange), "CalcCRCByte");
        return false;
    }
    low = (kCrcTable[index] & 0xFF) ^ high;
    high = (kCrcTable[index] >> 8) & 0xFF;
    return true;
}

bool Create_CRCFile(const QString& line, const QString& expected, const QString& separator, QString& computed,
                    QString& tail)
{
    tail.clear();
    const qsizetype last = separator.isEmpty() ? -1 : line.lastIndexOf(separator);
    if (line.isEmpty() || last < 0)
        return false;
    // For "A,B,12" and a comma, four characters are checked and the tail is "12".
    const qsizetype checkedLength = last + separator.size();
    tail = line.mid(checkedLength);

    qint32 high = 0;
    qint32 low = 0;
    for (qsizetype i = 0; i < checkedLength; ++i) {
        if (!CalcCRCByte(Cp1252Code(line[i]), high, low))
            return false;
    }
    const qint32 crc = high * 256 + low;
    // Set before the comparison, so the caller gets it on a mismatch too; the earlier returns
    // leave it as it was.
    computed = QString::number(crc);
    try {
        return IsNumeric(expected) && CLng(expected) == crc;
    } catch (const std::exception& error) {
        ELogTrapped(error, "Create_CRCFile");
        return false;
    }
}
