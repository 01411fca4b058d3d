#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <sqlite3.h>

#include "SchemWindowFixture.h"
#include "core/ChildCommands.h"
#include "core/M_DBUpgradeTables.h"
#include "equipment/f_Equipment.h"
#include "labels/base/M_LabelCmds.h"
#include "labels/grid/M_CLGridInit.h"
#include "labels/view/F_CLabel.h"
#include "notes/f_allnoteit.h"
#include "signals/window/f_signals.h"
#include "wiring/F_Wedit.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/JetSql.h"
#include "labels/base/FM_AddLab.h"
#include "labels/base/FM_DelLab.h"
#include "labels/grid/F_CLGrid.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "schematic/window/fm_schprt.h"
#include "session/M_SlotWindows.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"
#include "wiring/M_WiringMemo.h"

namespace {

// The centre C fed by S and feeding D, drawn in the close-up view, and what the user does to it
// in other windows and what other programs do to its file.
class SchemCatchUp : public SchemWindowTest {
protected:
    void SetUp() override
    {
        SchemWindowTest::SetUp();
        fillSlotAfterStart();
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZAA = slot.PUZZAE = slot.PUZZAD = -1;
        c = addEquipment("C");
        s = addEquipment("S");
        d = addEquipment("D");
        sc = addCable({.endA = s, .endB = c, .id = "SC"});
        cd = addCable({.endA = c, .endB = d, .id = "CD"});
        rebuild();
    }
    // Opens the label grid beside the drawing and waits for its rows.
    F_CLGrid& openGrid()
    {
        DBShowWIn(kSlot, kKindLabelGrid);
        auto* labels = qobject_cast<F_CLGrid*>(gSlotForms[kSlot].LabelGrid.data());
        EXPECT_TRUE(labels);
        EXPECT_TRUE(QTest::qWaitFor([labels] { return labels->TDbG_MLabs->gridModel()->rowCount() >= 2; }, 10000));
        return *labels;
    }
    void activate(QWidget& window)
    {
        QApplication::setActiveWindow(main.get());
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window.parentWidget()));
        QApplication::processEvents();
    }
    // Makes the grid's current row the label `cable`'s, with the focus in the grid.
    void goToLabel(F_CLGrid& labels, qint32 cable)
    {
        activate(labels);
        DBGrid& grid = *labels.TDbG_MLabs;
        for (int row = 0; row < grid.gridModel()->rowCount(); ++row) {
            grid.setCurrentIndex(grid.gridModel()->index(row, 1));
            if (labels.Dat_Labs->Recordset()->Fields("G_TZZPC").Value().toInt() == cable)
                break;
        }
        ASSERT_EQ(labels.Dat_Labs->Recordset()->Fields("G_TZZPC").Value().toInt(), cable);
        grid.setFocus();
    }
    // Runs `sql` through a plain SQLite connection with the file's functions, as another copy of
    // the program writing the file would: none of this program's connections commits it.
    void writeAsAnotherProgram(const QString& sql)
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(QFile::encodeName(path("schem.CLD")).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        RegisterJetFunctions(other);
        char* failure = nullptr;
        const int rc = sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, &failure);
        EXPECT_EQ(rc, SQLITE_OK) << (failure ? failure : "");
        sqlite3_free(failure);
        sqlite3_close(other);
    }
    // The next Add Copy adds one copy; the next delete marks the label deleted.
    static void answerOneCopy()
    {
        WhenModal<FM_AddLab>([](FM_AddLab& add) {
            add.Txt_AddCount->setText("1");
            QTest::mouseClick(add.Cmd_Actions[0], Qt::LeftButton);
        });
    }
    static void answerMarkDeleted()
    {
        WhenModal<FM_DelLab>([](FM_DelLab& dialog) {
            QTest::mouseClick(dialog.Opt_Delete[0], Qt::LeftButton, {}, QPoint(8, dialog.Opt_Delete[0]->height() / 2));
            QTest::mouseClick(dialog.Opt_DelOpt[0], Qt::LeftButton, {}, QPoint(8, dialog.Opt_DelOpt[0]->height() / 2));
            QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
        });
    }
    // Undeletes the current label of the active window from the Record menu.
    void unDeleteFromMenu()
    {
        QAction* unDelete = main->commandAction(Command::UnDelete);
        ASSERT_TRUE(unDelete->isEnabled());
        unDelete->trigger();
    }
    QString ends(qint32 cable)
    {
        return scalar(*db_, "SELECT LZZAPPI || ' ' || LZZBPPI || ' ' || LZZPDIR FROM A WHERE G_TZZPC = "
                                + QString::number(cable))
            .toString();
    }

    qint32 c = 0, s = 0, d = 0;
    qint32 sc = 0, cd = 0;
};

