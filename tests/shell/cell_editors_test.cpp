// The cell editors of every window built on the data-bound grid and the flex grid, driven by keys
// and clicks with the main window's shortcuts live: Undo gives a cell's stored text back and
// nothing changed is stored when the row is left, and a grid given the focus without a cell
// chosen takes typing into a cell the user sees and may change.
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTest>
#include <algorithm>
#include <functional>

#include "core/ChildCommands.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/f_Equipment.h"
#include "import/F_ImportDBases.h"
#include "import/ImportSource.h"
#include "labels/base/FM_AddLab.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/M_CLGridInit.h"
#include "layouts/editor/F_Layout.h"
#include "notes/f_allnoteit.h"
#include "platform/dao/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "shell/ImportWindows.h"
#include "signals/window/f_signals.h"
#include "support/DataControlButtons.h"
#include "support/LabelSlotTest.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedResponder.h"
#include "wiring/F_Wedit.h"
#include "wiring/M_WiringMemo.h"

namespace {

// A window open in edit mode over rows whose edited cells hold "Stored".
struct OpenedGrid {
    QAbstractItemView* grid = nullptr;
    // The open cell editor (null while none is open).
    std::function<QWidget*()> editor;
    // Makes a cell holding "Stored" the current one.
    std::function<void()> chooseStored;
    // Makes the current row's cell of that column the current one.
    std::function<void()> chooseColumn;
    // For a window that keeps its values itself (a mapping, a report design): how many of them
    // are `text`.
    std::function<int(const QString& text)> holding;
    // For a window whose record is more than one grid row: leaves the record as the user does.
    std::function<void()> leaveRecord;
};

QWidget* openLineEditor(QAbstractItemView& grid)
{
    for (auto* line : grid.findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}

class CellEditorsTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("cells.CLD", 3, true);
        QApplication::setActiveWindow(main.get());
    }

    template <typename Window>
    Window* showSlotWindow(qint16 kind, QPointer<SlotWindow>& entry)
    {
        DBShowWIn(kSlot, kind);
        QApplication::processEvents();
        return qobject_cast<Window*>(entry.data());
    }

    // The window's grid with its cells of `column`, the first row's holding "Stored".
    OpenedGrid onDBGrid(ChildWindow& window, DBGrid& grid, int column)
    {
        shown = &window;
        return {&grid, [&grid] { return grid.editorWidget(); },
                [&grid, column] {
                    grid.setRow(0);
                    grid.setCol(column);
                },
                [&grid, column] { grid.setCol(column); }};
    }

    static int columnOf(DBGrid& grid, const QString& field)
    {
        for (int col = 0; col < grid.Columns().Count(); ++col)
            if (grid.Columns(col).DataField() == field)
                return col;
        return -1;
    }

    void command(Command given)
    {
        TriggerCommand(*shown, given);
        QApplication::processEvents();
    }

