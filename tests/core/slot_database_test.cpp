#include <gtest/gtest.h>

#include "core/M_SlotDatabase.h"
#include "core/M_SlotRecord.h"
#include "platform/ui/DataControl.h"
#include "platform/vb/VbError.h"
#include "support/LabelDatabase.h"

namespace {

class SlotDatabase : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        gSlots[1].Reset();
        gDBSlots[1].Path = makeDatabase("Plant.CLD");
    }
    void TearDown() override
    {
        gSlots[1].Reset();
        LabelDatabaseTest::TearDown();
    }
};

int errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const VbError& error) {
        return error.Number;
    }
    return 0;
}

TEST_F(SlotDatabase, AWindowAndACommandShareTheSlotsFileAndKeepExclusiveOpensOut)
{
    DataControl labels;
    SlotDataControlSet(labels, 1);
    labels.RecordSource = "A";
    labels.Refresh();
    ASSERT_TRUE(labels.Database() && labels.Database()->isOpen());
    EXPECT_EQ(labels.Database()->Name(), gDBSlots[1].Path);

    const dao::DatabasePtr command = SlotDatabaseOpen(1);
    command->Execute("INSERT INTO A (LZZIC) VALUES ('C1')", dao::dbFailOnError);
    labels.Refresh();
    EXPECT_EQ(labels.Recordset()->Fields("LZZIC").Value().toString(), "C1") << "the window reads the command's label";

    EXPECT_EQ(errorOf([] { LabelDatabaseOpen(gDBSlots[1].Path, true); }), 3045) << "open elsewhere";
    for (const qint16 slot : {qint16(-1), qint16(5)}) {
        EXPECT_EQ(errorOf([slot] { SlotDatabaseOpen(slot); }), 9);
        EXPECT_EQ(errorOf([&labels, slot] { SlotDataControlSet(labels, slot); }), 9);
    }
}

}  // namespace
