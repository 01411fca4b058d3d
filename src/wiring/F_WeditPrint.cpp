// The print of the wiring table: the grid's wiring rows go into the label database's print table,
// and the report generator opens on them with the label's information as title.
#include <QLabel>

#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "wiring/F_Wedit.h"
#include "wiring/M_WiringMemo.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "reports/m_reportsv2.h"

namespace {

const QString kPrintTable = QStringLiteral("TWIRPRTWIR");
const char* const kPrintFields[kWiringCols] = {"WIRPRTID", "WIRPRTDES", "WIRPRTAJ", "WIRPRTAC",
                                               "WIRPRTCP", "WIRPRTBC",  "WIRPRTBJ"};
constexpr qint16 kWiringReport = 3;

}  // namespace

// The print table holds the rows of the last print only.  Each cell prints as far as its field of
// the table holds it: a longer text (a pasted cell, a table read from elsewhere) is cut there, so
// that every table the window shows can be printed.  A row the table refuses leaves the table as
// it was and opens no report.
bool F_Wedit::PrintWiring()
{
    try {
        const dao::DatabasePtr db = Dat_Labs->Database();
        if (!db)
            return false;
        const FlexGrid& grid = *vsFArr_Wiring;
        {
            DBTransaction transaction(*db);
            db->Execute(gSQL_DelAll(kPrintTable));
            const dao::RecordsetPtr rs = db->OpenRecordset(kPrintTable, dao::dbOpenDynaset);
            for (int row = kWiringFirstRow; row < grid.Rows(); ++row) {
                rs->AddNew();
                rs->Fields("WIRPRTCAT").setValue(1);
                for (int col = 0; col < kWiringCols; ++col) {
                    dao::RecordsetField field = rs->Fields(QLatin1String(kPrintFields[col]));
                    field.setValue(grid.TextMatrix(row, col).left(field.Size()));
                }
                rs->Update();
            }
            rs->Close();
            transaction.commit();
        }
        const QString topText = cell(1, 3) + " -- " + cell(1, 4) + " -- " + cell(1, 5);
        const QString select = "Select * from " + kPrintTable + " where WIRPRTCAT = 1";
        Rept_Show(db->Name(), kWiringReport, Lbl_CLData->text(), topText, QString(), Lbl_CLData->text(), select,
                  nullptr);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " PrintWiring");
        return false;
    }
}