    OpenedGrid signalsGrid(int page, DBGrid* f_signals::*grid, int column)
    {
        db->Execute("DELETE FROM SD_");
        db->Execute("DELETE FROM SDB_");
        for (int i = 0; i < 2; ++i) {
            db->Execute(
                "INSERT INTO SD_ (CA, NA, NO, AC, BC, CPC, BPC, L1, SFI) VALUES (0, ?, 'Stored', 0, 0, 0, 0, 0, 0)",
                {QString("Signal %1").arg(i)});
            db->Execute(
                "INSERT INTO SDB_ (NA, NO, L1, SFI, SFI_T, SFV, SIGS_, SIGS_T, AC, BC) VALUES (?, 'Stored', 0, "
                "0, 0, 0, 0, 0, 0, 0)",
                {QString("[V%1]").arg(i)});
        }
        const QVariant first = scalar(*db, "SELECT min(G_TZZPC) FROM SD_");
        const QVariant virtualKey = scalar(*db, "SELECT min(G_TZZPC) FROM SDB_");
        for (int i = 0; i < 2; ++i)
            db->Execute("INSERT INTO SD_ (CA, NA, NO, AC, BC, CPC, BPC) VALUES (1, '', 'Stored', 0, 0, ?, ?)",
                        {first, virtualKey});
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = -1;
        auto* window = showSlotWindow<f_signals>(kKindSignals, gSlotForms[kSlot].Signals);
        TriggerCommand(*window, Command::AllowEdit);
        window->C1Tab1_Main->setCurrentIndex(page);
        QApplication::processEvents();
        return onDBGrid(*window, *(window->*grid), column);
    }

public:
    OpenedGrid labelGrid()
    {
        db->Execute("UPDATE A SET LZZAD = 'Stored'");
        F_CLGrid* window = openGrid();
        TriggerCommand(*window, Command::AllowEdit);
        return onDBGrid(*window, *window->TDbG_MLabs, CLCol::TermA);
    }
    OpenedGrid equipment()
    {
        for (const char* name : {"Rack 1", "Rack 2"})
            db->Execute(
                "INSERT INTO TEQ (TEQNA, TEQLOC, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES (?, 'Stored', 0, "
                "0, 0, 0, 0)",
                {QString::fromLatin1(name)});
        auto* window = showSlotWindow<f_Equipment>(kKindEquipment, gSlotForms[kSlot].Equipment);
        TriggerCommand(*window, Command::AllowEdit);
        return onDBGrid(*window, *window->tdbg_Equip, columnOf(*window->tdbg_Equip, "TEQLOC"));
    }
    // The signals grid's notes, a member's description and a virtual signal's notes.
    OpenedGrid signalNotes() { return signalsGrid(0, &f_signals::tdbg_signals, 5); }
    OpenedGrid memberDescription() { return signalsGrid(0, &f_signals::tdbg_VirtInSig, 4); }
    OpenedGrid virtualNotes() { return signalsGrid(1, &f_signals::tdbg_virtuals, 2); }
    // A member's virtual signal, picked from the list its cell's button opens.
    OpenedGrid memberVirtual() { return signalsGrid(0, &f_signals::tdbg_VirtInSig, 3); }
    OpenedGrid signalPresets()
    {
        db->Execute("DELETE FROM SDP_");
        for (const char* name : {"Stored", "Stored 2"})
            db->Execute("INSERT INTO SDP_ (NA, NO, SY, FM, EN, MO, TR, LO) VALUES (?, '', -1, 0, 0, 0, 0, 0)",
                        {QString::fromLatin1(name)});
        auto* window = showSlotWindow<f_signals>(kKindSignals, gSlotForms[kSlot].Signals);
        TriggerCommand(*window, Command::AllowEdit);
        window->C1Tab1_Main->setCurrentIndex(2);
        QApplication::processEvents();
        FlexGrid& grid = *window->VSFG_SigPresets;
        return {&grid, [&grid] { return openLineEditor(grid); }, [&grid] { grid.Select(1, 1); }, {}};
    }
    OpenedGrid notes()
    {
        for (int i = 0; i < 2; ++i)
            db->Execute("INSERT INTO NOD_ (C, O, M, T, S, D) VALUES ('', ?, ?, '', 'Stored', '')",
                        {QDateTime::currentDateTime(), QDateTime::currentDateTime()});
        auto* window = showSlotWindow<f_allnoteit>(kKindNotes, gSlotForms[kSlot].Notes);
        QTest::mouseClick(main->toolbarButton(3), Qt::LeftButton);  // allow changes
        FlexGrid& grid = *window->VSFG_Notes;
        return {&grid, [&grid] { return openLineEditor(grid); }, [&grid] { grid.Select(1, 4); },
                [&grid] { grid.Select(grid.Row(), 4); }};
    }
    // The wiring of the first label, two lines whose IDs are "Stored"; the label is the record.
    OpenedGrid wiring()
    {
        db->Execute("UPDATE A SET LZZWI = 'Stored' & Chr(13) & 'Stored' & Chr(13)");
        auto* window = showSlotWindow<F_Wedit>(kKindWiring, gSlotForms[kSlot].Wiring);
        if (!window->Loaded())
            window->Form_Activate();
        TriggerCommand(*window, Command::AllowEdit);
        shown = window;
        FlexGrid& grid = *window->vsFArr_Wiring;
        QLineEdit* editor = window->Txt_UsrData;
        OpenedGrid opened{&grid, [editor]() -> QWidget* { return editor->isVisible() ? editor : nullptr; },
                          [&grid] { grid.Select(kWiringFirstRow, 0); }, [&grid] { grid.Select(grid.Row(), 0); }};
        opened.leaveRecord = [window] {
            QTest::mouseClick(DataControlButton(*window->Dat_Labs, ">"), Qt::LeftButton);
            QApplication::processEvents();
        };
        return opened;
    }
    // The import's mapping of a file, its second field given the value "Stored".
    OpenedGrid importMapping()
    {
        const QString source = path("cables.csv");
        writeFile(source, "EQ1,first,7\r\nEQ2,second,8\r\n");
        ImportDBasesShow();
        QApplication::processEvents();
        auto* window = qobject_cast<F_ImportDBases*>(main->mdiArea()->activeSubWindow()->widget());
        {
            ScriptedResponder files;
            files.expectFile(source, kImportCommaSeparated + 1);
            QTest::mouseClick(window->Cmd_DBOpen, Qt::LeftButton);
        }
        QTest::mouseClick(window->cmd_action2, Qt::LeftButton);  // Next >>
        FlexGrid& grid = *window->TDBG_Defaults;
        OpenedGrid opened{&grid, [&grid] { return openLineEditor(grid); }, [&grid] { grid.Select(2, 3); },
                          [&grid] { grid.Select(grid.Row(), 3); }};
        opened.holding = [window](const QString& text) {
            return int(std::count_if(window->Mapping.begin(), window->Mapping.end(),
                                     [&text](const MappingRow& row) { return row.UserValue == text; }));
        };
        typeInto(opened, "Stored");
        return opened;
    }
    // A connections report's design, the heading of its second column "Stored".
    OpenedGrid reportDesigner()
    {
        EXPECT_TRUE(RPT_Generator_Init());
        report = std::make_unique<fm_ReportGen>(main.get());
        report->IRPT_Type = 3;
        report->IRPT_DBName = file;
        report->show();
        QApplication::processEvents();
        auto* tabs = report->findChild<QTabWidget*>("C1Tab_Main");
        tabs->setCurrentIndex(1);
        QTest::mouseClick(report->findChild<QPushButton*>("cmd_Setup(2)"), Qt::LeftButton);
        FlexGrid& grid = *report->findChild<FlexGrid*>("VSFG_Layout");
        fm_ReportGen* window = report.get();
        OpenedGrid opened{&grid, [&grid] { return openLineEditor(grid); }, [&grid] { grid.Select(1, 2); },
                          [&grid] { grid.Select(grid.Row(), 2); }};
        opened.holding = [window](const QString& text) {
            const auto& columns = window->model().Columns.All();
            return int(std::count_if(columns.begin(), columns.end(),
                                     [&text](const ReportColumn& column) { return column.Heading == text; }));
        };
        typeInto(opened, "Stored");
        return opened;
    }
    // The layouts' list, whose rows are picked and never typed into.
    OpenedGrid layouts()
    {
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZBA = slot.PUZZBE = slot.PUZZBD = -1;
        auto* window = showSlotWindow<F_Layout>(kKindLayouts, gSlotForms[kSlot].Layouts);
        shown = window;
        auto* list = window->findChild<QTableWidget*>("VSFG_Layouts");
        return {list, [list] { return openLineEditor(*list); }, {}, {}};
    }