// The status line names no step that ended: not the drawing's once the schematic is drawn, nor
// the catch-up's once a window has read another window's changes.
TEST_F(SchemCatchUp, TheStatusLineNamesNoStepThatEnded)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage(vb::vbYes);
    openWindow();
    EXPECT_EQ(prompt(), QString());
    F_CLGrid& labels = openGrid();
    goToLabel(labels, sc);
    answerOneCopy();
    QTest::keyClick(labels.TDbG_MLabs, Qt::Key_Y, Qt::ControlModifier);
    activate(*window);
    EXPECT_NE(prompt(), "Upating Database to Include Changes");
    EXPECT_NE(prompt(), "Drawing Zepora");
}

// A copy of a drawn cable added in the label grid (Ctrl+Y), and a drawn cable marked deleted and
// then undeleted there, are drawn as the file holds them at the schematic's next activation.
TEST_F(SchemCatchUp, CablesAddedAndUndeletedInTheLabelGridAreDrawnAtTheNextActivation)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage(vb::vbYes);
    openWindow();
    F_CLGrid& labels = openGrid();

    goToLabel(labels, sc);
    answerOneCopy();
    QTest::keyClick(labels.TDbG_MLabs, Qt::Key_Y, Qt::ControlModifier);
    const qint32 copy = scalar(*db_, "SELECT MAX(G_TZZPC) FROM A").toInt();
    ASSERT_GT(copy, cd);
    ASSERT_EQ(ends(copy), ends(sc));
    activate(*window);
    EXPECT_GT(rowOf("DCI_E1_E0_CAB_", copy), 0) << "the added copy is not drawn";

    goToLabel(labels, cd);
    answerMarkDeleted();
    QTest::keyClick(labels.TDbG_MLabs, Qt::Key_D, Qt::ControlModifier);
    activate(*window);
    ASSERT_EQ(rowOf("DCI_E0_E4_CAB_", cd), -1);

    goToLabel(labels, cd);
    unDeleteFromMenu();
    ASSERT_EQ(scalar(*db_, "SELECT COUNT(*) FROM TEAL_ WHERE CPC = " + QString::number(cd)).toInt(), 2);
    activate(*window);
    EXPECT_GT(rowOf("DCI_E0_E4_CAB_", cd), 0) << "the undeleted cable is not drawn";
}

