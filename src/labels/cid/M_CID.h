#pragma once
#include <QString>

// Cable IDs: the parts a label's cable ID is composed from, the composition rule, numbering,
// and the program-wide defaults kept in the settings.

class QLineEdit;
class QObject;

namespace dao {
class Database;
class Recordset;
}

// The parts and the composed text of one cable ID (columns LZZIM, LZZINZ, LZZIT1, LZZIT2, LZZIN
// and LZZIC of tables A and C).
struct CIDRecord {
    qint16 Mode = 0;       // 0 to 4, see CID_Make
    qint16 LeadZeros = 0;  // digits the number is padded to, 0 to 9
    QString Text1;
    QString Text2;
    qint32 Number = 0;
    QString CableID;       // at most 30 characters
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
// Each database slot's template for its next label.
extern CIDRecord gSlotCID[5];

// Reads gCIDDefault from the settings; a missing, empty or out-of-range value gives the default.
bool CID_Init();
// Writes gCIDDefault to the settings.
bool CID_Init_De();

// Puts the default mode into a mode outside 0 to 4 and the default leading zeros into negative
// leading zeros.
void CID_ApplyDefaults(CIDRecord& record);
// Composes record.CableID from the other parts.
bool CID_Make(CIDRecord& record);
// Steps the number by one and composes again; false (number unchanged) when it cannot.
bool CID_Next(CIDRecord& record);
// The highest LZZIN of `table`; false and -1 when the table has none.
bool CID_NextRS(dao::Database& db, const QString& table, qint32& highest);

// A number box that does not hold a number is set to 0, with a status prompt and a beep.
void CID_TextNumCheck(QLineEdit* box);
// The same check on the value of a control's user property (a grid's current cell editor).
void CID_NumCheck(QObject* control);

// Reads the parts of the label whose `keyColumn` holds `recordId`, without moving `rs`.
bool CID_GetFromPC(qint32 recordId, const QString& keyColumn, CIDRecord& record, dao::Recordset& rs);
