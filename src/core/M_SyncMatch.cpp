#include "core/M_SyncMatch.h"

#include <QScopeGuard>
#include <optional>

#include "core/data/M_ErrorLog.h"
#include "platform/ui/DataControl.h"

bool SYNC_MatchPC(DataControl& data, qint32 key, const QString& recordSource)
{
    try {
        // The control reports a record source that does not run through its Error event; it is
        // taken here, silenced and logged as this call's failure.
        std::optional<VbError> refreshError;
        const QMetaObject::Connection trap =
            QObject::connect(&data, &DataControl::Error, [&refreshError](const VbError& error, int& response) {
                refreshError = error;
                response = vb::vbDataErrContinue;
            });
        const auto untrap = qScopeGuard([&trap] { QObject::disconnect(trap); });
        data.RecordSource = recordSource;
        data.Refresh();
        if (refreshError)
            throw *refreshError;
        const dao::RecordsetPtr records = data.Recordset();
        if (!records)
            throw VbError(vbErr::ObjectVariableNotSet);
        if (!records->BOF() && !records->EOF_()) {
            records->FindFirst(QStringLiteral("G_TZZPC = %1").arg(key));
            if (records->NoMatch())
                records->MoveFirst();
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("SYNC_MatchPC"));
        return false;
    }
}
