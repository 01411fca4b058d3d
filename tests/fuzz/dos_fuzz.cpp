// DOS label files as their conversion reads them: every record into a label.
#include "conversion/DosLabelFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    // The conversion reports a record it cannot take (a number out of range) and ends.
    try {
        for (const QByteArray& record : DosLabelRecords(FuzzBytes(data, size)))
            DosLabelRead(record);
    } catch (const std::exception&) {
    }
    return 0;
}
