// DOS label files as their conversion reads them: every record into a label.
#include "conversion/DosLabelFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    for (const QByteArray& record : DosLabelRecords(FuzzBytes(data, size)))
        DosLabelRead(record);
    return 0;
}
