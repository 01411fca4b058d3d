/*
 * Drives the wiring window through library picks and fills, copy and paste, printing and
 * re-activation, and checks the grid, the label's record and the print table. A handler for each
 * modal dialog is armed before the step that opens it, because that step returns only once the
 * dialog has closed. LZZWI stores the table as text, with a tab between cells and a carriage
 * return after each row; rows() shows the same cells joined by bars. Edits are saved by a move to
 * the next label or by Ctrl+S before the record is read back.
 */
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "core/ChildCommands.h"
#include "WiringFixture.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_Sync.h"
#include "library/FM_Browse.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"
#include "support/ModalAnswer.h"

namespace {

// One column fill: the command, the column whose editor is open when it runs, and the rows
// expected afterwards.
struct WiringLibraryCase {
    const char* name;
    Command command;
    int col;
    QStringList shown;
};

// Picks `item` in the next pick list with its Ok button, keeping the list's items in `listed`.
void answerPickList(const QString& item, QStringList* listed)
{
    // `item` is copied because the handler runs after this function has returned; `listed` is a
    // pointer and must outlive the dialog.
    WhenModal<FM_Browse>([item, listed](FM_Browse& window) {
        auto* list = window.findChild<QListWidget*>("Lst_Browse");
        for (int row = 0; row < list->count(); ++row)
            *listed << list->item(row)->text();
        // The index equals the list row only if `listed` was empty at the start, so each pick
        // needs a fresh list.
        list->setCurrentRow(int(listed->indexOf(item)));
        QTest::mouseClick(window.findChild<QPushButton*>("Cmd_Action(0)"), Qt::LeftButton);
    });
}

// What the report generator was opened with.
struct ReportSeen {
    bool shown = false;
    // Stays -1 until a report window has been seen.
    qint16 type = -1;
    QString database, title, topText, midText, pageHeader;
};

// Copies the report window's settings and then rejects it, which lets the command that opened it
// return.
void answerReport(ReportSeen* seen)
{
    WhenModal<fm_ReportGen>([seen](fm_ReportGen& window) {
        *seen = {true,
                 window.IRPT_Type,
                 window.IRPT_DBName,
                 window.IRPT_Title,
                 window.IRPT_TopText,
                 window.IRPT_MidTxt,
                 window.IRPT_PageHdrTxt};
        window.reject();
    });
}

class WiringLibraryTest : public WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        ASSERT_TRUE(gLibReady);
        // Three separators in one text: CR LF, a tab and a lone CR. The fill must split it into
        // Red, Black and Shield.
        addCable("Mic's 2", "Red\r\nBlack\tShield\r");
        QString many;
        // 250 numbered lines overrun the table's 200 rows, and the numbers show which ones were
        // kept.
        for (int line = 1; line <= 250; ++line)
            many += QString::number(line) + '\r';
        addCable("Multi", many);
    }
    static void addCable(const QString& name, const QString& conductors)
    {
        // Name and conductors go in as parameters, so the apostrophe and the control characters
        // need no quoting.
        gLibDB->Execute("INSERT INTO TCCDAB (CCDDT, CCDUD, CCDD, CCDCU) VALUES (#2019-03-04 05:06:07#, -1, ?, ?)",
                        QVariantList{name, conductors}, dao::dbFailOnError);
    }
    QString prompt() const { return main->findChild<QLabel*>("Lbl_Prompt")->text(); }
    void clickPicker(F_Wedit& window, int row, int col)
    {
        // Selecting the cell brings up the picker button. A failed ASSERT leaves only this helper,
        // and the calling test runs on.
        grid(window).Select(row, col);
        ASSERT_TRUE(window.Cmd_Opts->isVisible());
        QTest::mouseClick(window.Cmd_Opts, Qt::LeftButton);
    }
};

