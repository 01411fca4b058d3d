#include "core/M_XRecSet.h"

#include "core/M_ErrorLog.h"
#include "platform/dao/Recordset.h"

bool XRecSetCopy(dao::Recordset& source, dao::Recordset& target)
{
    try {
        const int count = source.Fields().Count();
        for (int index = 0; index < count; ++index) {
            const dao::RecordsetField field = source.Fields(index);
            if (field.Attributes() & dao::dbAutoIncrField)
                continue;
            target.Fields(index).setValue(field.Value());
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral(" M_XRecSet - XRecSetCopy"));
        return false;
    }
}
