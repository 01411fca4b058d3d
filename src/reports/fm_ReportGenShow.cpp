#include "reports/m_reportsv2.h"

#include "core/data/M_ErrorLog.h"
#include "core/MainServices.h"
#include "reports/fm_ReportGen.h"

// The report generator opened by its entry point: the window filled with the caller's report and
// shown modally.

void Rept_Show(const QString& DBName, qint16 Type, const QString& Title, const QString& TopText, const QString& MidTxt,
               const QString& PageHdrTxt, const QString& Select_SQL, ReportRefForm* RefForm)
{
    try {
        // Parented to the main window only so that it stays above it.
        MainServices* main = XMainServices();
        fm_ReportGen form(main ? main->mainWidget() : nullptr);
        form.IRPT_Type = Type;
        form.IRPT_DBName = DBName;
        form.IRPT_Title = Title;
        form.IRPT_TopText = TopText;
        form.IRPT_MidTxt = MidTxt;
        form.IRPT_PageHdrTxt = PageHdrTxt;
        form.IRPT_Select_SQL = Select_SQL;
        form.IRPT_RefForm = RefForm;
        form.exec();
    } catch (const std::exception& error) {
        ELogTrapped(error, "Rept_Show");
    }
}
