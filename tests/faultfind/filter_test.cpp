#include "FaultFindFixture.h"
#include "support/ForeignTriggers.h"

using ::testing::ElementsAre;

namespace {

// Five signals, two virtual signals ([Stereo] holds the audio pair, [Timing] the clock and sync),
// four equipment and eight cables, one of them with a free end and one without a signal.
class SignalFilterTest : public FaultFindTest {
protected:
    void SetUp() override
    {
        FaultFindTest::SetUp();
        amp_ = addEquipment("Amp");
        desk_ = addEquipment("Desk");
        mixer_ = addEquipment("Mixer");
        patch_ = addEquipment("Patch");
        left_ = addSignal("Audio L");
        right_ = addSignal("Audio R");
        clock_ = addSignal("Clock");
        sync_ = addSignal("Sync");
        video_ = addSignal("Video");
        stereo_ = addVirtual("[Stereo]", {left_, right_});
        timing_ = addVirtual("[Timing]", {clock_, sync_});
        cables_ = {addCable(amp_, desk_, kAtoB, left_),    addCable(amp_, desk_, kAtoB, right_),
                   addCable(desk_, mixer_, kAtoB, clock_), addCable(mixer_, patch_, kAtoB, sync_),
                   addCable(patch_, amp_, kAtoB, video_),  addCable(desk_, 0, kAtoB, left_),
                   addCable(mixer_, patch_, kAtoB, 0),     addCable(patch_, desk_, kAtoB, video_)};
    }

    // Clock ticked with its select options on (so [Timing] and Sync come in), [Stereo] ticked.
    QzfChoice signalChoice()
    {
        QzfChoice choice;
        choice.SignalMode = 1;
        choice.Signals = {{left_, 0, false, 0},  {right_, 0, false, 0}, {clock_, 0, true, 1},  {sync_, 0, false, 0},
                          {video_, 0, false, 0}, {stereo_, 1, true, 0}, {timing_, 1, false, 0}};
        choice.Equipment = {{amp_, true}, {desk_, true}, {mixer_, true}, {patch_, true}};
        return choice;
    }

    // Both filters in hide mode, every equipment but Patch ticked.
    QzfChoice bothFiltersHidingPatch()
    {
        QzfChoice choice = signalChoice();
        choice.Grey = false;
        choice.EquipMode = 1;
        choice.Equipment.back().Ticked = false;  // Patch
        return choice;
    }

