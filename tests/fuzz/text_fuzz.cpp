// Delimited and fixed-width text as the import reads it: the comma-separated reader, and the
// pre-processor's lines, preview, split and comma-separated output.  The input's first byte
// chooses the delimiter, its second the field width.
#include "fuzz/FuzzSupport.h"
#include "import/M_DelimImport.h"
#include "platform/sheets/SheetTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    try {
        SheetReadCommaText(FuzzWriteInput(data, size, "source.csv"));
    } catch (const std::exception&) {
    }
    QString text;
    try {
        text = SheetDecodeText(FuzzBytes(data, size));
    } catch (const std::exception&) {
        return 0;  // no text: the import refuses the file before its setup
    }
    const QStringList lines = DelimFileLines(text);
    DelimPreviewOf(lines);
    const QString delim = DelimCharOf(size > 0 ? data[0] : kDelimDefaultChar);
    const int width = 1 + (size > 1 ? data[1] % kDelimWidthCount : kDelimDefaultWidth);
    for (const qint32 mode : {kDelimModeDelimited, kDelimModeFixedWidth})
        DelimCsvText(DelimSplit(lines, mode, delim, width));
    return 0;
}
