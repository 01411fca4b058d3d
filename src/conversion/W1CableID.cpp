/*
 * Decoding unpacks the flag word and cuts the joined text by the lengths in it; composing hands
 * those parts to CID_Make.
 */
#include "conversion/W1CableID.h"

#include "labelrows/M_CID.h"

namespace {

// Unsigned, so a negative word shifts in zeros.
qint16 Bits(qint32 word, int first, int count) { return qint16((quint32(word) >> first) & ((1u << count) - 1)); }

}  // namespace

W1CIDRecord W1CID_Decode(const QString& text, qint32 number, qint32 flags)
{
    W1CIDRecord parts;
    parts.Mode = Bits(flags, 0, 3);
    parts.Number = number;
    parts.LeadZeros = Bits(flags, 5, 4);
    parts.LeadZerosUsed = Bits(flags, 4, 1) != 0;
    const int length1 = Bits(flags, 9, 5);
    const int length2 = Bits(flags, 14, 5);
    parts.Text1 = text.left(length1);
    // Starts where text 1 really ended: "ABCDE" with lengths 3 and 2 gives "ABC" and "DE".
    parts.Text2 = text.mid(parts.Text1.size(), length2);
    return parts;
}

CIDRecord W1CIDCompose(const W1CIDRecord& parts)
{
    CIDRecord record;
    record.Mode = parts.Mode;
    record.LeadZeros = parts.LeadZerosUsed ? parts.LeadZeros : 0;
    record.Text1 = parts.Text1;
    record.Text2 = parts.Text2;
    record.Number = parts.Number;
    CID_Make(record);
    return record;
}
