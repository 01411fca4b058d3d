// A write the disk refuses, from each kind of window, through the window as the user works it:
// the status line names what the user did and the disk's own cause, never a made-up cause, a
// procedure's or a control's name, and a count it gives of what was kept is what the file holds.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstring>
#include <cerrno>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "conversion/fm_dbutils.h"
#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_SlotForms.h"
#include "equipment/f_Equipment.h"
#include "import/F_ImportDBases.h"
#include "import/ImportSource.h"
#include "labels/cid/M_SortFind.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/FM_ColEdit.h"
#include "labels/view/F_CLabel.h"
#include "layouts/editor/F_Layout.h"
#include "layouts/M_Barcode.h"
#include "notes/f_allnoteit.h"
#include "platform/dao/Connection.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"
#include "labelrows/m_AdjList.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "schematic/window/F_Schematic.h"
#include "session/M_DBCreate.h"
#include "signals/window/f_signals.h"
#include "wiring/F_Wedit.h"
#include "support/FailingFileWrites.h"
#include "support/FailingWrites.h"
#include "support/LabelSlotTest.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

class FailureToldTest;

struct FailingWriteCase {
    const char* name;
    // Opens the window and makes the change the act writes.
    std::function<void(FailureToldTest&)> prepare;
    // Writes it, through the window's keys and buttons.
    std::function<void(FailureToldTest&)> act;
    const char* action;  // what the status line names
    // How many of the changes the file holds, read past the layer; none when not given.
    std::function<int(FailureToldTest&)> kept = {};
    // The file the act writes itself, past the database, on a disk of its own that fails while the
    // database's stays sound: the cause is then the system's own words for the file.
    const char* fileWritten = nullptr;
};

constexpr int kComment1 = 18;

