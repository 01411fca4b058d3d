#include "reports/m_reportsv2.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/MainServices.h"
#include "reports/fm_ReportGen.h"

QString gRptDefFile;

qint16 ReportRefForm::RefSlotIndex() const
{
    const QString database = RefDatabaseName();
    for (qint16 slot = 0; slot < qint16(gDBSlots.size()); ++slot) {
        if (!database.isEmpty() && gDBSlots[slot].Path == database)
            return slot;
    }
    return -1;
}

bool RPT_Generator_Init()
{
    gRptDefFile = SysAppFile("SorvatQZF2011_rpt15.xml");
    return true;
}

void Rept_Show(const QString& DBName, qint16 Type, const QString& Title, const QString& TopText,
               const QString& MidTxt, const QString& PageHdrTxt, const QString& Select_SQL, ReportRefForm* RefForm)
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
