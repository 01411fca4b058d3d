/*
 * Prints cable and connector entries from the library editor and checks the texts handed to the
 * report generator and the rows left in the print table TCCDPRTCC. Each test stores its entries
 * before it opens the editor window, prints through one helper and compares the captured inputs
 * and the table's rows with exact texts. The print call does not return while the generator's
 * modal dialog is up, so a timer running in that dialog's event loop has to read and close it.
 */
#include <QTimer>
#include <optional>

#include "core/data/M_ErrorLog.h"
#include "librarywin/editor/LibraryEditorFixture.h"
#include "librarywin/editor/M_CCDBPrint.h"
#include "reports/ReportBuild.h"
#include "reports/engine/ReportData.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"

namespace {

// What the report generator was handed.
struct ReportInputs {
    qint16 kind = -1;
    QString database, title, top, middle, pageHeader, select;
};

}  // namespace

class LibraryPrintTest : public LibraryEditorTest {
protected:
    void SetUp() override
    {
        LibraryEditorTest::SetUp();
        ASSERT_TRUE(RPT_Generator_Init());
    }

    // Prints the editor's entry; the report generator, when it shows, is read and closed.
    bool print(F_CabCon& window, std::optional<ReportInputs>& shown)
    {
        // Drops what an earlier print captured, so an empty value after this call means no
        // generator showed this time.
        shown.reset();
        QTimer watch;
        // The lambda holds `shown` by reference; the connection ends with `watch` when this method
        // returns, so it cannot fire later.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* report = qobject_cast<fm_ReportGen*>(QApplication::activeModalWidget());
            // A tick that comes before the dialog is visible does nothing, and the next one tries
            // again 10 ms later.
            if (!report || !report->isVisible())
                return;
            shown =
                ReportInputs{report->IRPT_Type,   report->IRPT_DBName,     report->IRPT_Title,     report->IRPT_TopText,
                             report->IRPT_MidTxt, report->IRPT_PageHdrTxt, report->IRPT_Select_SQL};
            report->reject();
        });
        watch.start(10);
        return CCDB_PrintCabCon(window);
    }

    static QStringList printRows()
    {
        QStringList rows;
        auto table = gLibDB->OpenRecordset(
            "SELECT CCDPRTCAT, CCDPRTSEQ, CCDPRTPRO, CCDPRTDAT FROM TCCDPRTCC ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        // The row "2|1||Pin 2" has CCDPRTCAT 2, CCDPRTSEQ 1, an empty CCDPRTPRO and "Pin 2" in
        // CCDPRTDAT. Both texts go into one arg call, so a percent mark in the first is not taken
        // for a placeholder.
        for (; !table->EOF_(); table->MoveNext())
            rows << QString("%1|%2|%3|%4")
                        .arg(table->Fields(0).Value().toInt())
                        .arg(table->Fields(1).Value().toInt())
                        .arg(table->Fields(2).Value().toString(), table->Fields(3).Value().toString());
        return rows;
    }
};

TEST_F(LibraryPrintTest, EntryIsPrintedWithItsLinesAsTableRowsAndTheReportKindOfItsLibrary)
{
    gLibDB->Execute(
        "INSERT INTO TCCDAB (CCDUD, CCDD, CCDA, CCDM, CCDP, CCDS, CCDN, CCDT, CCDCU) VALUES "
        "(-1, 'Coax', 'Video', 'Maker', 'RG6', 'Shop', '', 'Impedance: 75\r\nLoss: 4', '')");
    gLibDB->Execute(
        "INSERT INTO TCCDON (CCDUD, CCDD, CCDT, CCDCU) VALUES (0, 'DIN', 'Sex: Male', 'Pin 1\r\nPin 2\r\nPin 3\r\n')");

    F_CabCon* cables = openCables();
    ASSERT_NE(cables, nullptr);
    std::optional<ReportInputs> shown;
    ASSERT_TRUE(print(*cables, shown));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->kind, 2);
    EXPECT_EQ(shown->database, gLibDB->Name());
    EXPECT_EQ(shown->title, "Coax");
    EXPECT_EQ(shown->pageHeader, "Coax");
    EXPECT_EQ(shown->top, "Application: Video\r\nSupplier: Shop\r\nManufacturer:Maker\r\nPart Number: RG6\r\nNotes: ");
    // The stored text has no final line break; the printed one gains it.
    EXPECT_EQ(shown->middle, "Impedance: 75\r\nLoss: 4\r\n");
    EXPECT_EQ(shown->select, "select * from TCCDPRTCC where CCDPRTCAT = 2 order by CCDPRTSEQ");
    EXPECT_EQ(printRows(), QStringList{"2|0||"});  // an empty conductor text prints one empty line
    // The report reads its rows from the open library.
    EXPECT_EQ(ReportWalkRecords(shown->database, shown->select)->RowCount(), 1);

    F_CabCon* connectors = openConnectors();
    ASSERT_NE(connectors, nullptr);
    ASSERT_TRUE(print(*connectors, shown));
    ASSERT_TRUE(shown);
    // The report kind changes to 1 for a connector, while its rows below keep CCDPRTCAT 2.
    EXPECT_EQ(shown->kind, 1);
    EXPECT_EQ(shown->middle, "Sex: Male\r\n");
    // Only the latest print's rows stay; the line break ending the last pin adds an empty line.
    EXPECT_EQ(printRows(), QStringList({"2|0||Pin 1", "2|1||Pin 2", "2|2||Pin 3", "2|3||"}));
    EXPECT_EQ(stored("SELECT CCDCU FROM TCCDON").toString(), "Pin 1\r\nPin 2\r\nPin 3\r\n");
}

TEST_F(LibraryPrintTest, LineTooLongForThePrintTableFailsWithoutAReportAndKeepsTheLastPrint)
{
    gLibDB->Execute("INSERT INTO TCCDAB (CCDUD, CCDD, CCDCU) VALUES (-1, 'Short', 'Core')");
    // "Core" fits and the 256 characters after it do not, so the print fails on its second line.
    gLibDB->Execute("INSERT INTO TCCDAB (CCDUD, CCDD, CCDCU) VALUES (-1, 'Wide', ?)", {"Core\r\n" + QString(256, 'x')});
    F_CabCon* window = openCables();
    ASSERT_NE(window, nullptr);
    std::optional<ReportInputs> shown;
    ASSERT_TRUE(print(*window, shown));
    const QStringList lastPrint = printRows();

    clickRow(*window->lst_CabCon, 1);
    // Makes sure the failing print below is of the wide entry.
    ASSERT_EQ(nameBox(*window)->text(), "Wide");
    EXPECT_FALSE(print(*window, shown));
    EXPECT_FALSE(shown);
    EXPECT_EQ(gErrRec.Source, "PrintAddRec");
    EXPECT_EQ(printRows(), lastPrint);
}