// Three labels of slot 1 in a shown main window, every right granted, with pop-ups on; two
// equipment, a signal and a note beside them.
class FailureToldTest : public LabelSlotTest, public ::testing::WithParamInterface<FailingWriteCase> {
public:
    using LabelSlotTest::allowEditing;
    using LabelSlotTest::db;
    using LabelSlotTest::file;
    using LabelSlotTest::gridKeyTarget;
    using LabelSlotTest::kSlot;
    using LabelSlotTest::main;
    using LabelSlotTest::openGrid;
    using LabelSlotTest::openSingleLabel;
    using LabelSlotTest::path;
    using LabelSlotTest::writeFile;
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("told.CLD", 3, true);
        gSlotGridCfg[kSlot] = {};
        gSlotNoteIt[kSlot] = {};
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = slot.PUZZBA = slot.PUZZBE = slot.PUZZBD = -1;
        slot.EQCORVIS = "ABCDEFGHIJKLMNOPQRSTUVWXY";
        slot.EquipCurrentPC = -1;
        slot.NotesSortColumn = 6;
        slot.NotesSortAscending = -1;
        slot.NoteGotoKey = -1;
        slot.SZZDLA = "CLASSIC";
        BCodeInit();
        for (const char* equipment : {"Rack", "Desk"})
            db->Execute("INSERT INTO TEQ (TEQNA, TEQEQFC, TEQEQBC, TEQGPL2, TEQGPL2_T) VALUES (?, 0, 12648447, 0, 0)",
                        {QString(equipment)}, dao::dbFailOnError);
        db->Execute("INSERT INTO SD_ (NA, CA, AC, BC) VALUES ('Video', 0, 0, 16777215)", {}, dao::dbFailOnError);
        db->Execute("INSERT INTO NOD_ (C, O, M, T, S, D) VALUES ('', ?, ?, '', 'Check', '')",
                    {QDateTime(QDate(2024, 5, 1), QTime(9, 0)), QDateTime(QDate(2024, 5, 1), QTime(9, 0))},
                    dao::dbFailOnError);
        gShowPopups = true;
    }
    void TearDown() override
    {
        gShowPopups = false;
        dialog.reset();
        gSlotNoteIt[kSlot] = {};
        LabelSlotTest::TearDown();
    }

    void typeIntoGrid(const QString& text)
    {
        grid->TDbG_MLabs->setCol(kComment1);
        grid->TDbG_MLabs->setFocus();
        for (const QChar c : text)
            QTest::keyClick(gridKeyTarget(*grid), c.toLatin1());
    }
    void press(Command command) { QTest::mouseClick(main->commandButton(command), Qt::LeftButton); }
    int commentsStored(const QString& comment)
    {
        int count = 0;
        for (qint32 key = 1; key <= 3; ++key)
            count += value("LZZC1", key).toString() == comment ? 1 : 0;
        return count;
    }
    // Opens the slot's window of `kind` as the View menu does, its editing allowed.
    template <typename Window>
    Window* openSlotWindow(qint16 kind)
    {
        QApplication::setActiveWindow(main.get());
        DBShowWIn(kSlot, kind);
        QApplication::processEvents();
        auto* window = qobject_cast<Window*>(gSlotForms[kSlot].entry(kind)->data());
        EXPECT_TRUE(window);
        if (window)
            allowEditing(*window);
        return window;
    }
    // Types `text` into the cell (`row`, `col`) of a bound grid, ends it with Enter and leaves the
    // row with Down.
    static void typeIntoRow(DBGrid& cells, int row, int col, const QString& text)
    {
        cells.setRow(row);
        cells.setCol(col);
        cells.setFocus();
        for (const QChar c : text) {
            QWidget* editor = cells.editorWidget();
            QTest::keyClick(editor ? editor : &cells, c.toLatin1());
        }
        QTest::keyClick(cells.editorWidget() ? cells.editorWidget() : &cells, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
    }
    // Clicks the cell (`row`, `col`) of a flex grid.
    static void clickCell(FlexGrid& cells, int row, int col)
    {
        cells.ShowCell(row, col);
        QTest::mouseClick(cells.viewport(), Qt::LeftButton, {},
                          cells.visualRect(cells.model()->index(row, col)).center());
    }

    // Brings `window` to the front of the main window's area.
    void activate(QWidget& shown)
    {
        QApplication::setActiveWindow(main.get());
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(shown.parentWidget()));
        QApplication::processEvents();
    }
    // Runs `command` of the main window as its menu item does.
    void trigger(Command command)
    {
        QApplication::setActiveWindow(main.get());
        main->commandAction(command)->trigger();
        QApplication::processEvents();
    }
    int labels() { return scalar(*db, "SELECT COUNT(*) FROM A").toInt(); }
    // A closed database North.CLD in the folder the utilities window opens on.
    void makeSite()
    {
        gLastDir = path("Sites");
        QDir().mkpath(gLastDir);
        ASSERT_TRUE(DBMakeStruct(gLastDir + "/North.CLD", true));
    }
    // File > Database Admin, North.CLD chosen and defragmented, and the window left by Exit.
    void defragmentSite()
    {
        WhenModal<fm_dbutils>([this](fm_dbutils& utilities) {
            auto* files = utilities.findChild<QListWidget*>("flb_files");
            const QList<QListWidgetItem*> found = files->findItems("North.CLD", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
            QTest::mouseClick(utilities.findChild<QPushButton*>("cmd_action(3)"), Qt::LeftButton);
            noteStatusLine();
            QTest::mouseClick(utilities.findChild<QPushButton*>("cmd_action(6)"), Qt::LeftButton);
        });
        trigger(Command::DatabaseAdmin);
    }
    // What the status line says now: a failure in a dialog is read there before the press that
    // closes the dialog ends it.
    void noteStatusLine() { saidInDialog = main->promptLabel()->text(); }

    ScriptedResponder prompts;
    F_CLGrid* grid = nullptr;
    F_CLabel* single = nullptr;
    QWidget* window = nullptr;
    std::unique_ptr<FM_ColEdit> dialog;
    std::optional<QString> saidInDialog;
};

