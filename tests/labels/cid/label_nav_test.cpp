/*
 * Drives the label navigation against a real database through a stub window. The fixture stores
 * five labels, builds the sorted record source for the slot and loads it into the window's data
 * control. The tests then set the slot's find, sort or pending-label globals, run a command and
 * look at three results: the current key, the last status text and the number of beeps. The sort
 * tests also answer a modal dialog from a queued callback.
 */
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "labels/base/M_LabelNav.h"
#include "labels/cid/M_SortFind.h"
#include "labels/cid/fm_sort.h"
#include "labels/base/M_LabelCmds.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"
#include "support/StatusRecorder.h"

namespace {

// What must hold after a command. The beeps are a running total since the start of the test, not
// those of this step.
struct Step {
    Command command;
    qint32 key;
    QString status;
    int beeps;
};

// The stub window and the global slot arrays must use the same index, or the commands would read
// settings other than those the tests make.
constexpr qint16 kSlot = 1;

// A label window reduced to what the navigation reads: its slot, kind and data control.
class ViewStub : public LabelWindow {
public:
    explicit ViewStub(LabelWindowKind kind) : kind_(kind)
    {
        IMyIndex = kSlot;
        MyFType = kind == LabelWindowKind::Grid ? kKindLabelGrid : kKindSingleLabel;
        data_ = new DataControl(this);
    }
    DataControl* dat_labs() const override { return data_; }
    LabelWindowKind labelWindowKind() const override { return kind_; }
    LabelWindowState& editState() override { return state_; }
    void SetMenuBar() override {}
    void clearPrintedReported() override {}
    dao::Database* labelDatabase() override { return data_->Database().get(); }
    bool saveCurrentLabel() override { return true; }
    void commitPendingEdit() override {}
    void dropPendingEdit() override {}
    void requeryAt(qint32) override {}
    // Returns a public member, so a test can choose the column of a jump without a real grid.
    int currentColumn() const override { return column; }

    int column = -1;

private:
    LabelWindowKind kind_;
    DataControl* data_ = nullptr;
    LabelWindowState state_;
};

// Five labels listed by number, descending: keys 1 to 5 hold numbers 10, 50, 30, 20, 40, so the
// view shows keys 2, 5, 3, 4, 1.  Comments of keys 1, 3 and 5 hold "rack".
class LabelNavTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        gBeepMode = 3;
        gSlots[kSlot].Reset();
        const QString file = makeDatabase("nav.CLD");
        ASSERT_TRUE(DBUpgradeTableCreate(file, "TEQ"));
        ASSERT_TRUE(DBUpgradeTableCreate(file, "SD_"));
        dao::DatabasePtr db = open("nav.CLD");
        const int numbers[] = {10, 50, 30, 20, 40};
        const char* const comments[] = {"rack 1", "desk", "Rack 3", "desk", "rack 5"};
        // Keys follow the order of insertion, so row i gets key i + 1. Only key 4 is tagged, and
        // no label is marked as printed.
        for (int i = 0; i < 5; ++i)
            db->Execute(QString("INSERT INTO A (LZZIC, LZZIN, LZZC1, LZZTA, LZZPR) VALUES ('C%1', %2, '%3', %4, False)")
                            .arg(i + 1)
                            .arg(numbers[i])
                            .arg(comments[i])
                            .arg(i == 3 ? "True" : "False"),
                        dao::dbFailOnError);
        db.reset();
        // Direction 1 is descending. SortSQLBuild turns the settings into RecordSource, so it must
        // run after they are set and before the data control takes the text; Refresh then loads
        // it.
        gSortFind[kSlot].Sort.PresetDir = 1;
        SortSQLBuild(gSortFind[kSlot]);
        view.dat_labs()->DatabaseName = file;
        view.dat_labs()->RecordSource = gSortFind[kSlot].RecordSource;
        view.dat_labs()->Refresh();
        XSetMainServices(&status);
        // Drops any beeps made during the setup, so the tests count from zero.
        responder.beeps = 0;
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and dies with it, so the global pointer to it
        // must be cleared first.
        XSetMainServices(nullptr);
        gSlots[kSlot].Reset();
        LabelDatabaseTest::TearDown();
    }

    void findContaining(const QString& text)
    {
        gSortFind[kSlot].Find = FindSettings();
        gSortFind[kSlot].Find.PresetMode = 1;
        gSortFind[kSlot].Find.PresetText = text;
        // The find commands work from the criteria built here, not from the settings themselves,
        // so each change of the settings needs a new build.
        FindSQLBuild(gSortFind[kSlot]);
    }
    qint32 current() { return LabelCurrentKey(*view.dat_labs()); }
    // value() gives an empty string for an index out of range, so this also holds before the first
    // status text arrives.
    QString lastStatus() const { return status.texts.value(status.texts.size() - 1); }

    StatusRecorder status;
    ScriptedResponder responder;
    ViewStub view{LabelWindowKind::Grid};
};

