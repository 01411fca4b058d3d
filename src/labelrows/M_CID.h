#pragma once
#include <QString>

#include "core/data/M_CIDRecord.h"

// Cable IDs: the parts a label's cable ID is composed from, the composition rule, numbering,
// and the program-wide defaults kept in the settings.

namespace dao {
class Database;
class Recordset;
}  // namespace dao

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

// Reads the parts of the label whose `keyColumn` holds `recordId`, without moving `rs`.
bool CID_GetFromPC(qint32 recordId, const QString& keyColumn, CIDRecord& record, dao::Recordset& rs);
// The Cable ID parts of the stored label `key` of table A; an empty record when there is none.
CIDRecord CID_ReadStored(dao::Database& db, qint32 key);
// Composes the Cable ID of the stored label `key` again from its parts and writes it, with no
// version raised: the caller writes the label through its rules.
void CID_ComposeStored(dao::Database& db, qint32 key);
