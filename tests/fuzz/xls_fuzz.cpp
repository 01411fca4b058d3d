// Excel workbooks as the import reads them, through the workbook reader's process.
#include "fuzz/FuzzSupport.h"
#include "platform/sheets/SheetTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    try {
        SheetReadWorkbook(FuzzWriteInput(data, size, "book.xls"));
    } catch (const std::exception&) {
    }
    return 0;
}
