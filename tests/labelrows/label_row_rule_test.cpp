#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/ChildCommands.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "import/ImportMapping.h"
#include "import/ImportRun.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/grid/FM_ColEdit.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/M_ColEdit.h"
#include "labels/view/F_CLabel.h"
#include "library/M_CCDB.h"
#include "wiring/F_Wedit.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"

// Every writer of a label row gives the row the version and uniqueness mask of the one label row
// rule: the label windows (typed into), find and replace (all at once and answered row by row),
// tagging from the grid, Add Copy, the wiring window and import, with the uniqueness test on and
// off, over labels marked not unique by an earlier test, never tested, or unique by a test that
// no longer holds.

namespace {

constexpr int kComment1Bit = 128;
constexpr int kComment2Column = 19;  // of the label field table
constexpr int kComment2Box = 14;     // of the single-label window

enum class Writer { Grid, SingleLabel, ColumnEdit, Replace, TagAll, AddCopy, Wiring, Import };

const char* nameOf(Writer writer)
{
    switch (writer) {
    case Writer::Grid:
        return "Grid";
    case Writer::SingleLabel:
        return "SingleLabel";
    case Writer::ColumnEdit:
        return "ColumnEdit";
    case Writer::Replace:
        return "Replace";
    case Writer::TagAll:
        return "TagAll";
    case Writer::AddCopy:
        return "AddCopy";
    case Writer::Wiring:
        return "Wiring";
    case Writer::Import:
        return "Import";
    }
    return "";
}

// The written label as it was stored before the write: its mask and version (Null when absent),
// and the version a write gives it: one more, a Null version counting as 0.
struct Start {
    qint32 mask;
    std::optional<qint32> version;
    qint32 raised;
    const char* name;
};
const Start kStarts[] = {
    {kComment1Bit, 5, 6, "MarkedNotUnique"},
    {-1, std::nullopt, 1, "NeverTestedNullVersion"},
    {0, 7, 8, "MarkedUnique"},
};

struct Case {
    Writer writer;
    bool testOn;
    Start start;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << nameOf(c.writer) << ", test " << (c.testOn ? "on" : "off") << ", " << c.start.name;
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Writer writer : {Writer::Grid, Writer::SingleLabel, Writer::ColumnEdit, Writer::Replace, Writer::TagAll,
                                Writer::AddCopy, Writer::Wiring, Writer::Import})
        for (const bool on : {true, false})
            for (const Start& start : kStarts) {
                cases.push_back({writer, on, start});
                if (writer == Writer::Import)
                    break;  // a new label: nothing of it was stored before
            }
    return cases;
}

// What the written label holds afterwards.
struct Stored {
    std::optional<qint32> version;  // none: Null
    qint32 mask;
};

