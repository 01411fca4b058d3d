#include "librarywin/editor/M_CCDBPrint.h"

#include <QListWidget>

#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "library/M_CCDB.h"
#include "library/M_CCDBLists.h"
#include "librarywin/editor/F_CabCon.h"
#include "platform/dao/Recordset.h"
#include "reports/m_reportsv2.h"

// The library editor's print command: the entry it shows, as its boxes show it, through the
// library's print table into the report generator.

namespace {

const QString kPrintTable = QStringLiteral("TCCDPRTCC");
const QString kCrLf = QStringLiteral("\r\n");
constexpr qint16 kLineCategory = 2;

// The entry's general fields as the report's top text: applications, supplier, manufacturer,
// part number and notes.
QString TopText(const F_CabCon& window)
{
    return "Application: " + window.fixedText(1) + kCrLf + "Supplier: " + window.fixedText(4) + kCrLf
           + "Manufacturer:" + window.fixedText(2) + kCrLf + "Part Number: " + window.fixedText(3) + kCrLf
           + "Notes: " + window.fixedText(5);
}

// Splits a free text into the window's print list, line by line; false after a logged failure.
bool SplitLines(F_CabCon& window, const QString& text)
{
    return CCDB_ListBoxFill(*window.lst_PrintAssist, text + kCrLf);
}

}  // namespace

bool CCDB_PrintCabCon(F_CabCon& window)
{
    QString title;
    QString middle;
    try {
        // The rows of one print are written together: a print that fails leaves the table as the
        // last print left it.
        DBTransaction print(*gLibDB);
        gLibDB->Execute(gSQL_DelAll(kPrintTable));
        const dao::RecordsetPtr table = gLibDB->OpenRecordset(kPrintTable, dao::dbOpenDynaset);
        title = window.fixedText(0);
        if (!SplitLines(window, window.userText(0)))
            return false;
        for (int row = 0; row < window.lst_PrintAssist->count(); ++row)
            middle += window.lst_PrintAssist->item(row)->text() + kCrLf;
        if (!SplitLines(window, window.userText(1)))
            return false;
        for (int row = 0; row < window.lst_PrintAssist->count(); ++row)
            if (!PrintAddRec(*table, kLineCategory, qint16(row), QString(), window.lst_PrintAssist->item(row)->text()))
                return false;
        table->Close();
        print.commit();
    } catch (const std::exception& error) {
        ELogTrapped(error, "CCDB_PrintCabCon");
        return false;
    }
    Rept_Show(
        gLibDB->Name(), window.CableMode ? 2 : 1, title, TopText(window), middle, title,
        "select * from " + kPrintTable + " where CCDPRTCAT = " + QString::number(kLineCategory) + " order by CCDPRTSEQ",
        nullptr);
    return true;
}