const FailingWriteCase kCases[] = {
    {"LabelGridByKey",
     [](FailureToldTest& t) {
         t.grid = t.openGrid();
         FailureToldTest::allowEditing(*t.grid);
         t.typeIntoGrid("Pump");
     },
     [](FailureToldTest& t) { QTest::keyClick(FailureToldTest::gridKeyTarget(*t.grid), Qt::Key_Down); }, "Save Changes",
     [](FailureToldTest& t) { return t.commentsStored("Pump"); }},
    {"LabelGridBySave",
     [](FailureToldTest& t) {
         t.grid = t.openGrid();
         FailureToldTest::allowEditing(*t.grid);
         t.typeIntoGrid("Pump");
     },
     [](FailureToldTest& t) { t.press(Command::RecordSave); }, "Save",
     [](FailureToldTest& t) { return t.commentsStored("Pump"); }},
    {"SingleLabelBySave",
     [](FailureToldTest& t) {
         t.single = t.openSingleLabel();
         ASSERT_TRUE(t.single);
         FailureToldTest::allowEditing(*t.single);
         QTest::keyClicks(qobject_cast<QLineEdit*>(t.single->Txt_Field[13]), "Pump");
     },
     [](FailureToldTest& t) { t.press(Command::RecordSave); }, "Save",
     [](FailureToldTest& t) { return t.commentsStored("Pump"); }},
    {"FindAndReplaceAll", [](FailureToldTest& t) { t.grid = t.openGrid(); },
     [](FailureToldTest& t) {
         // An empty find text finds the empty comments: every label.
         gSlotGridCfg[FailureToldTest::kSlot].CurrentCol = qint16(kComment1);
         t.dialog = std::make_unique<FM_ColEdit>(t.grid);
         t.dialog->IMyIndex = FailureToldTest::kSlot;
         t.dialog->IHasCurrent = true;
         t.dialog->Form_Load();
         t.dialog->show();
         QTest::keyClicks(t.dialog->Txt_replace[1], "Pump");
         QRadioButton* all = t.dialog->Opt_Rows[2];
         QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));
         QTest::mouseClick(t.dialog->Cmd_ReplaceAll, Qt::LeftButton);
     },
     "Replace All", [](FailureToldTest& t) { return t.commentsStored("Pump"); }},
    {"EquipmentRowByKey",
     [](FailureToldTest& t) {
         auto* equipment = t.openSlotWindow<f_Equipment>(kKindEquipment);
         ASSERT_TRUE(equipment);
         t.activate(*equipment);
         t.window = equipment;
     },
     [](FailureToldTest& t) {
         FailureToldTest::typeIntoRow(*static_cast<f_Equipment*>(t.window)->tdbg_Equip, 0, 0, "2");
     },
     "Save Changes"},
    {"SignalRowByKey", [](FailureToldTest& t) { t.window = t.openSlotWindow<f_signals>(kKindSignals); },
     [](FailureToldTest& t) {
         FailureToldTest::typeIntoRow(*static_cast<f_signals*>(t.window)->tdbg_signals, 0, 3, "2");
     },
     "Save Changes"},
    {"NoteCellByKey", [](FailureToldTest& t) { t.window = t.openSlotWindow<f_allnoteit>(kKindNotes); },
     [](FailureToldTest& t) {
         FlexGrid& notes = *static_cast<f_allnoteit*>(t.window)->VSFG_Notes;
         QTest::qWait(50);
         notes.Select(1, 4);
         notes.setFocus();
         QTest::keyClicks(&notes, "T");
         auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
         ASSERT_TRUE(editor);
         QTest::keyClicks(editor, "yped");
         QTest::keyClick(editor, Qt::Key_Return);
         QApplication::processEvents();
     },
     "Save Changes"},
    {"WiringBySave",
     [](FailureToldTest& t) {
         gDBSlots[FailureToldTest::kSlot].LabelLocatePending = 1;
         t.window = t.openSlotWindow<F_Wedit>(kKindWiring);
     },
     [](FailureToldTest& t) {
         auto& wiring = *static_cast<F_Wedit*>(t.window);
         for (int click = 0; click < 2; ++click)
             FailureToldTest::clickCell(*wiring.vsFArr_Wiring, 1, 4);
         QTest::keyClicks(wiring.Txt_UsrData, "Pump");
         QTest::keyClick(wiring.Txt_UsrData, Qt::Key_Return);
         QTest::keyClick(wiring.vsFArr_Wiring, Qt::Key_S, Qt::ControlModifier);
         QApplication::processEvents();
     },
     "Save"},
    {"LayoutBySave",
     [](FailureToldTest& t) {
         t.window = t.openSlotWindow<F_Layout>(kKindLayouts);
         ASSERT_TRUE(t.window);
         t.press(Command::RecordAddNew);
         auto* layout = static_cast<F_Layout*>(t.window);
         if (!layout->editMode())
             FailureToldTest::allowEditing(*layout);
         ASSERT_GT(layout->currentKey(), 0);
     },
     [](FailureToldTest& t) {
         auto* name = t.window->findChild<QLineEdit*>("Txt_LayName");
         ASSERT_TRUE(name);
         QTest::keyClicks(name, "X");
         t.press(Command::RecordSave);
     },
     "Save"},
    {"SchematicSwapEnds",
     [](FailureToldTest& t) {
         // Label 1 from the desk into the rack, the drawing's centre.
         t.db->Execute("UPDATE A SET LZZAPPI = 2, LZZBPPI = 1, LZZPDIR = 1 WHERE G_TZZPC = 1", {}, dao::dbFailOnError);
         ASSERT_TRUE(EAL_ReBuildAdjList(t.db.get()));
         DBSlotInfo& slot = gDBSlots[FailureToldTest::kSlot];
         slot.DZZSINF = -1;
         slot.DSFNT = "Arial";
         slot.DSFNTS = 8;
         t.window = t.openSlotWindow<F_Schematic>(kKindSchematic);
     },
     [](FailureToldTest& t) {
         auto& schematic = *static_cast<F_Schematic*>(t.window);
         FlexGrid& drawing = *schematic.VSFG_Schem;
         const int row = drawing.FindRow("1", 1, drawing.ColIndex("DCI_E1_E0_CAB_"));
         ASSERT_GT(row, 0);
         FailureToldTest::clickCell(drawing, row, drawing.ColIndex("E1E0_A4"));
         QApplication::processEvents();
         AnswerPopup(6, [](QMenu* menu) { EXPECT_TRUE(PopupShownItems(menu).contains("S&wap Ends of Cable")); });
         QTest::mouseClick(schematic.cmd_opt, Qt::LeftButton);
         QApplication::processEvents();
     },
     "Swap Ends of Cable"},
    {"ImportRecords",
     [](FailureToldTest& t) {
         const QString source = t.path("cables.csv");
         FailureToldTest::writeFile(source, "EQ1,first\r\nEQ2,second\r\n");
         t.trigger(Command::ImportDatabases);
         QMdiSubWindow* frame = t.main->mdiArea()->activeSubWindow();
         auto* import = frame ? qobject_cast<F_ImportDBases*>(frame->widget()) : nullptr;
         ASSERT_TRUE(import);
         t.window = import;
         t.prompts.expectFile(source, kImportCommaSeparated + 1);
         QTest::mouseClick(import->Cmd_DBOpen, Qt::LeftButton);
         // The second column into Comment 1.
         import->TDBG_ExtDBase->setCol(1);
         QApplication::processEvents();
         QTest::mouseClick(import->cmd_Option, Qt::LeftButton);
         import->Lst_CLFields->setCurrentRow(18);
         QTest::mouseClick(import->Cmd_TDBGScroll[2], Qt::LeftButton);
         QTest::mouseClick(import->cmd_action2, Qt::LeftButton);
         ASSERT_TRUE(import->SSPan_Tab1->isVisible());
     },
     [](FailureToldTest& t) { QTest::mouseClick(static_cast<F_ImportDBases*>(t.window)->cmd_action0, Qt::LeftButton); },
     "Import Records", [](FailureToldTest& t) { return t.labels() - 3; }},
    {"UtilitiesDefragment", [](FailureToldTest& t) { t.makeSite(); }, [](FailureToldTest& t) { t.defragmentSite(); },
     "DeFrag"},
    // The backup copy made first, a plain copy of the file, fails: nothing is left behind of it.
    {"UtilitiesDefragmentBackupCopy", [](FailureToldTest& t) { t.makeSite(); },
     [](FailureToldTest& t) { t.defragmentSite(); }, "DeFrag",
     [](FailureToldTest& t) {
         return int(QDir(t.path("Sites")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size()) - 1;
     },
     "Sites/North.DIR/North.CLD"},
    {"ReportExportToPdf",
     [](FailureToldTest& t) {
         SortSQLBuild(gSortFind[FailureToldTest::kSlot]);
         ASSERT_TRUE(RPT_Generator_Init());
         t.grid = t.openGrid();
         ASSERT_TRUE(t.grid);
         // Opened once before: the window keeps the labels' selection in the database as it opens.
         WhenModal<fm_ReportGen>([](fm_ReportGen& report) { QTest::keyClick(&report, Qt::Key_Escape); });
         t.trigger(Command::PrintReport);
     },
     [](FailureToldTest& t) {
         t.prompts.expectFile(t.path("labels.pdf"), 4);
         WhenModal<fm_ReportGen>([&t](fm_ReportGen& report) {
             auto* tabs = report.findChild<QTabWidget*>("C1Tab_Main");
             ASSERT_TRUE(tabs);
             QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
             QTest::mouseClick(report.findChild<QWidget*>("Prt_CustTBarPic(0)"), Qt::LeftButton);
             t.noteStatusLine();
             QTest::keyClick(&report, Qt::Key_Escape);
         });
         t.activate(*t.grid);
         t.trigger(Command::PrintReport);
     },
     "Export Report",
     // A file left under the name, or the part written beside it.
     [](FailureToldTest& t) {
         return int(QDir(t.path("")).entryList({"labels.pdf*"}, QDir::Files | QDir::Hidden).size());
     },
     "labels.pdf"},
};

