#pragma once
#include <QString>

#include "core/data/M_CIDRecord.h"

// The cable ID of a version-1 database: a text holding text 1 and text 2 one after the other, a
// number, and a flag word (bits 0-2 the mode, bit 4 leading zeros used, bits 5-8 their count,
// bits 9-13 the length of text 1, bits 14-18 that of text 2).

struct W1CIDRecord {
    qint16 Mode = 0;
    QString Text1;
    qint32 Number = 0;
    QString Text2;
    qint16 LeadZeros = 0;
    bool LeadZerosUsed = false;
};

// Splits a version-1 cable ID into its parts.
W1CIDRecord W1CID_Decode(const QString& text, qint32 number, qint32 flags);
// The current cable ID of the parts, composed under the current rules (a mode of the earlier
// generation that is none now takes the default mode).
CIDRecord W1CIDCompose(const W1CIDRecord& parts);
