#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <functional>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "labels/view/F_CLabel.h"
#include "platform/dao/Connection.h"
#include "platform/ui/DataControl.h"
#include "shell/F_Main.h"
#include "support/FailingWrites.h"
#include "support/LabelSlotTest.h"
#include "support/PopupAnswer.h"
#include "support/SaidCount.h"
#include "support/ScriptedResponder.h"

namespace {

constexpr int kLabels = 3;

// A tag command of the single-label window: the user's action as the status line names it, how
// the file is set before each run, the group its popup offers (-1: none) and the labels whose
// tag it changes.
struct TagCase {
    const char* name;
    const char* action;
    Command command;
    int group;
    const char* reset;
    const char* changed;
};

void PrintTo(const TagCase& c, std::ostream* out) { *out << c.name; }

const TagCase kCases[] = {
    {"TagAll", "Tag All Vosta Labels", Command::TagAll, -1, "UPDATE A SET LZZTA = 0", "LZZTA <> 0"},
    {"UnTagAll", "UnTag All Vosta Labels", Command::UnTagAll, -1, "UPDATE A SET LZZTA = -1", "LZZTA = 0"},
    {"TagPrinted", "Tag", Command::Tag, 0, "UPDATE A SET LZZTA = 0, LZZPR = -1", "LZZTA <> 0"},
    {"UnTagPrinted", "UnTag", Command::UnTag, 0, "UPDATE A SET LZZTA = -1, LZZPR = -1", "LZZTA = 0"},
};

// Three labels in slot 1 shown in the single-label window, on the second.
class TagFailingDiskTest : public LabelSlotTest, public testing::WithParamInterface<TagCase> {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("tags.CLD", kLabels, true);
        window = openSingleLabel();
        ASSERT_NE(window, nullptr);
        window->Dat_Labs->Recordset()->MoveNext();
        QApplication::setActiveWindow(main.get());
    }
    void TearDown() override
    {
        gShowPopups = false;
        LabelSlotTest::TearDown();
    }

    // Sets the file with another connection and lets the window read its label again.
    void resetTo(const QString& sqliteSql)
    {
        db->connection().exec(sqliteSql);
        window->requeryAt(2);
        SYNC_GetAll(kSlot, window->editState().Sync);
        QApplication::processEvents();
    }
    void give(const TagCase& c)
    {
        if (c.group >= 0)
            AnswerPopup(c.group);
        main->commandAction(c.command)->trigger();
        QApplication::processEvents();
    }
    int count(const QString& condition) { return scalar(*db, "SELECT COUNT(*) FROM A WHERE " + condition).toInt(); }
    QString said() const { return main->promptLabel()->text(); }

    F_CLabel* window = nullptr;
};

// Tag All, UnTag All and the Tag and UnTag of a group, on a disk full from each of their writes on
// and with each write refused once: the tags and the current label's raised version are one unit,
// so that a run said to have failed holds none of the change and says so once with the count the
// file holds, and any other run holds all of it; the window then shows its label's tag as the
// file holds it, with no edit left pending.
TEST_P(TagFailingDiskTest, SaysOnceWhatTheFileHoldsAndShowsIt)
{
    const TagCase& c = GetParam();
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    FailingWrites writes;
    resetTo(c.reset);
    writes.arm(0, 0);
    give(c);
    const qint64 total = FailingWrites::count();
    ASSERT_GT(total, 0);
    ASSERT_EQ(count(c.changed), kLabels) << said().toStdString();
    FailingWrites::forEachFailure(total, [&](qint64 failAt, bool onward) {
        resetTo(c.reset);
        ASSERT_EQ(count(c.changed), 0);
        gShowPopups = !onward;
        prompts.shown.clear();
        writes.armFailure(failAt, onward);
        give(c);
        writes.arm(0, 0);
        gShowPopups = false;
        const QString text = said();
        const int held = count(c.changed);
        if (ExpectSaidOnce(text, prompts, c.action, held, kLabels)) {
            EXPECT_EQ(held, 0) << "a failed run holds none of the change: " << text.toStdString();
        }
        EXPECT_EQ(window->SSChk_LabStat[F_CLabel::StatTagged]->isChecked(), count("G_TZZPC = 2 AND LZZTA <> 0") == 1)
            << text.toStdString();
        EXPECT_FALSE(window->editState().DataChanged) << text.toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Commands, TagFailingDiskTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TagCase>& info) { return info.param.name; });

}  // namespace