// The texts of the message boxes shown from `first` on, but for the questions asked before the work.
QStringList boxesFrom(const ScriptedResponder& prompts, size_t first)
{
    QStringList texts;
    for (size_t n = first; n < prompts.shown.size(); ++n)
        if (prompts.shown[n].kind == "message" && (prompts.shown[n].buttons & vb::vbQuestion) != vb::vbQuestion)
            texts << prompts.shown[n].text;
    return texts;
}

// What the user is told of a failed write: no made-up cause, no error number and no name of the
// program's own (a procedure's or a control's, as "f_signals", "FMR_Cmds" or "SyncFix").
void ExpectToldInTheUsersWords(QString text)
{
    const std::string shown = text.toStdString();
    // A path names the user's own file.
    static const QRegularExpression paths(R"((?<=^|[\s(])/[^\s:)]+)");
    // What the file kept follows the cause after a dash ("... - Vosta Labels Changed: 0 before a
    // failure"); a dash elsewhere is the log line's.
    static const QRegularExpression kept(R"( - [^-]*Vosta Labels?[^-]*$)");
    text = QString(text).remove(paths).remove(kept);
    for (const char* never : {"Application-defined", "Unknown error", "Error 3", " - "})
        EXPECT_FALSE(text.contains(never, Qt::CaseInsensitive)) << shown;
    static const QRegularExpression programName(R"(\w_\w|\b[a-z]+[A-Z]\w*|\b[A-Z][a-z]+[A-Z][a-z]\w*)");
    EXPECT_FALSE(programName.match(text).hasMatch())
        << shown << ": names " << programName.match(text).captured().toStdString();
}