// The same from the single-label window: a copy of the label shown (Ctrl+Y), then that drawn copy,
// the label the window shows, marked deleted (Ctrl+D) and undeleted.
TEST_F(SchemCatchUp, CablesAddedAndUndeletedInTheSingleLabelWindowAreDrawnAtTheNextActivation)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage(vb::vbYes);
    openWindow();
    gDBSlots[kSlot].LabelLocatePending = sc;
    DBShowWIn(kSlot, kKindSingleLabel);
    QWidget* single = gSlotForms[kSlot].SingleLabel.data();
    ASSERT_TRUE(single);
    activate(*single);
    const qint32 before = scalar(*db_, "SELECT MAX(G_TZZPC) FROM A").toInt();
    answerOneCopy();
    QTest::keyClick(single, Qt::Key_Y, Qt::ControlModifier);
    const qint32 copy = scalar(*db_, "SELECT MAX(G_TZZPC) FROM A").toInt();
    ASSERT_GT(copy, before);
    ASSERT_EQ(ends(copy), ends(sc));
    activate(*window);
    EXPECT_GT(rowOf("DCI_E1_E0_CAB_", copy), 0) << "the added copy is not drawn";

    activate(*single);
    answerMarkDeleted();
    QTest::keyClick(single, Qt::Key_D, Qt::ControlModifier);
    ASSERT_NE(scalar(*db_, "SELECT LZZDE FROM A WHERE G_TZZPC = " + QString::number(copy)).toInt(), 0);
    activate(*window);
    ASSERT_EQ(rowOf("DCI_E1_E0_CAB_", copy), -1);

    activate(*single);
    unDeleteFromMenu();
    ASSERT_EQ(scalar(*db_, "SELECT COUNT(*) FROM TEAL_ WHERE CPC = " + QString::number(copy)).toInt(), 2);
    activate(*window);
    EXPECT_GT(rowOf("DCI_E1_E0_CAB_", copy), 0) << "the undeleted cable is not drawn";
}

// Changes another program makes to the file are drawn at the next activation: a cable added at
// the centre and a drawn cable marked deleted.  Before that activation a cable edit from the
// drawing on the cable it deleted writes nothing and says why; a centre it deleted leaves no
// drawing and no "Creating Zepora" over it.
TEST_F(SchemCatchUp, AnotherProgramsChangesAreDrawnAndItsDeletedCableIsNotEdited)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    openWindow();
    F_CLGrid& labels = openGrid();
    activate(*window);
    window->view().setEditMode(-1);

    const QString key = QString::number(sc);
    writeAsAnotherProgram("UPDATE A SET LZZDE = 1 WHERE G_TZZPC = " + key + "; DELETE FROM TEAL_ WHERE CPC = " + key);
    clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
    ASSERT_EQ(window->SelectionCode(), "F6");
    const QString before = ends(sc);
    AnswerPopup(6, [](QMenu* menu) { EXPECT_TRUE(PopupShownItems(menu).contains("S&wap Ends of Cable")); });
    QTest::mouseClick(window->cmd_opt, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ends(sc), before) << "the swap was written into the deleted label";
    EXPECT_EQ(scalar(*db_, "SELECT IFNULL(G_TZZV, 0) FROM A WHERE G_TZZPC = " + key).toInt(), 0);
    EXPECT_TRUE(prompt().contains("marked deleted")) << prompt().toStdString();
    EXPECT_EQ(rowOf("DCI_E1_E0_CAB_", sc), -1);

    // A new cable from S into the centre, with its adjacency rows, as another copy writes them.
    const QString from = QString::number(s), to = QString::number(c);
    writeAsAnotherProgram(
        "INSERT INTO A (G_TZZPC, LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZEXCL_T, LZZDE) "
        "VALUES (50, 'NEW', "
        + from + ", " + to + ", 1, 0, 0, 0, 0); INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) VALUES (" + from + ", " + to
        + ", 50, 0), (" + to + ", " + from + ", 50, 0)");
    activate(labels);
    activate(*window);
    EXPECT_GT(rowOf("DCI_E1_E0_CAB_", 50), 0) << "another program's cable is not drawn";

    writeAsAnotherProgram("DELETE FROM TEQ WHERE G_TZZPC = " + to);
    activate(labels);
    clearPrompt();
    activate(*window);
    EXPECT_FALSE(drawing().isVisible());
    EXPECT_NE(prompt(), "Creating Zepora");
    EXPECT_FALSE(prompt().isEmpty());
}

