/*
 * Has the separate reader process parse the workbook and rebuilds the tables from its output; a
 * reader that won't start and a file it can't read both raise 3274, with different texts.
 */
#include <QFileInfo>

#include "platform/readers/ReaderProcess.h"
#include "platform/sheets/SheetTable.h"
#include "platform/sheets/SheetWorkbookStream.h"
#include "platform/vb/VbError.h"

std::vector<SheetTable> SheetReadWorkbook(const QString& path)
{
    const ReaderRun run = ReaderRunOn(kSheetReaderName, path);
    if (!run.StartError.isEmpty())
        throw VbError(3274, QStringLiteral("The workbook reader cannot be started: %1").arg(run.StartError));
    std::vector<SheetTable> tables;
    // Done is tested first, so output cut short by a crash or a kill isn't parsed.
    if (!run.Done || !SheetTablesRead(run.Output, tables))
        throw VbError(
            3274, QStringLiteral("External table is not in the expected format: %1").arg(QFileInfo(path).fileName()));
    return tables;
}