// True when a connection of its own can start a write of `file`: no connection of the program holds
// a transaction that wrote.
bool TakesAWriter(const QString& file)
{
    sqlite3* other = nullptr;
    const bool opened =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const bool free =
        opened && sqlite3_exec(other, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(other);
    return free;
}

TEST_P(FailureToldTest, SaysTheActionAndTheDisksCauseAndWhatTheFileKept)
{
    const FailingWriteCase& c = GetParam();
    prompts.allowAnyMessage();
    c.prepare(*this);
    if (HasFatalFailure())
        return;
    const QString before = databaseText(file);
    FailingWrites writes;
    // A disk that failed for good, then one that filled up, from the first write on.
    // The database's words for its failed writes; the system's for a file written past it.
    const QString eio = c.fileWritten ? QString(": Input/output error\\b") : QString("^Disk or file error");
    const QString enospc =
        QString(c.fileWritten ? "(?i): " : "(?i)^") + "(disk full|not enough space on disk|no space left on device)";
    for (const auto& [error, cause] : {std::pair{EIO, eio}, std::pair{ENOSPC, enospc}}) {
        SCOPED_TRACE(error == EIO ? "failing disk" : "full disk");
        main->promptLabel()->clear();
        const size_t firstBox = prompts.shown.size();
        if (!c.fileWritten)
            writes.arm(1, error, true);
        {
            const failing_file_writes::Refused files(c.fileWritten ? path(c.fileWritten) : QString(), error);
            c.act(*this);
        }
        writes.arm(0, 0);
        if (HasFatalFailure())
            return;
        const QString said = saidInDialog.value_or(main->promptLabel()->text());
        saidInDialog.reset();
        const std::string shown = said.toStdString();
        const QString head = QString(c.action) + ": ";
        ASSERT_TRUE(said.startsWith(head)) << shown;
        EXPECT_TRUE(QRegularExpression(cause).match(said.mid(head.size())).hasMatch()) << shown;
        ExpectToldInTheUsersWords(said.mid(head.size()));
        // A box, with pop-ups on, says what the status line says.
        for (const QString& box : boxesFrom(prompts, firstBox)) {
            EXPECT_TRUE(box.contains(said)) << box.toStdString() << "\nwhere the status line says " << shown;
            ExpectToldInTheUsersWords(box.mid(box.indexOf(head) < 0 ? 0 : box.indexOf(head) + head.size()));
        }
        static const QRegularExpression count("(\\d+):? [^:]* before a failure|Changed: (\\d+) before a failure");
        const QRegularExpressionMatch kept = count.match(said);
        const int held = c.kept ? c.kept(*this) : 0;
        if (kept.hasMatch())
            EXPECT_EQ(held, (kept.captured(1) + kept.captured(2)).toInt()) << shown;
        else
            EXPECT_EQ(held, 0) << shown << ": the file holds work the status line does not count";
        EXPECT_EQ(databaseText(file), before) << "the database changed";
        EXPECT_TRUE(TakesAWriter(file)) << "a transaction that wrote is left open";
        EXPECT_TRUE(sqlite3_get_autocommit(db->connection().handle())) << "a transaction is left open";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FailureToldTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailingWriteCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
