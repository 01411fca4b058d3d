// Report template files as the report generator loads them into a fresh report.
#include "core/data/M_System.h"
#include "fuzz/FuzzSupport.h"
#include "reports/ReportTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    static const ReportModel fresh = [] {
        ReportModel model;
        model.Reset(SysAppFile(QStringLiteral("SorvatQZF2011_rpt15.xml")));
        return model;
    }();
    ReportModel model = fresh;
    ReportLoad(model, FuzzWriteInput(data, size, "template._rl"));
    return 0;
}
