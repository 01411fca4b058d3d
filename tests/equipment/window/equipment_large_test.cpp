#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/f_Equipment.h"
#include "support/LabelSlotTest.h"
#include "support/LoopPauses.h"

namespace {

// The equipment window over the database of 20,000 cables over 300 equipment, beside its label
// grid, every right granted.
class EquipmentOnALargeDatabase : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.EQCORVIS = "ABCDEFGHIJKLMNOPQRSTUVWXY";
        slot.EquipCurrentPC = -1;
        window = qobject_cast<f_Equipment*>(openLargeSlotWindow(kKindEquipment));
        ASSERT_NE(window, nullptr);
    }

    f_Equipment* window = nullptr;
};

// A double-click on the panel's schematic button opens the schematic around the equipment with the
// event loop turning.
TEST_F(EquipmentOnALargeDatabase, ADoubleClickOnAPanelButtonKeepsTheEventLoopTurning)
{
    LoopPauses pauses;
    QToolButton* schematic = window->cmd_local[0];
    QTest::mouseClick(schematic, Qt::LeftButton);
    QTest::mouseDClick(schematic, Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_NE(gSlotForms[kSlot].Schematic.data(), nullptr);
    EXPECT_LT(pauses.longestMs(), 1000);
}

}  // namespace