    // Types `text` into the chosen cell and ends the edit by Enter.
    void typeInto(const OpenedGrid& opened, const QString& text)
    {
        opened.chooseStored();
        opened.grid->setFocus();
        QTest::keyClicks(opened.grid, text.left(1));
        QWidget* editor = opened.editor();
        ASSERT_NE(editor, nullptr) << "no editor opened";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Each window's own way to add a row, which it makes the current one.
    void addLabel([[maybe_unused]] ScriptedResponder& prompts)
    {
        gDBSlots[kSlot].AddCount = 1;
        WhenModal<FM_AddLab>([](FM_AddLab& dialog) { QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton); });
        command(Command::RecordAddNew);
    }
    void addEquipment([[maybe_unused]] ScriptedResponder& prompts)
    {
        prompts.expectInput("Add New Equipment", QString("Rack 9"));
        command(Command::RecordAddNew);
    }
    void addSignal([[maybe_unused]] ScriptedResponder& prompts)
    {
        prompts.expectInput("Add New Signal", QString("Signal 9"));
        command(Command::RecordAddNew);
    }
    void addMember([[maybe_unused]] ScriptedResponder& prompts)
    {
        QToolBar& bar = *qobject_cast<f_signals*>(shown)->tbar_inc_virtuals;
        QTest::mouseClick(bar.widgetForAction(bar.findChild<QAction*>("V_ADD")), Qt::LeftButton);
        QApplication::processEvents();
    }
    void addVirtual([[maybe_unused]] ScriptedResponder& prompts)
    {
        prompts.expectInput("Add New Virtual Signal", QString("V9"));
        prompts.expectMessage("Automaticlly create Signal also", vb::vbNo);
        command(Command::RecordAddNew);
    }