TEST_F(LabelNavTest, FindCommandsWalkTheMatchesInViewOrderAndStopAtTheEnds)
{
    findContaining("rack");
    // The view shows keys 2, 5, 3, 4, 1, so the matches come as 5, 3, 1, and "Rack 3" is found in
    // spite of its capital. A search past either end stays on its label, adds a beep and changes
    // the status text.
    const Step steps[] = {
        {Command::FindFirst, 5, "Finding Vosta Labels", 0},    {Command::FindNext, 3, "Finding Vosta Labels", 0},
        {Command::FindNext, 1, "Finding Vosta Labels", 0},     {Command::FindNext, 1, kNoMatchingLabels, 1},
        {Command::FindPrevious, 3, "Finding Vosta Labels", 1}, {Command::FindFirst, 5, "Finding Vosta Labels", 1},
        {Command::FindPrevious, 5, kNoMatchingLabels, 2},      {Command::FindLast, 1, "Finding Vosta Labels", 2},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(LabelGoto(step.command, view));
        EXPECT_EQ(current(), step.key) << CommandDesignOf(step.command).caption;
        EXPECT_EQ(lastStatus(), step.status) << CommandDesignOf(step.command).caption;
        EXPECT_EQ(responder.beeps, step.beeps) << CommandDesignOf(step.command).caption;
    }
}

TEST_F(LabelNavTest, AFindOfATextWithWildcardsFindsExactlyTheLabelHoldingIt)
{
    open("nav.CLD")->Execute("UPDATE A SET LZZC1 = 'O''Neil [1]*' WHERE G_TZZPC = 4", dao::dbFailOnError);
    // Read as a pattern, [1]* would also match the "1x" stored here. Key 2 comes first in the
    // view, so such a search would stop on it instead of key 4.
    open("nav.CLD")->Execute("UPDATE A SET LZZC1 = 'O''Neil 1x' WHERE G_TZZPC = 2", dao::dbFailOnError);
    findContaining("O'Neil [1]*");
    EXPECT_TRUE(LabelGoto(Command::FindFirst, view));
    EXPECT_EQ(current(), 4);
    EXPECT_TRUE(LabelGoto(Command::FindNext, view));
    EXPECT_EQ(lastStatus(), kNoMatchingLabels);
}

TEST_F(LabelNavTest, WithoutCriteriaTheFindCommandsStepAndStayAtTheEnds)
{
    findContaining("");
    // Mode 0 switches the criteria off, and the second build is needed because findContaining has
    // already built them for mode 1.
    gSortFind[kSlot].Find.PresetMode = 0;
    FindSQLBuild(gSortFind[kSlot]);
    EXPECT_TRUE(LabelGoto(Command::FindLast, view));
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(lastStatus(), "Finding Last Vosta Label");
    EXPECT_TRUE(LabelGoto(Command::FindNext, view));
    EXPECT_EQ(current(), 1) << "no move past the last label";
    EXPECT_EQ(responder.beeps, 1);
    // Key 4 comes just before key 1 in the view, although its number is 20 and not the next key
    // down.
    EXPECT_TRUE(LabelGoto(Command::FindPrevious, view));
    EXPECT_EQ(current(), 4);
    EXPECT_TRUE(LabelGoto(Command::FindFirst, view));
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(lastStatus(), "Finding First Vosta Label");
}

TEST_F(LabelNavTest, TaggedAndUnprintedLabelsAndRejectedCriteria)
{
    EXPECT_TRUE(LabelGoto(Command::GotoFirstTagged, view));
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(lastStatus(), "Finding Tagged Vosta Labels");
    // Key 4 is the only tagged label, so there is no next one to go to.
    EXPECT_TRUE(LabelGoto(Command::GotoNextTagged, view));
    EXPECT_EQ(lastStatus(), kNoMatchingLabels);
    // All five labels are unprinted, so the last of them is simply the last in the view, key 1.
    EXPECT_TRUE(LabelGoto(Command::GotoLastUnprinted, view));
    EXPECT_EQ(current(), 1);

    // Replaces the built criteria with a column that doesn't exist. The engine rejects it, and the
    // view has to stay where it was.
    gSortFind[kSlot].FindWhere = "LZZNOSUCH = 1";
    EXPECT_FALSE(LabelGoto(Command::FindFirst, view));
    EXPECT_EQ(gErrRec.Source, "LabelGoto");
    EXPECT_EQ(current(), 1);
}

TEST_F(LabelNavTest, AJumpFromAColumnWithoutValuesDoesNothing)
{
    view.column = 0;
    EXPECT_TRUE(LabelGoto(Command::JumpTo, view));
    view.column = 33;
    EXPECT_TRUE(LabelGoto(Command::JumpTo, view));
    // Both calls answer true, so only the missing status text and the unmoved first label, key 2,
    // show that nothing was done.
    EXPECT_TRUE(status.texts.isEmpty());
    EXPECT_EQ(current(), 2);
}

