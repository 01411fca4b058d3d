/*
 * Checks what the connection panel displays for a cable's two ends and what it reports back. A
 * Connection carries the end keys, the flow, the database and an open equipment recordset;
 * ConnectShow turns it into colours, port counts and a flow picture. Boxes 0 and 7 belong to the
 * equipment of ends A and B, while 1 and 8 hold their terminations.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

#include "equipment/m_equipment.h"
#include "labels/ends/LabelEndsFixture.h"
#include "labels/grid/F_CLGridConnect.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColour.h"

namespace {

class ConnectPanelTest : public LabelEndsTest {
protected:
    void SetUp() override
    {
        LabelEndsTest::SetUp();
        panel_.setActivated(true);
        equipment_ = db().OpenRecordset("TEQ", dao::dbOpenDynaset);
    }

    // Both pointers are borrowed from the fixture, so a Connection must not be kept beyond the
    // test.
    CLConnectPanel::Connection connection(qint32 endA, qint32 endB)
    {
        CLConnectPanel::Connection c;
        c.endA = endA;
        c.endB = endB;
        c.db = &db();
        c.equipment = equipment_.get();
        return c;
    }
    QColor base(int field) const { return panel_.fieldBox(field)->palette().color(QPalette::Base); }

    CLConnectPanel panel_;
    dao::RecordsetPtr equipment_;
};

TEST_F(ConnectPanelTest, EndsShowTheirEquipmentColoursAndPortUsage)
{
    const qint32 rack = addEquipment("Rack", 4), feed = addEquipment("Feed");
    for (int i = 0; i < 5; ++i)
        addCable(feed, rack, 1);
    // The recordset was opened in SetUp, before this equipment existed; the requery brings the new
    // rows in.
    equipment_->Requery();
    panel_.ConnectShow(false, true, false, connection(rack, 0));
    EXPECT_EQ(base(0), VbColorToQColor(255));
    // Five cables sit on a port that is rated for four, so the count reads "5 [4]" and its cell
    // takes the overload colour.
    EXPECT_EQ(panel_.connectsGrid(0)->TextMatrix(1, 0), "5 [4]");
    EXPECT_EQ(panel_.connectsGrid(0)->Cell(FlexCellSetting::BackColor, 1, 0).value<QColor>(),
              VbColorToQColor(0x0000E8));
    EXPECT_EQ(base(7), VbColorToQColor(kEQNoEquipColour));
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(panel_.connectsGrid(1)->Cell(FlexCellSetting::BackColor, 0, col).value<QColor>(),
                  VbColorToQColor(kEQNoEquipColour));

    // A key that names no equipment shows as no equipment, not in the previous end's colours.
    panel_.ConnectShow(false, true, false, connection(rack, rack + 50));
    EXPECT_EQ(base(7), VbColorToQColor(kEQNoEquipColour));
}

TEST_F(ConnectPanelTest, FlowPictureFollowsTheFlowValue)
{
    // Pairs of flow value and expected picture index. The two differ (1 gives 2, 2 gives 0), and
    // both an unknown value and a null give 3.
    for (auto [flow, picture] :
         {std::pair{QVariant(1), 2}, {QVariant(2), 0}, {QVariant(0), 1}, {QVariant(3), 3}, {QVariant(), 3}}) {
        CLConnectPanel::Connection c = connection(0, 0);
        c.flow = flow;
        panel_.ConnectShow(true, false, false, c);
        EXPECT_EQ(panel_.shownFlowPicture(), picture) << flow.toString().toStdString();
    }
    EXPECT_EQ(FlowMenuCaptions("R1", "R2").at(2), "Flow: R2 --> R1   (B to A)");
}

TEST_F(ConnectPanelTest, TerminationBoxesReportTypingButNotTheirOwnRefresh)
{
    QSignalSpy edited(&panel_, &CLConnectPanel::terminationEdited);
    // A refresh from the grid must not emit terminationEdited, or it would come back to the grid
    // as if the user had typed it.
    panel_.EndTermFieldSync(1, "from grid");
    EXPECT_EQ(panel_.fieldBox(1)->text(), "from grid");
    EXPECT_EQ(edited.count(), 0);
    // The box takes keystrokes once editing is on, and the signal then carries the box number and
    // the full text.
    panel_.setEditable(true);
    QTest::keyClicks(panel_.fieldBox(8), "x");
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 8);
    EXPECT_EQ(edited.at(0).at(1).toString(), "x");
}

}  // namespace