    // Puts "Saved" into the current cell as the user does: typed into its editor, or, for a member's
    // virtual signal, "[V1]" picked from the list of its cell's button.
    void typeSaved(const OpenedGrid& opened)
    {
        QTest::keyClicks(opened.grid, "S");
        QWidget* editor = opened.editor();
        ASSERT_NE(editor, nullptr) << "no editor opened";
        QTest::keyClicks(editor, "aved");
    }
    void pickVirtual(const OpenedGrid& opened)
    {
        auto& grid = static_cast<DBGrid&>(*opened.grid);
        const QRect cell = grid.visualRect(grid.currentIndex());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 2, cell.center().y()));
        QListWidget& list = *qobject_cast<f_signals*>(shown)->lst_data[1];
        ASSERT_TRUE(list.isVisible()) << "the cell's button opened no list";
        QListWidgetItem* item = list.findItems("[V1]", Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    }

    void TearDown() override
    {
        report.reset();
        LabelSlotTest::TearDown();
    }

    // How many stored values are `text`: counted by `countSql`, or by the window that keeps them.
    int holding(const OpenedGrid& opened, const char* countSql, const QString& text)
    {
        return countSql ? scalar(*db, countSql).toInt() : opened.holding(text);
    }

    ChildWindow* shown = nullptr;
    // The report designer, a dialog of its own.
    std::unique_ptr<fm_ReportGen> report;
};

struct CellWindow {
    const char* name;
    OpenedGrid (CellEditorsTest::*open)();
    // Counts the stored rows that hold the typed "Wrong" anywhere it may land (null: the window
    // keeps its values itself and counts them).
    const char* wrongCount;
    // The first shown column takes no text: a key there opens its list of choices.
    bool firstColumnPicks = false;
    // The grid's cells are picked, never typed into.
    bool noCellEditor = false;
};

// A grid whose rows are written by its window's Save.
struct SaveWindow {
    const char* name;
    OpenedGrid (CellEditorsTest::*open)();
    // Null where the grid adds no row of its own.
    void (CellEditorsTest::*addRow)(ScriptedResponder&);
    void (CellEditorsTest::*enter)(const OpenedGrid&);
    // Counts the stored rows that hold what `enter` put in (null: the window counts them).
    const char* savedCount;
    // Each cell is stored when its edit ends: nothing is ever pending.
    bool storedAtOnce = false;
};