    qint32 amp_ = 0, desk_ = 0, mixer_ = 0, patch_ = 0;
    qint32 left_ = 0, right_ = 0, clock_ = 0, sync_ = 0, video_ = 0, stereo_ = 0, timing_ = 0;
    std::vector<qint32> cables_;
};

TEST_F(SignalFilterTest, SignalFilterInGreyModeMarksCablesAndStoresCodeAndSummary)
{
    QzfRun run = makeRun(signalChoice());
    ASSERT_EQ(QzfRunAll(run), kQzfGoOn);

    // Video fails; every other signal passes through a ticked virtual signal or Clock's options.
    EXPECT_EQ(keysMarked("SD_", "SFI_T", "CA = 0"), std::vector<qint32>({video_}));
    EXPECT_THAT(marks("SDB_", "SFI_T"), ElementsAre(QString("%1=0").arg(stereo_), QString("%1=0").arg(timing_)));
    // Video's two cables and the cable without a signal are out.
    EXPECT_EQ(keysMarked("A", "LZZEXCL_T"), std::vector<qint32>({cables_[4], cables_[6], cables_[7]}));
    EXPECT_TRUE(keysMarked("TEQ", "TEQGPL2_T").empty());
    // Grey mode: the stored exclusions are cleared, the selections stored.
    EXPECT_TRUE(keysMarked("A", "LZZEXCL").empty());
    EXPECT_TRUE(keysMarked("TEQ", "TEQGPL2").empty());
    EXPECT_EQ(keysMarked("SD_", "SIGS_", "CA = 0"), std::vector<qint32>({clock_}));
    EXPECT_EQ(keysMarked("SD_", "SIGS_A"), std::vector<qint32>({clock_}));
    EXPECT_EQ(keysMarked("SDB_", "SIGS_"), std::vector<qint32>({stereo_}));
    EXPECT_EQ(keysMarked("TEQ", "TEQSELEC").size(), 4u);

    const DBSlotInfo& slot = gDBSlots[0];
    EXPECT_EQ(slot.FFMSG, "DNFF");
    EXPECT_EQ(slot.FFFINF,
              "Settings:\r\n"
              "   * Signal Filter ON:    ONLY SELECTED Signals included\r\n"
              "   * Equipment Filer OFF: ALL Equipment included\r\n"
              "   * Path Mode OFF:       ALL Equipment included\r\n\r\n"
              "Signal Filtering results:\r\n"
              "   * 3 Cables failed Signal selection criteria and have been REJECTED\r\n\r\n"
              "Cable Summary: \r\n"
              "   * 3 Cables REJECTED\r\n"
              "   * 5 Cables out of 8 remain\r\n\r\n"
              "Equipment Summary: \r\n"
              "   * 0 Equipment REJECTED\r\n"
              "   * 4 out of 4 items of Equipment remain\r\n");
    EXPECT_EQ(slot.SSM, 1);
    EXPECT_EQ(slot.ESM, 0);
    EXPECT_EQ(slot.DZZSFDM, 0);
    EXPECT_EQ(slot.FFASM, 1);
    EXPECT_EQ(run.NewQzfPC, 0);
}

TEST_F(SignalFilterTest, BothFiltersInHideModeKeepStoredExclusions)
{
    QzfRun run = makeRun(bothFiltersHidingPatch());
    ASSERT_EQ(QzfRunAll(run), kQzfGoOn);

    // Patch goes, and with it every cable at Patch; the free-ended cable at the Desk stays.
    EXPECT_EQ(keysMarked("TEQ", "TEQGPL2"), std::vector<qint32>({patch_}));
    EXPECT_EQ(keysMarked("A", "LZZEXCL"), std::vector<qint32>({cables_[3], cables_[4], cables_[6], cables_[7]}));
    EXPECT_EQ(keysMarked("A", "LZZEXCL"), keysMarked("A", "LZZEXCL_T"));
    EXPECT_EQ(gDBSlots[0].FFMSG, "HNNF");
    EXPECT_THAT(gDBSlots[0].FFFINF.toStdString(),
                ::testing::HasSubstr("   * Equipment Filer ON:  ONLY SELECTED Equipment included\r\n"));
    EXPECT_THAT(
        gDBSlots[0].FFFINF.toStdString(),
        ::testing::HasSubstr(
            "Equipment Filtering results:\r\n"
            "   * 1 items of Equipment failed selection criteria and have been REJECTED\r\n\r\n"
            "Cable Summary: \r\n   * 4 Cables REJECTED\r\n   * 4 Cables out of 8 remain\r\n\r\n"
            "Equipment Summary: \r\n   * 1 Equipment REJECTED\r\n   * 3 out of 4 items of Equipment remain\r\n"));
}

// Another program's triggers log every change of the labels and the equipment: the summary
// counts the cables and the equipment that the filters marked, not the rows the triggers wrote.
TEST_F(SignalFilterTest, TheSummaryCountsTheMarkedRowsAloneUnderAnotherProgramsTriggers)
{
    AddForeignTriggers(file_, {"A", "TEQ"});
    QzfRun run = makeRun(bothFiltersHidingPatch());
    ASSERT_EQ(QzfRunAll(run), kQzfGoOn);
    EXPECT_THAT(
        gDBSlots[0].FFFINF.toStdString(),
        ::testing::HasSubstr("Signal Filtering results:\r\n"
                             "   * 3 Cables failed Signal selection criteria and have been REJECTED\r\n\r\n"
                             "Equipment Filtering results:\r\n"
                             "   * 1 items of Equipment failed selection criteria and have been REJECTED\r\n\r\n"));
}

TEST_F(SignalFilterTest, FiltersOffIncludeEverythingAndAppendNothing)
{
    // Marks of an earlier run are replaced.
    db_->Execute("UPDATE A SET LZZEXCL_T = 1, LZZEXCL = 1");
    db_->Execute("UPDATE TEQ SET TEQGPL2_T = 1, TEQGPL2 = 1");
    QzfChoice choice = signalChoice();
    choice.SignalMode = 0;
    QzfRun run = makeRun(choice);
    ASSERT_EQ(QzfRunAll(run), kQzfGoOn);
    EXPECT_TRUE(keysMarked("A", "LZZEXCL_T").empty());
    EXPECT_TRUE(keysMarked("TEQ", "TEQGPL2_T").empty());
    EXPECT_EQ(marks("SD_", "SFI_T", "CA = 0").filter("=1").size(), 5);
    EXPECT_EQ(gDBSlots[0].FFMSG, "DFFF");
    EXPECT_FALSE(gDBSlots[0].FFFINF.contains("Filtering results"));
    EXPECT_TRUE(gDBSlots[0].FFFINF.contains("   * 0 Cables REJECTED\r\n   * 8 Cables out of 8 remain"));
}

TEST_F(SignalFilterTest, PathModeWithPathViewStoresHideModeAndTheStart)
{
    rebuild();
    QzfChoice choice = pathChoice(amp_, mixer_);
    choice.ViewOption = 0;
    choice.Depth = 4;
    QzfRun run = makeRun(choice);
    ASSERT_EQ(QzfRunAll(run), kQzfGoOn);
    const DBSlotInfo& slot = gDBSlots[0];
    EXPECT_EQ(slot.DZZSFDM, 1);
    EXPECT_EQ(slot.EQSE, 1);
    EXPECT_EQ(slot.FPC, amp_);
    EXPECT_EQ(slot.TPC, mixer_);
    EXPECT_EQ(slot.FaultDepth, 4);
    EXPECT_EQ(run.NewQzfPC, amp_);
    EXPECT_EQ(slot.FFMSG, "DFFN");
    EXPECT_TRUE(slot.FFFINF.contains("Path Mode Results:\r\n   * Starting from: S" + QString::number(amp_)
                                     + " and ending at: E" + QString::number(mixer_) + "\r\n"));
}

}  // namespace