TEST_F(LabelNavTest, LocateTakesThePendingLabelOnce)
{
    // No label has key 99. The request is dropped to -1 even though it failed, so it is not tried
    // again later.
    gDBSlots[kSlot].LabelLocatePending = 99;
    LabelLocatePC(view);
    EXPECT_EQ(lastStatus(), kUnableToLocate);
    EXPECT_EQ(responder.beeps, 1);
    EXPECT_EQ(gDBSlots[kSlot].LabelLocatePending, -1);
    EXPECT_EQ(current(), 2);

    gDBSlots[kSlot].LabelLocatePending = 3;
    LabelLocatePC(view);
    EXPECT_EQ(current(), 3);
    LabelLocatePC(view);
    // The single text is the one for key 99: finding key 3 reports nothing, and neither does the
    // second call, which has no request left.
    EXPECT_EQ(status.texts.size(), 1);

    gDBSlots[kSlot].LLABPC = 4;
    LabelLocatePCQuiet(view);
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(gDBSlots[kSlot].LLABPC, -1);
}

TEST_F(LabelNavTest, TheLastLabelWaitsForAViewWithLabels)
{
    open("nav.CLD")->Execute("DELETE * FROM A", dao::dbFailOnError);
    view.dat_labs()->Refresh();
    gDBSlots[kSlot].LLABPC = 4;
    LabelLocatePCQuiet(view);
    // An empty view can't show the label, so the request stays for a later call, whereas a
    // successful quiet call resets it to -1.
    EXPECT_EQ(gDBSlots[kSlot].LLABPC, 4);

    // This window's data control never received a database or a record source, which is a
    // different state from an open but empty view.
    ViewStub unopened(LabelWindowKind::Single);
    LabelLocatePCQuiet(unopened);
    EXPECT_EQ(gDBSlots[kSlot].LLABPC, 4);
    gDBSlots[kSlot].LabelLocatePending = 4;
    // The other request isn't held back for an unopened view: it reports at once that the label
    // can't be located.
    LabelLocatePC(unopened);
    EXPECT_EQ(lastStatus(), kUnableToLocate);
}

// Answers the sort dialog once it shows: "&Default" then Ok, or Cancel.
void AnswerSortDialog(bool cancel)
{
    // The dialog blocks its caller, so the answer is queued beforehand and runs once the dialog's
    // own event loop is turning. Calling this after SearchSortDriver would be too late.
    QTimer::singleShot(0, [cancel] {
        auto* dialog = qobject_cast<fm_sort*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (cancel) {
            dialog->Cmd_Action[2]->click();
            return;
        }
        dialog->Cmd_Action[7]->click();
        dialog->Cmd_Action[0]->click();
    });
}

TEST_F(LabelNavTest, SortingListsTheLabelsInTheNewOrderOnTheSameLabel)
{
    LabelGoto(Command::FindLast, view);  // key 1, last by number descending
    gSortFind[kSlot].Sort.PresetKind = 3;
    gSortFind[kSlot].Sort.PresetDir = 0;
    SortSQLBuild(gSortFind[kSlot]);
    AnswerSortDialog(true);
    EXPECT_TRUE(SearchSortDriver(view));
    EXPECT_EQ(gSortFind[kSlot].Sort.PresetKind, 3) << "cancelled";

    // Gives key 1 the text T5 and key 5 the text T1. Ascending by this column the keys run 5, 4,
    // 3, 2, 1, which differs from the earlier 2, 5, 3, 4, 1.
    open("nav.CLD")->Execute("UPDATE A SET LZZIT1 = 'T' & (6 - G_TZZPC)", dao::dbFailOnError);
    // The window hears of the label it stays on alone, not of a first label on the way to it.
    QList<qint32> heard;
    // Connected after the cancelled dialog, so the list holds only the moves made by the second
    // sort.
    QObject::connect(view.dat_labs(), &DataControl::Reposition, [&] { heard << current(); });
    AnswerSortDialog(false);
    EXPECT_TRUE(SearchSortDriver(view));
    EXPECT_EQ(gSortFind[kSlot].Sort.PresetKind, 1);
    EXPECT_EQ(view.dat_labs()->RecordSource, gSortFind[kSlot].RecordSource);
    EXPECT_EQ(current(), 1) << "the same label";
    EXPECT_EQ(heard, QList<qint32>{1});
    QList<qint32> order;
    // A clone has its own position, so walking through it doesn't move the view. It starts without
    // a current record, which makes MoveFirst necessary.
    const dao::RecordsetPtr rs = view.dat_labs()->Recordset()->Clone();
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        order << rs->Fields("G_TZZPC").Value().toInt();
    EXPECT_EQ(order, (QList<qint32>{5, 4, 3, 2, 1}));
}

}  // namespace
