/*
 * Runs `copy` and turns just two database errors, a corrupt file and an unrecognised format, into
 * an empty answer after logging them; other exceptions reach the caller.
 */
#include "core/M_DBPrepared.h"

#include "core/data/M_ErrorLog.h"
#include "platform/dao/DaoErrors.h"

std::optional<bool> DBFromPreparedUnlessDamaged(const QString& prepared, const QString& source,
                                                const std::function<std::optional<bool>()>& copy)
{
    try {
        return copy();
    } catch (const VbError& error) {
        if (error.Number != dao::err::Corrupt && error.Number != dao::err::UnrecognizedFormat)
            throw;
        ELogErrorQuiet(ETrappedRecord(error, prepared + ": " + source));
        return std::nullopt;
    }
}
