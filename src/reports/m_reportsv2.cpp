/*
 * Matches a label view's database to its slot and sets the report definition path at start-up.
 */
#include "reports/m_reportsv2.h"

#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"

QString gRptDefFile;

qint16 ReportRefForm::RefSlotIndex() const
{
    const QString database = RefDatabaseName();
    for (qint16 slot = 0; slot < qint16(gDBSlots.size()); ++slot) {
        // An empty name would otherwise match the first slot whose Path is empty.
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
