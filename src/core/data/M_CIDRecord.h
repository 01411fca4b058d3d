#pragma once
#include <QString>

#include "core/data/M_SlotInfo.h"

// The cable-ID values every layer reads: a label's ID parts, the program-wide defaults and each
// slot's template for its next label.  The cable-ID procedures live with the labels.

// The parts and the composed text of one cable ID (columns LZZIM, LZZINZ, LZZIT1, LZZIT2, LZZIN
// and LZZIC of tables A and C).
struct CIDRecord {
    qint16 Mode = 0;       // 0 to 4, see CID_Make
    qint16 LeadZeros = 0;  // digits the number is padded to, 0 to 9
    QString Text1;
    QString Text2;
    qint32 Number = 0;
    QString CableID;  // at most 30 characters
    bool operator==(const CIDRecord&) const = default;
};

// The program-wide defaults: settings cid_dm, cid_dnz, cid_dt1, cid_dn and cid_dt2.
struct CIDDefaults {
    qint16 Mode = 1;
    qint16 LeadZeros = 6;
    QString Text1 = QStringLiteral("Cable ID - ");
    qint32 Number = 0;
    QString Text2 = QStringLiteral(" ");
};

inline constexpr int CIDMaxLength = 30;

extern CIDDefaults gCIDDefault;