const CellWindow kWindows[] = {
    {"LabelGrid", &CellEditorsTest::labelGrid, "SELECT count(*) FROM A WHERE LZZAD = 'Wrong'"},
    {"Equipment", &CellEditorsTest::equipment, "SELECT count(*) FROM TEQ WHERE TEQLOC = 'Wrong'"},
    {"Signals", &CellEditorsTest::signalNotes, "SELECT count(*) FROM SD_ WHERE NO = 'Wrong'"},
    {"SignalMembers", &CellEditorsTest::memberDescription, "SELECT count(*) FROM SD_ WHERE NO = 'Wrong'"},
    {"VirtualSignals", &CellEditorsTest::virtualNotes, "SELECT count(*) FROM SDB_ WHERE NO = 'Wrong'"},
    {"Notes", &CellEditorsTest::notes, "SELECT count(*) FROM NOD_ WHERE S = 'Wrong'", true},
    {"SignalPresets", &CellEditorsTest::signalPresets, "SELECT count(*) FROM SDP_ WHERE NA LIKE '*Wrong*'"},
    {"Wiring", &CellEditorsTest::wiring, "SELECT count(*) FROM A WHERE LZZWI LIKE '*Wrong*'"},
    {"ImportMapping", &CellEditorsTest::importMapping, nullptr},
    {"ReportDesigner", &CellEditorsTest::reportDesigner, nullptr},
    {"Layouts", &CellEditorsTest::layouts, nullptr, false, true},
};

std::vector<CellWindow> TypedIntoWindows()
{
    std::vector<CellWindow> typed;
    std::copy_if(std::begin(kWindows), std::end(kWindows), std::back_inserter(typed),
                 [](const CellWindow& window) { return !window.noCellEditor; });
    return typed;
}

// A point of the grid's area that no cell covers: below the rows, or right of the columns where the
// rows fill the area.
QPoint besideTheCells(QAbstractItemView& grid)
{
    const QSize area = grid.viewport()->size();
    const QAbstractItemModel& cells = *grid.model();
    const QRect lastRow = grid.visualRect(cells.index(cells.rowCount() - 1, 0));
    auto* table = qobject_cast<QTableView*>(&grid);
    if (!table || (lastRow.isValid() && lastRow.bottom() < area.height() - 4))
        return {5, area.height() - 3};
    return {area.width() - 3, 5};
}

QString cellText(const QAbstractItemView& grid, const QModelIndex& cell)
{
    return grid.model()->index(cell.row(), cell.column()).data().toString();
}

class CellEditors : public CellEditorsTest, public testing::WithParamInterface<CellWindow> {};

// A stored text typed over and taken back by Ctrl+Z is the stored text again, in the editor, in
// the cell once the row is left, and in the file.
TEST_P(CellEditors, UndoGivesTheStoredTextBackAndLeavingTheRowStoresNothing)
{
    const CellWindow& window = GetParam();
    ScriptedResponder prompts;
    const OpenedGrid opened = (this->*window.open)();
    ASSERT_NE(opened.grid, nullptr);
    if (HasFatalFailure())
        return;
    opened.chooseStored();
    opened.grid->setFocus();
    const QModelIndex cell = opened.grid->currentIndex();
    ASSERT_EQ(cellText(*opened.grid, cell), "Stored");
    QTest::keyClicks(opened.grid, "W");
    QWidget* editor = opened.editor();
    ASSERT_NE(editor, nullptr) << "no editor opened";
    QTest::keyClicks(editor, "rong");
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    // The wiring's editor types after the cell's text.
    ASSERT_TRUE(line->text() == "Wrong" || line->text() == "StoredWrong") << line->text().toStdString();
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(line->text(), "Stored");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(opened.grid, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_NE(opened.grid->currentIndex().row(), cell.row()) << "the row was not left";
    EXPECT_EQ(cellText(*opened.grid, cell), "Stored");
    if (opened.leaveRecord)
        opened.leaveRecord();
    EXPECT_EQ(holding(opened, window.wrongCount, "Wrong"), 0);
    EXPECT_EQ(holding(opened, window.wrongCount, "StoredWrong"), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryGridWindow, CellEditors, testing::ValuesIn(TypedIntoWindows()),
                         [](const testing::TestParamInfo<CellWindow>& info) { return std::string(info.param.name); });

class FocusedGrids : public CellEditorsTest, public testing::WithParamInterface<std::tuple<CellWindow, bool>> {};

// The grid given the focus by Tab, or by a click beside its cells, with no cell chosen: a typed key
// goes to a shown cell that takes it (its editor, or the type-ahead of a name), and a cell editor's
// text is kept in that cell when the row is left.
TEST_P(FocusedGrids, TypingLandsInAShownEditableColumn)
{
    const auto& [window, byClick] = GetParam();
    ScriptedResponder prompts;
    const OpenedGrid opened = (this->*window.open)();
    if (HasFatalFailure())
        return;
    QAbstractItemView& grid = *opened.grid;
    if (byClick)
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, besideTheCells(grid));
    else
        grid.setFocus(Qt::TabFocusReason);
    // A click opens the wiring's editor on the current cell.
    ASSERT_TRUE(grid.hasFocus() || (opened.editor() && opened.editor()->hasFocus()));
    QTest::keyClicks(QApplication::focusWidget(), "q");
    const QModelIndex cell = grid.currentIndex();
    if (auto* table = qobject_cast<QTableView*>(&grid)) {
        EXPECT_FALSE(table->isColumnHidden(cell.column())) << "column " << cell.column();
    }
    if (window.firstColumnPicks || window.noCellEditor) {
        EXPECT_EQ(opened.editor(), nullptr) << "the key opened an editor on column " << cell.column();
        return;
    }
    auto* typedInto = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(typedInto, nullptr) << "the key went to no text box, on cell " << cell.row() << "," << cell.column();
    EXPECT_TRUE(typedInto->isVisible());
    EXPECT_GT(typedInto->width(), 2) << "the key went to a box over a cell that is not shown";
    const QString typed = typedInto->text();
    EXPECT_TRUE(typed.endsWith("q")) << typed.toStdString();
    QWidget* editor = opened.editor();
    if (editor != typedInto) {
        QTest::keyClick(typedInto, Qt::Key_Escape);  // a name's type-ahead
        return;
    }
    QTest::keyClick(editor, Qt::Key_Down);
    QApplication::processEvents();
    // The rows may be in another order once read again.
    QStringList column;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        column << grid.model()->index(row, cell.column()).data().toString();
    EXPECT_TRUE(column.contains(typed)) << "column " << cell.column() << ": " << column.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGridWindow, FocusedGrids, testing::Combine(testing::ValuesIn(kWindows), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<CellWindow, bool>>& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "_Click" : "_Tab");
                         });

