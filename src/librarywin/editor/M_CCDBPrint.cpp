/*
 * Writes one print line as a row of the open table, turning a failure into a logged false.
 */
#include "librarywin/editor/M_CCDBPrint.h"

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Recordset.h"

bool PrintAddRec(dao::Recordset& table, qint16 category, qint16 sequence, const QString& user, const QString& line)
{
    try {
        table.AddNew();
        table.Fields("CCDPRTCAT").setValue(category);
        table.Fields("CCDPRTSEQ").setValue(sequence);
        table.Fields("CCDPRTDAT").setValue(line);
        table.Fields("CCDPRTPRO").setValue(user);
        table.Update();
        return true;
    } catch (const std::exception& error) {
        // Drops the row begun by AddNew, so the table isn't left with a half-filled one pending.
        table.CancelUpdate();
        ELogTrapped(error, "PrintAddRec");
        return false;
    }
}
