// Distribution-format files as their import reads them: the lines, the header and each label
// line decoded into a label row.
#include "fuzz/FuzzSupport.h"
#include "import/M_ImportCLDF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    const QStringList lines = CLDFLines(FuzzBytes(data, size));
    if (lines.isEmpty())
        return 0;
    CLDFHeader(lines.first());
    // The import window reports a line it cannot take (a number out of range) and ends the load.
    try {
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const std::optional<QStringList> fields = CLDFDecodeLine(lines[index]);
            if (!fields)
                break;
            CLDFLabel(*fields);
        }
    } catch (const std::exception&) {
    }
    return 0;
}