// How the value put into a cell is ended, and what stores it.
struct SaveEnding {
    const char* name;
    Qt::Key end;
    Qt::Key store;
    Qt::KeyboardModifiers storeModifiers;
};

const SaveEnding kEndings[] = {
    {"EnterDown", Qt::Key_Return, Qt::Key_Down, Qt::NoModifier},
    {"EnterSave", Qt::Key_Return, Qt::Key_S, Qt::ControlModifier},
    {"TabSave", Qt::Key_Tab, Qt::Key_S, Qt::ControlModifier},
};

const SaveWindow kSaveWindows[] = {
    {"LabelGrid", &CellEditorsTest::labelGrid, &CellEditorsTest::addLabel, &CellEditorsTest::typeSaved,
     "SELECT count(*) FROM A WHERE LZZAD = 'Saved'"},
    {"Equipment", &CellEditorsTest::equipment, &CellEditorsTest::addEquipment, &CellEditorsTest::typeSaved,
     "SELECT count(*) FROM TEQ WHERE TEQLOC = 'Saved'"},
    {"Signals", &CellEditorsTest::signalNotes, &CellEditorsTest::addSignal, &CellEditorsTest::typeSaved,
     "SELECT count(*) FROM SD_ WHERE CA = 0 AND NO = 'Saved'"},
    {"SignalMembers", &CellEditorsTest::memberDescription, &CellEditorsTest::addMember, &CellEditorsTest::typeSaved,
     "SELECT count(*) FROM SD_ WHERE CA = 1 AND NO = 'Saved'"},
    {"SignalMemberPicked", &CellEditorsTest::memberVirtual, &CellEditorsTest::addMember, &CellEditorsTest::pickVirtual,
     "SELECT count(*) FROM SD_ WHERE CA = 1 AND BPC = (SELECT G_TZZPC FROM SDB_ WHERE NA = '[V1]')"},
    {"VirtualSignals", &CellEditorsTest::virtualNotes, &CellEditorsTest::addVirtual, &CellEditorsTest::typeSaved,
     "SELECT count(*) FROM SDB_ WHERE NO = 'Saved'"},
    // One label is one record of the wiring window: Down moves between its lines, and the label is
    // stored when it is left or saved.
    {"Wiring", &CellEditorsTest::wiring, nullptr, &CellEditorsTest::typeSaved,
     "SELECT count(*) FROM A WHERE LZZWI LIKE '*Saved*'"},
    {"Notes", &CellEditorsTest::notes, nullptr, &CellEditorsTest::typeSaved,
     "SELECT count(*) FROM NOD_ WHERE S = 'Saved'", true},
    {"ImportMapping", &CellEditorsTest::importMapping, nullptr, &CellEditorsTest::typeSaved, nullptr, true},
};