// Label 1 (comment 1 "dup", comment 2 empty) shares its comment 1 with label 2; the uniqueness
// test, when on, tests comment 1 alone.  Each writer writes label 1, or a new label with
// comment 1 "dup".
class LabelRowRuleTest : public LabelSlotTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("rules.CLD", 3, true);
        const Case& c = GetParam();
        db->Execute("UPDATE A SET LZZC1 = 'dup' WHERE G_TZZPC In (1, 2)");
        db->Execute("UPDATE A SET LZZUN = ?, G_TZZV = ? WHERE G_TZZPC = 1",
                    {c.start.mask, c.start.version ? QVariant(*c.start.version) : QVariant()});
        gSlotUnique[kSlot] = {};
        if (c.testOn)
            gSlotUnique[kSlot].FieldFlags[7] = -1;
    }
    void TearDown() override
    {
        LabelSlotTest::TearDown();
        gSlotUnique[kSlot] = {};
        CCDB_InitDe();
    }

    // Opens the slot's window of `kind` as the slot's window table does.
    template <typename Window, typename Opened>
    static Window* showWindow(qint16 kind, Opened opened)
    {
        DBShowWIn(kSlot, kind);
        QApplication::processEvents();
        return qobject_cast<Window*>(opened());
    }

    // Each writer's way of writing; the key of the written label.
    qint32 write(Writer writer)
    {
        switch (writer) {
        case Writer::Grid: {
            F_CLGrid* grid = openGrid();
            allowEditing(*grid);
            grid->TDbG_MLabs->setCol(kComment2Column);
            grid->TDbG_MLabs->setFocus();
            QTest::keyClick(gridKeyTarget(*grid), 'x');
            QTest::keyClick(gridKeyTarget(*grid), Qt::Key_Down);
            return 1;
        }
        case Writer::SingleLabel: {
            auto* window = showWindow<F_CLabel>(kKindSingleLabel, [] { return gSlotForms[kSlot].SingleLabel.data(); });
            if (!window->Initialised())
                window->Form_Activate();
            allowEditing(*window);
            QTest::keyClicks(window->Txt_Field[kComment2Box], "x");
            window->Dat_Labs->Recordset()->MoveNext();
            return 1;
        }
        case Writer::ColumnEdit: {
            F_CLGrid* grid = openGrid();
            FM_ColEdit dialog(grid);
            dialog.IMyIndex = kSlot;
            dialog.IHasCurrent = true;
            dialog.Form_Load();
            dialog.Cmb_Field->setCurrentIndex(kComment2Column);
            emit dialog.Cmb_Field->activated(kComment2Column);
            dialog.Txt_replace[0]->setText("");  // finds the empty cells
            dialog.Txt_replace[1]->setText("x");
            dialog.Opt_Rows[0]->setChecked(true);
            dialog.Cmd_ReplaceAll->click();
            return 1;
        }
        case Writer::Replace: {
            const dao::RecordsetPtr rs = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dao::dbOpenDynaset);
            ColEditChoice choice;
            choice.column = kComment2Column;
            choice.withText = "x";
            struct : ColEditPrompt {
                ColEditAction ask(const QString&) override { return ColEditAction::Replace; }
            } answers;
            SyncCounters sync;
            ColEditRun({*db, kSlot, sync}, *rs, ColEditRows::Current, {}, choice, true, answers);
            return 1;
        }
        case Writer::TagAll: {
            F_CLGrid* grid = openGrid();
            TriggerCommand(*grid, Command::TagAll);
            return 1;
        }
        case Writer::AddCopy: {
            DBSlotInfo& settings = gDBSlots[kSlot];
            settings.AddKind = 1;
            settings.AddCount = 1;
            settings.AddApplyIncDec = 0;
            settings.AddNewCID = 0;
            settings.SZZAI = 0;
            const dao::RecordsetPtr rs = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dao::dbOpenDynaset);
            SyncCounters sync;
            LabelCommandView view;
            view.slot = kSlot;
            view.database = db.get();
            view.recordset = rs.get();
            view.hasCurrent = true;
            view.sync = &sync;
            view.refresh = [&rs] {
                rs->Requery();
                return rs.get();
            };
            EXPECT_TRUE(LabelAddRun(view, false));
            return 4;
        }
        case Writer::Wiring: {
            auto* window = showWindow<F_Wedit>(kKindWiring, [] { return gSlotForms[kSlot].Wiring.data(); });
            if (!window->Loaded())
                window->Form_Activate();
            allowEditing(*window);
            FlexGrid& cells = *window->vsFArr_Wiring;
            const QPoint cell = cells.visualRect(cells.model()->index(2, 1)).center();
            cells.ShowCell(2, 1);
            QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseClick(cells.viewport(), Qt::LeftButton, {}, cell);
            QTest::keyClicks(window->Txt_UsrData, "x");
            QTest::keyClick(window->Txt_UsrData, Qt::Key_Return);
            window->Dat_Labs->Recordset()->MoveNext();
            return 1;
        }
        case Writer::Import: {
            MappingTable mapping = MappingDefaults();
            mapping[18].SourceCode = kSourceImported;
            mapping[18].UserValue.clear();
            mapping[18].SourceColumn = 0;
            const ImportRecords records{QStringList{QStringLiteral("dup")}};
            const ImportResult result = ImportRun(mapping, records, kSlot, true, [](qint32, qint32) { return false; });
            EXPECT_EQ(result.Imported, 1);
            return 4;
        }
        }
        return -1;
    }

    // What the rule makes of the label: a write of a stored label raises its version and, unless
    // it writes a mark, gives it the mask of the test as it stands (0 with the test off, whatever
    // an earlier test left); a new label keeps the version it starts with (a copy its source's, an
    // import the new label's 0) and is tested as well.
    static Stored expected(const Case& c)
    {
        const qint32 tested = c.testOn ? kComment1Bit : 0;
        switch (c.writer) {
        case Writer::AddCopy:
            return {c.start.version, tested};
        case Writer::Import:
            return {0, tested};
        case Writer::TagAll:
            return {c.start.raised, c.start.mask};
        default:
            return {c.start.raised, tested};
        }
    }
};

TEST_P(LabelRowRuleTest, TheWrittenLabelHoldsTheRulesVersionAndMask)
{
    const Case& c = GetParam();
    const qint32 key = write(c.writer);
    ASSERT_FALSE(HasFailure());
    if (c.writer != Writer::TagAll && c.writer != Writer::AddCopy && c.writer != Writer::Import) {
        EXPECT_NE(value("LZZC2", key).toString() + value("LZZWI", key).toString(), "") << "the writer wrote the label";
    }
    const Stored want = expected(c);
    const QVariant version = value("G_TZZV", key);
    EXPECT_EQ(version.isNull() ? std::nullopt : std::optional<qint32>(version.toInt()), want.version);
    EXPECT_EQ(value("LZZUN", key).toInt(), want.mask);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, LabelRowRuleTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return std::string(nameOf(c.writer)) + (c.testOn ? "_TestOn_" : "_TestOff_")
                                    + (c.writer == Writer::Import ? "NewLabel" : c.start.name);
                         });

}  // namespace