// Every window that shows records of the label database, each with its own connection, and
// another program writing the same file: it adds, changes, deletes (marks deleted, for a label)
// and brings back a record each window shows.
class OtherProgramInEveryWindow : public SchemCatchUp {
protected:
    void SetUp() override
    {
        SchemCatchUp::SetUp();
        db_->Close();
        for (const char* table : {"SDP_", "NOP_"})
            ASSERT_TRUE(DBUpgradeTableCreate(path("schem.CLD"), table)) << table;
        db_ = open("schem.CLD");
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = -1;
        slot.EQCORVIS = "ABCDEFGHIJKLMNOPQRSTUVWXY";
        slot.EquipCurrentPC = -1;
        slot.NotesSortColumn = 6;
        slot.NotesSortAscending = -1;
        slot.NoteGotoKey = -1;
        gSlotNoteIt[kSlot] = {};
        prompts.allowAnyMessage(vb::vbYes);
        db_->Execute("UPDATE A SET LZZC1 = 'sc', LZZCT = 'sc' WHERE G_TZZPC = ?", {sc}, dao::dbFailOnError);
        db_->Execute("UPDATE A SET LZZC1 = 'cd', LZZCT = 'cd' WHERE G_TZZPC = ?", {cd}, dao::dbFailOnError);
        e = addEquipment("E");
        signal = addSignal("Video", 0, 0xFFFFFF);
        db_->Execute("INSERT INTO NOD_ (C, O, M, T, S, D) VALUES ('', ?, ?, '', 'kept', '')", {kMade, kMade},
                     dao::dbFailOnError);
        note = qint32(db_->LastInsertedKey());
    }
    void TearDown() override
    {
        gSlotNoteIt[kSlot] = {};
        SchemCatchUp::TearDown();
    }

    // Brings `window` to the front through the main window's Window menu.
    void activateFromWindowMenu(QWidget& window)
    {
        QApplication::setActiveWindow(main.get());
        QMenu* list = main->topMenu("MWL");
        emit list->aboutToShow();
        const int index = int(main->mdiArea()->subWindowList().indexOf(window.parentWidget()));
        ASSERT_GE(index, 0);
        ASSERT_LT(index, list->actions().size());
        list->actions().at(index)->trigger();
        QApplication::processEvents();
        ASSERT_EQ(main->mdiArea()->activeSubWindow(), window.parentWidget());
    }
    // The first column of the rows of a SQLite statement, read past the layer, in order.
    QStringList storedTexts(const QString& sql)
    {
        QStringList texts;
        dao::Statement rows = db_->connection().prepare(sql);
        while (rows.step())
            texts << rows.value(0).toString();
        texts.sort();
        return texts;
    }
    static QStringList gridTexts(DBGrid& grid, int col, int deletedCol = -1)
    {
        QStringList texts;
        QAbstractItemModel& model = *grid.gridModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            QString text = model.data(model.index(row, col)).toString();
            if (deletedCol >= 0 && model.data(model.index(row, deletedCol), Qt::EditRole).toInt() != 0)
                text += " deleted";
            texts << text;
        }
        texts.sort();
        return texts;
    }
    // The labels a single-record window steps through, as its recordset holds them.
    static QStringList walkedLabels(DataControl& data)
    {
        QStringList texts;
        const dao::RecordsetPtr walk = data.Recordset()->Clone();
        for (walk->MoveFirst(); !walk->EOF_(); walk->MoveNext())
            texts << walk->Fields("LZZC1").Value().toString()
                         + (walk->Fields("LZZDE").Value().toInt() ? " deleted" : "");
        texts.sort();
        return texts;
    }
    QString labelText(const char* field, qint32 key)
    {
        return scalar(*db_, QString("SELECT %1 || CASE WHEN IFNULL(LZZDE, 0) <> 0 THEN ' deleted' ELSE '' END FROM A "
                                    "WHERE G_TZZPC = %2")
                                .arg(field)
                                .arg(key))
            .toString();
    }
    // Types `text` into the cell (`row`, `col`) of a bound grid and ends it with Enter.
    static void typeIntoCell(DBGrid& grid, int row, int col, const QString& text)
    {
        grid.setRow(row);
        grid.setCol(col);
        grid.setFocus();
        for (const QChar c : text) {
            QWidget* editor = grid.editorWidget();
            QTest::keyClick(editor ? editor : &grid, c.toLatin1());
        }
        QTest::keyClick(grid.editorWidget() ? grid.editorWidget() : &grid, Qt::Key_Return);
    }
    static int gridRowOf(DBGrid& grid, int col, const QString& text)
    {
        QAbstractItemModel& model = *grid.gridModel();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row, col)).toString() == text)
                return row;
        return -1;
    }
    int count(const QString& sql) { return scalar(*db_, sql).toInt(); }

    // Answers the boxes of the refused edits, also those that closing the windows brings.
    ScriptedResponder prompts;
    static inline const QDateTime kMade{QDate(2024, 5, 1), QTime(9, 0)};
    static constexpr qint32 kAdded = 50;
    qint32 e = 0;
    qint32 signal = 0;
    qint32 note = 0;
};