using SaveCase = std::tuple<SaveWindow, bool, SaveEnding>;

// Every window with every ending, in a row it had and in one it adds where it adds rows.
std::vector<SaveCase> SaveCases()
{
    std::vector<SaveCase> cases;
    for (const SaveWindow& window : kSaveWindows)
        for (const bool newRow : {false, true})
            for (const SaveEnding& ending : kEndings)
                if (!newRow || window.addRow)
                    cases.emplace_back(window, newRow, ending);
    return cases;
}

class SavedGrids : public CellEditorsTest, public testing::WithParamInterface<SaveCase> {};

// A value typed or picked into a row the window has just added, or into a row it had, and ended
// by Enter or Tab is a pending change: Save is offered for it, and the next Down (even from the
// last row) or Save (Ctrl+S through the main window) stores it. A window that stores each cell
// as its edit ends holds the value once it is ended, and offers no Save for it.
TEST_P(SavedGrids, APendingValueIsOfferedToSaveAndStored)
{
    const auto& [window, newRow, ending] = GetParam();
    ScriptedResponder prompts;
    const OpenedGrid opened = (this->*window.open)();
    if (HasFatalFailure())
        return;
    QAbstractItemView& grid = *opened.grid;
    if (newRow) {
        const int rows = grid.model()->rowCount();
        (this->*window.addRow)(prompts);
        prompts.verifyAllShown();
        QApplication::setActiveWindow(main.get());  // back from the window's box
        ASSERT_EQ(grid.model()->rowCount(), rows + 1);
        ASSERT_EQ(grid.currentIndex().row(), rows) << "the added row is not the current last row";
        opened.chooseColumn();
    } else {
        opened.chooseStored();
    }
    grid.setFocus();
    const auto saved = [&] { return holding(opened, window.savedCount, "Saved"); };
    const int before = saved();
    (this->*window.enter)(opened);
    if (HasFatalFailure())
        return;
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), ending.end);
    QApplication::processEvents();
    QAction* save = main->commandAction(Command::RecordSave);
    if (window.storedAtOnce) {
        EXPECT_EQ(saved(), before + 1) << "the ended edit is not stored";
        EXPECT_FALSE(save->isEnabled()) << "Save is offered with nothing pending";
    } else if (saved() == before) {  // Tab from a row's last cell leaves the row, which stores it
        EXPECT_TRUE(save->isEnabled()) << "Save is not offered for the pending value";
    }
    QTest::keyClick(QApplication::focusWidget(), ending.store, ending.storeModifiers);
    QApplication::processEvents();
    if (opened.leaveRecord && ending.store == Qt::Key_Down) {
        EXPECT_EQ(saved(), before) << "Down left the record";
        EXPECT_TRUE(save->isEnabled()) << "Save is not offered for the pending value";
        opened.leaveRecord();
    }
    EXPECT_EQ(saved(), before + 1) << "the file does not hold the value";
    if (auto* dataGrid = qobject_cast<DBGrid*>(&grid)) {
        EXPECT_FALSE(dataGrid->DataChanged());
    }
    EXPECT_FALSE(save->isEnabled()) << "Save is still offered with nothing pending";
}

INSTANTIATE_TEST_SUITE_P(EveryGridWindow, SavedGrids, testing::ValuesIn(SaveCases()),
                         [](const testing::TestParamInfo<SaveCase>& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "_NewRow_" : "_ExistingRow_")
                                    + std::get<2>(info.param).name;
                         });

}  // namespace