// The cable picked for the label names the library entry whose conductors fill the table; an
// apostrophe in the name does the query no harm.
TEST_F(WiringLibraryTest, ThePickedCableFillsItsColumnFromTheLibrary)
{
    // Three tabs put 'p' in column 3 and the next puts 'old' in column 4. The fill must replace
    // 'old' and leave 'k' and 'p' alone.
    sql("UPDATE A SET LZZWI = 'k' & Chr(9) & Chr(9) & Chr(9) & 'p' & Chr(9) & 'old' & Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    QStringList cables;
    answerPickList("Mic's 2", &cables);
    clickPicker(*window, 1, 4);
    EXPECT_TRUE(cables.contains("Multi"));
    EXPECT_EQ(grid(*window).TextMatrix(1, 4), "Mic's 2");
    EXPECT_TRUE(window->editState().DataChanged);

    // Red overwrites the existing row; Black and Shield need rows of their own, blank in the other
    // columns.
    columns(*window, Command::InsertCableData);
    EXPECT_EQ(rows(*window), QStringList({"k|||p|Red||", "||||Black||", "||||Shield||"}));

    // On a wiring row the same picker offers the conductors of the cable named in row 1, not the
    // cables.
    QStringList conductors;
    answerPickList("Shield", &conductors);
    clickPicker(*window, 2, 4);
    EXPECT_EQ(conductors, QStringList({"Red", "Black", "Shield"}));
    EXPECT_EQ(grid(*window).TextMatrix(2, 4), "Shield");

    moveNext(*window);
    EXPECT_EQ(value("LZZCT", 1).toString(), "Mic's 2");
}

// Enter in a library pick list takes its current entry, as its Ok button does: the cable, then
// one of its conductors.
TEST_F(WiringLibraryTest, EnterInAPickListTakesItsCurrentEntry)
{
    F_Wedit* window = openWindow();
    allowEditing(*window);
    // The order matters: the conductors offered in row 2 belong to the cable picked in row 1.
    const struct {
        int row;
        const char* item;
    } picks[] = {{1, "Mic's 2"}, {2, "Black"}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.item);
        bool shown = false;
        WhenModal<FM_Browse>([&](FM_Browse& picker) {
            shown = true;
            auto* list = picker.findChild<QListWidget*>("Lst_Browse");
            const QList<QListWidgetItem*> found = list->findItems(pick.item, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            list->setFocus();
            list->setCurrentItem(found.first());
            QTest::keyClick(list, Qt::Key_Return);
            // If Enter failed to close the list, this ends the modal loop, so the test fails on
            // the cell check instead of hanging.
            if (picker.isVisible())
                picker.reject();
        });
        clickPicker(*window, pick.row, 4);
        ASSERT_TRUE(shown);
        EXPECT_EQ(grid(*window).TextMatrix(pick.row, 4), pick.item);
    }
}

TEST_F(WiringLibraryTest, ColumnFillsStopAtTwoHundredRowsAndTellWhenTheLibraryHasNothing)
{
    // 'Nowhere' has no library entry, so its fill must leave the single blank row and the
    // unchanged state as they were; 'Multi' has more lines than fit.
    sql("UPDATE A SET LZZCT = 'Multi', LZZAC = 'Nowhere' WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    columns(*window, Command::InsertAConnectorData);
    EXPECT_EQ(prompt(), "No Data Found");
    EXPECT_EQ(rows(*window), QStringList({"||||||"}));
    EXPECT_FALSE(window->editState().DataChanged);

    columns(*window, Command::InsertCableData);
    const QStringList shown = rows(*window);
    ASSERT_EQ(shown.size(), kWiringMaxRows);
    EXPECT_EQ(shown.back(), "||||200||");
}

// A column filled from the library while the cell editor is open keeps what it filled in when
// the editor closes, and the library's empty lines give no rows.
TEST_F(WiringLibraryTest, AColumnFilledOverAnOpenEditorKeepsTheLibraryLines)
{
    // Blank lines lead, separate and end the text, yet only Red and Black may become rows.
    addCable("Mic 3", "\r\nRed\r\n\r\nBlack\r\n");
    sql("UPDATE A SET LZZCT = 'Mic 3' WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    // Both cases run on one window, so the second still expects the conductors of the first, and
    // numbers just those two rows.
    const WiringLibraryCase cases[] = {
        {"Insert Cable Data", Command::InsertCableData, 4, {"||||Red||", "||||Black||"}},
        {"Insert Default Wiring ID", Command::InsertDefaultWiringId, 0, {"1||||Red||", "2||||Black||"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        clickCell(*window, 2, test.col);
        clickCell(*window, 2, test.col);
        ASSERT_TRUE(window->Txt_UsrData->isVisible());
        // Left uncommitted in the open editor. Written back on closing, it would replace the value
        // just filled into row 2.
        QTest::keyClicks(window->Txt_UsrData, "oldz");
        columns(*window, test.command);
        EXPECT_FALSE(window->Txt_UsrData->isVisible());
        // Moving to another cell gives a late write from the editor its chance to happen before
        // the rows are compared.
        clickCell(*window, 3, 1);
        EXPECT_EQ(rows(*window), test.shown);
    }
    moveNext(*window);
    // Seven cells make six tabs a row, so the empty cells at the end are stored too.
    EXPECT_EQ(value("LZZWI", 1).toString(), "1\t\t\t\tRed\t\t\r2\t\t\t\tBlack\t\t\r");
}

TEST_F(WiringTest, PrintCopiesTheGridIntoThePrintTableAndOpensTheWiringReport)
{
    ASSERT_TRUE(RPT_Generator_Init());
    // The second row has six tabs between '2' and 'b', which puts 'b' in the last of the seven
    // columns.
    sql("UPDATE A SET LZZAC = 'XA', LZZCT = 'CAB', LZZIC = 'C-9', "
        "LZZWI = '1' & Chr(9) & 'one' & Chr(13) & '2' & Chr(9) & Chr(9) & Chr(9) & Chr(9) & Chr(9) & Chr(9) & 'b' & "
        "Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    ReportSeen seen;
    answerReport(&seen);
    TriggerCommand(*window, Command::PrintReport);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.type, 3);
    EXPECT_EQ(seen.database, file);
    EXPECT_EQ(seen.title, "A: ''    -    Cable ID: C-9    -    B: ''");
    EXPECT_EQ(seen.pageHeader, seen.title);
    EXPECT_EQ(seen.topText, "XA -- CAB -- ");
    EXPECT_EQ(seen.midText, "");
    // Opens a new snapshot on each call, so it sees the latest print. Each record reads as the
    // category and then the seven cells: "1|2||||||b" is category 1, ID 2, five blanks and b.
    const auto printed = [&] {
        QStringList records;
        auto rs = db->OpenRecordset("SELECT * FROM TWIRPRTWIR ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList texts{rs->Fields("WIRPRTCAT").Value().toString()};
            for (const char* field :
                 {"WIRPRTID", "WIRPRTDES", "WIRPRTAJ", "WIRPRTAC", "WIRPRTCP", "WIRPRTBC", "WIRPRTBJ"})
                texts << rs->Fields(field).Value().toString();
            records << texts.join('|');
        }
        return records;
    };
    EXPECT_EQ(printed(), QStringList({"1|1|one|||||", "1|2||||||b"}));

    // The second label has no wiring, and it still prints one blank row.
    moveNext(*window);
    answerReport(&seen);
    TriggerCommand(*window, Command::PrintReport);
    EXPECT_EQ(seen.topText, " --  -- ");
    EXPECT_EQ(printed(), QStringList({"1|||||||"})) << "the second print replaces the first";

    // A stored cell longer than its print field prints as far as the field holds it.
    db->Execute("UPDATE A SET LZZWI = ? WHERE G_TZZPC = 3",
                QVariantList{"id" + QString(29, 'x') + '\t' + QString(61, 'y') + '\r'}, dao::dbFailOnError);
    // Label 3 was changed while label 2 was current, so this move loads the long text. Its
    // 31-character ID prints as 30, "id" and 28 x's, and the 61 y's of the description also stop
    // at 30.
    moveNext(*window);
    answerReport(&seen);
    TriggerCommand(*window, Command::PrintReport);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(printed(), QStringList({"1|id" + QString(28, 'x') + "|" + QString(30, 'y') + "|||||"}));
}

// A connector cell of 45 characters copied (F8) and pasted (F9) into a Description cell keeps to
// what that cell takes, as typing does; the saved table then prints (File > Print Report/Export).
TEST_F(WiringTest, APastedCellKeepsToItsColumnsLengthAndTheTablePrints)
{
    ASSERT_TRUE(RPT_Generator_Init());
    gShowPopups = false;
    const QString connector = "Pin 1 of the long connector on the far rack 45";
    ASSERT_EQ(connector.size(), 46);
    sql("UPDATE A SET LZZWI = '1' & Chr(9) & 'first' & Chr(9) & Chr(9) & '" + connector.left(45) + "' & Chr(13) & '2' & Chr(9) & "
        "'second' & Chr(13) WHERE G_TZZPC = 1");
    // The main window has to be active for F8, F9 and Ctrl+S to arrive as its shortcuts; the
    // result is null when it cannot be activated.
    F_Wedit* window = openEditingByKeys();
    ASSERT_NE(window, nullptr);
    FlexGrid& cells = grid(*window);
    // Grid row 2 is the first wiring row. The copy keeps all 45 characters, and only the paste
    // into column 1 cuts them to 30.
    clickCell(*window, 2, 3);
    QTest::keyClick(&cells, Qt::Key_F8);
    EXPECT_EQ(window->CellClipboard(), connector.left(45));
    clickCell(*window, 3, 1);
    QTest::keyClick(&cells, Qt::Key_F9);
    EXPECT_EQ(cells.TextMatrix(3, 1), connector.left(30));
    QTest::keyClick(&cells, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(value("LZZWI", 1).toString(),
              "1\tfirst\t\t" + connector.left(45) + "\t\t\t\r2\t" + connector.left(30) + "\t\t\t\t\t\r");

    QMenu* file = main->topMenu("MF");
    QAction* print = main->commandAction(Command::PrintReport);
    ASSERT_TRUE(print->isEnabled());
    ReportSeen seen;
    answerReport(&seen);
    QTest::mouseClick(main->menuBar(), Qt::LeftButton, {},
                      main->menuBar()->actionGeometry(file->menuAction()).center());
    // The action's place in the menu is clicked only once the menu is up.
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 3000));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(print).center());
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.type, 3);
    EXPECT_EQ(scalar(*db, "SELECT WIRPRTDES FROM TWIRPRTWIR WHERE WIRPRTID = '2'").toString(), connector.left(30));
}

TEST_F(WiringTest, ActivationReadsChangesMadeElsewhereAndDropsEditsOfALabelDeletedThere)
{
    sql("UPDATE A SET LZZWI = 'a' & Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    // These counters play another user of the slot: the record is changed by plain SQL and
    // announced with a bump, and the next activation must pick it up.
    SyncCounters elsewhere;
    SYNC_GetAll(kSlot, elsewhere);
    sql("UPDATE A SET LZZWI = 'b' & Chr(13), LZZCT = 'New' WHERE G_TZZPC = 1");
    SYNC_Bump(kSyncLabelFields, kSlot, elsewhere);
    window->Form_Activate();
    EXPECT_EQ(rows(*window), QStringList({"b||||||"}));
    EXPECT_EQ(grid(*window).TextMatrix(1, 4), "New");

    allowEditing(*window);
    // Clearing a cell leaves an unsaved edit on label 1, which the deletion then overtakes.
    // Activation must drop it, as there is no record left to save it to.
    grid(*window).Select(2, 0);
    rowsCells(*window, Command::CellClear);
    ASSERT_TRUE(window->editState().DataChanged);
    sql("DELETE FROM A WHERE G_TZZPC = 1");
    SYNC_Bump(kSyncLabelsDeleted, kSlot, elsewhere);
    window->Form_Activate();
    EXPECT_FALSE(window->editState().DataChanged);
    EXPECT_EQ(window->Dat_Labs->Caption(), "2");
}

}  // namespace