// What one window shows of its records, read from the window and from the file, and an edit of
// the record the other program deletes, typed into the window.
struct OtherProgramCase {
    const char* window;
    std::function<QWidget*()> open;
    std::function<QStringList(QWidget&)> shown;
    std::function<QStringList()> stored;
    // Makes the record the other program deletes the window's current one, ready for an edit.
    std::function<void(QWidget&)> standOnRecord;
    // Types an edit of that record and ends it as a user stores it.
    std::function<void(QWidget&)> typeEdit;
    // Counts the records of the file that hold the typed edit.
    QString edited;
};

// At each window's next activation (from the Window menu) it shows what the file holds; an edit
// typed into a record the other program deleted while the window showed it writes nothing and
// says so on the status line.
TEST_F(OtherProgramInEveryWindow, EachWindowShowsTheFileAtItsNextActivationAndRefusesAnEditOfARecordGone)
{
    const QString label = QString::number(sc), equipment = QString::number(e), sig = QString::number(signal),
                  noteKey = QString::number(note), from = QString::number(s), to = QString::number(c);
    const QString made = kMade.toString(Qt::ISODate);
    const QString liveAtCentre =
        "SELECT G_TZZPC FROM A WHERE IFNULL(LZZDE, 0) = 0 AND (LZZAPPI = " + to + " OR LZZBPPI = " + to + ")";
    const QString adjacencyBack = "INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) VALUES (" + from + ", " + to
                                  + ", %1, 0), (" + to + ", " + from + ", %1, 0);";
    // The other program's writes: a label, an equipment, a signal and a note each time.
    const struct {
        const char* name;
        QString sql;
    } steps[] = {
        {"add",
         "INSERT INTO A (G_TZZPC, LZZIC, LZZC1, LZZCT, LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZEXCL_T, "
         "LZZDE) VALUES (50, 'NEW', 'added', 'added', "
             + from + ", " + to + ", 1, 0, 0, 0, 0); " + adjacencyBack.arg(kAdded)
             + "INSERT INTO TEQ (TEQNA, TEQEQFC, TEQEQBC, TEQGPL2, TEQGPL2_T) VALUES ('F', 0, 12648447, 0, 0); "
               "INSERT INTO SD_ (NA, CA, AC, BC) VALUES ('Audio', 0, 0, 16777215); "
               "INSERT INTO NOD_ (C, O, M, T, S, D) VALUES ('', '"
             + made + "', '" + made + "', '', 'added', '')"},
        {"change", "UPDATE A SET LZZC1 = 'changed', LZZCT = 'changed' WHERE G_TZZPC = " + label
                       + "; UPDATE TEQ SET TEQNA = 'E2' WHERE G_TZZPC = " + equipment
                       + "; UPDATE SD_ SET NA = 'Video 2' WHERE G_TZZPC = " + sig
                       + "; UPDATE NOD_ SET S = 'changed' WHERE G_TZZPC = " + noteKey},
        {"delete", "UPDATE A SET LZZDE = -1 WHERE G_TZZPC = " + label + "; DELETE FROM TEAL_ WHERE CPC = " + label
                       + "; DELETE FROM TEQ WHERE G_TZZPC = " + equipment + "; DELETE FROM SD_ WHERE G_TZZPC = " + sig
                       + "; DELETE FROM NOD_ WHERE G_TZZPC = " + noteKey},
        {"undelete", "UPDATE A SET LZZDE = 0 WHERE G_TZZPC = " + label + "; " + adjacencyBack.arg(label)
                         + "INSERT INTO TEQ (G_TZZPC, TEQNA, TEQEQFC, TEQEQBC, TEQGPL2, TEQGPL2_T) VALUES (" + equipment
                         + ", 'E2', 0, 12648447, 0, 0); INSERT INTO SD_ (G_TZZPC, NA, CA, AC, BC) VALUES (" + sig
                         + ", 'Video 2', 0, 0, 16777215); INSERT INTO NOD_ (G_TZZPC, C, O, M, T, S, D) VALUES ("
                         + noteKey + ", '', '" + made + "', '" + made + "', '', 'changed', '')"},
    };
    const QString deleteRecords = steps[2].sql, bringBack = steps[3].sql;

    F_CLGrid* grid = nullptr;
    const auto slotWindow = [](qint16 kind) -> QWidget* {
        DBShowWIn(kSlot, kind);
        QApplication::processEvents();
        return gSlotForms[kSlot].entry(kind)->data();
    };
    const auto allowEdit = [](QWidget* window) {
        if (window)
            TriggerCommand(*dynamic_cast<SlotWindow*>(window), Command::AllowEdit);
        return window;
    };
    const auto centreCables = [this](QWidget&) {
        QStringList drawn;
        for (const qint32 key : {sc, cd, kAdded})
            if (rowOf("DCI_E1_E0_CAB_", key) > 0 || rowOf("DCI_E0_E4_CAB_", key) > 0)
                drawn << QString::number(key);
        drawn.sort();
        return drawn;
    };
    const OtherProgramCase cases[] = {
        {"notes", [&] { return allowEdit(slotWindow(kKindNotes)); },
         [](QWidget& w) {
             FlexGrid& notes = *static_cast<f_allnoteit&>(w).VSFG_Notes;
             QStringList texts;
             for (int row = 1; row < notes.Rows(); ++row)
                 texts << notes.TextMatrix(row, 4);
             texts.sort();
             return texts;
         },
         [&] { return storedTexts("SELECT S FROM NOD_"); }, [](QWidget&) {},
         [](QWidget& w) {
             FlexGrid& notes = *static_cast<f_allnoteit&>(w).VSFG_Notes;
             int row = 1;
             while (row < notes.Rows() && notes.TextMatrix(row, 4) != "changed")
                 ++row;
             notes.Select(row, 4);
             notes.setFocus();
             QTest::keyClicks(&notes, "T");
             if (QLineEdit* editor = notes.findChild<QLineEdit*>()) {
                 QTest::keyClicks(editor, "yped");
                 QTest::keyClick(editor, Qt::Key_Return);
             }
             QApplication::processEvents();
         },
         "SELECT count(*) FROM NOD_ WHERE S LIKE '%yped%'"},
        {"schematic", [&] { return static_cast<QWidget*>(openWindow()); }, centreCables,
         [&] { return storedTexts(liveAtCentre); },
         [&](QWidget&) {
             window->view().setEditMode(-1);
             clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
         },
         [&](QWidget&) {
             AnswerPopup(6);
             QTest::mouseClick(window->cmd_opt, Qt::LeftButton);
             QApplication::processEvents();
         },
         "SELECT count(*) FROM A WHERE G_TZZPC = " + label + " AND LZZAPPI <> " + from},
        {"label grid",
         [&] {
             grid = &openGrid();
             return allowEdit(grid);
         },
         [](QWidget& w) { return gridTexts(*static_cast<F_CLGrid&>(w).TDbG_MLabs, 18, CLCol::Deleted); },
         [&] {
             return storedTexts("SELECT LZZC1 || CASE WHEN IFNULL(LZZDE, 0) <> 0 THEN ' deleted' ELSE '' END FROM A");
         },
         [&](QWidget&) { goToLabel(*grid, sc); },
         [](QWidget& w) {
             DBGrid& cells = *static_cast<F_CLGrid&>(w).TDbG_MLabs;
             typeIntoCell(cells, cells.Row(), 18, "typed");
             QTest::keyClick(cells.editorWidget() ? cells.editorWidget() : &cells, Qt::Key_Down);
             QApplication::processEvents();
         },
         "SELECT count(*) FROM A WHERE LZZC1 LIKE '%typed%'"},
        {"single label",
         [&] {
             gDBSlots[kSlot].LabelLocatePending = sc;
             return allowEdit(slotWindow(kKindSingleLabel));
         },
         [](QWidget& w) {
             auto& single = static_cast<F_CLabel&>(w);
             return walkedLabels(*single.Dat_Labs)
                    << "shown: " + single.FieldText(13)
                           + (single.SSChk_LabStat[F_CLabel::StatDeleted]->isChecked() ? " deleted" : "");
         },
         [&] {
             return storedTexts("SELECT LZZC1 || CASE WHEN IFNULL(LZZDE, 0) <> 0 THEN ' deleted' ELSE '' END FROM A")
                    << "shown: " + labelText("LZZC1", sc);
         },
         [](QWidget&) {},
         [](QWidget& w) {
             auto& single = static_cast<F_CLabel&>(w);
             QTest::keyClicks(single.Txt_Field[13], "typed");
             QTest::keyClick(single.Txt_Field[13], Qt::Key_S, Qt::ControlModifier);
             QApplication::processEvents();
         },
         "SELECT count(*) FROM A WHERE LZZC1 LIKE '%typed%'"},
        {"wiring", [&] { return allowEdit(slotWindow(kKindWiring)); },
         [](QWidget& w) {
             auto& wiring = static_cast<F_Wedit&>(w);
             return walkedLabels(*wiring.Dat_Labs)
                    << "shown: " + wiring.vsFArr_Wiring->TextMatrix(1, 4)
                           + (wiring.Lbl_CLData->text().endsWith("DELETED") ? " deleted" : "");
         },
         [&] {
             return storedTexts("SELECT LZZC1 || CASE WHEN IFNULL(LZZDE, 0) <> 0 THEN ' deleted' ELSE '' END FROM A")
                    << "shown: " + labelText("LZZCT", sc);
         },
         [](QWidget& w) {
             auto& wiring = static_cast<F_Wedit&>(w);
             if (!wiring.EditMode())
                 TriggerCommand(wiring, Command::AllowEdit);
         },
         [](QWidget& w) {
             auto& wiring = static_cast<F_Wedit&>(w);
             FlexGrid& cells = *wiring.vsFArr_Wiring;
             for (int click = 0; click < 2; ++click) {
                 cells.ShowCell(1, 4);
                 QTest::mouseClick(cells.viewport(), Qt::LeftButton, {},
                                   cells.visualRect(cells.model()->index(1, 4)).center());
             }
             QTest::keyClicks(wiring.Txt_UsrData, "typed");
             QTest::keyClick(wiring.Txt_UsrData, Qt::Key_Return);
             QTest::keyClick(&cells, Qt::Key_S, Qt::ControlModifier);
             QApplication::processEvents();
         },
         "SELECT count(*) FROM A WHERE LZZCT LIKE '%typed%'"},
        {"equipment", [&] { return allowEdit(slotWindow(kKindEquipment)); },
         [](QWidget& w) { return gridTexts(*static_cast<f_Equipment&>(w).tdbg_Equip, 0); },
         [&] { return storedTexts("SELECT TEQNA FROM TEQ"); }, [](QWidget&) {},
         [](QWidget& w) {
             DBGrid& cells = *static_cast<f_Equipment&>(w).tdbg_Equip;
             typeIntoCell(cells, gridRowOf(cells, 0, "E2"), 0, "typed");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
             QApplication::processEvents();
         },
         "SELECT count(*) FROM TEQ WHERE TEQNA LIKE '%typed%'"},
        {"signals", [&] { return allowEdit(slotWindow(kKindSignals)); },
         [](QWidget& w) { return gridTexts(*static_cast<f_signals&>(w).tdbg_signals, 3); },
         [&] { return storedTexts("SELECT NA FROM SD_ WHERE CA = 0"); }, [](QWidget&) {},
         [](QWidget& w) {
             DBGrid& cells = *static_cast<f_signals&>(w).tdbg_signals;
             typeIntoCell(cells, gridRowOf(cells, 3, "Video 2"), 3, "typed");
             QTest::keyClick(cells.editorWidget() ? cells.editorWidget() : &cells, Qt::Key_Down);
             QApplication::processEvents();
         },
         "SELECT count(*) FROM SD_ WHERE NA LIKE '%typed%'"},
    };
    // The notes window opens as the list of all notes only while no other window is active.
    std::vector<QWidget*> windows;
    for (const OtherProgramCase& w : cases) {
        windows.push_back(w.open());
        ASSERT_NE(windows.back(), nullptr) << w.window;
    }
    for (size_t n = 0; n < std::size(cases); ++n) {
        activateFromWindowMenu(*windows[n]);
        EXPECT_EQ(cases[n].shown(*windows[n]), cases[n].stored()) << cases[n].window << " as opened";
    }

    for (const auto& step : steps) {
        // A change of the program's own in the same time, to its layouts, which none of these
        // windows shows: it hides nothing of the other program's.
        db_->Execute("UPDATE B SET YZZNA = YZZNA", dao::dbFailOnError);
        SyncCounters told;
        SYNC_Bump(kSyncLayoutChanged, kSlot, told);
        writeAsAnotherProgram(step.sql);
        for (size_t n = 0; n < std::size(cases); ++n) {
            activateFromWindowMenu(*windows[n]);
            EXPECT_EQ(cases[n].shown(*windows[n]), cases[n].stored())
                << cases[n].window << " after another program's " << step.name;
        }
    }

    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(cases[n].window);
        activateFromWindowMenu(*windows[n]);
        cases[n].standOnRecord(*windows[n]);
        writeAsAnotherProgram(deleteRecords);
        clearPrompt();
        cases[n].typeEdit(*windows[n]);
        EXPECT_EQ(count(cases[n].edited), 0) << "the edit was written";
        // The label windows and the schematic name the label as the file holds it: marked deleted.
        const QLatin1String window(cases[n].window);
        const bool label =
            window == "schematic" || window == "label grid" || window == "single label" || window == "wiring";
        const char* said = label ? "marked deleted" : "deleted by another user";
        EXPECT_TRUE(prompt().contains(said)) << prompt().toStdString();
        writeAsAnotherProgram(bringBack);
    }
}

// Ctrl+P, with the focus in the drawing, and File > Print open the drawing's print dialog.
TEST_F(SchemCatchUp, CtrlPAndFilePrintPrintTheDrawing)
{
    openWindow();
    QAction* print = main->commandAction(Command::PrintLabels);
    EXPECT_TRUE(print->isEnabled());
    int shown = 0;
    const auto answer = [&shown](fm_schprt& dialog) {
        ++shown;
        dialog.reject();
    };
    WhenPrintBoxDrawn(answer);
    QApplication::setActiveWindow(main.get());
    drawing().setFocus();
    QTest::keyClick(&drawing(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(shown, 1);
    WhenPrintBoxDrawn(answer);
    print->trigger();
    QTRY_COMPARE(shown, 2);
}

}  // namespace
