#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/M_MainMenu.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "equipment/EquipmentView.h"
#include "equipment/EquipmentDatabase.h"
#include "equipment/M_EQMenus.h"
#include "equipment/m_equipment.h"

namespace {

constexpr qint16 kSlot = 3;

// Three items of equipment with cables between two of them, and a model of the list of a slot
// with every right.
class EquipmentViewTest : public EquipmentDatabaseTest {
protected:
    void SetUp() override
    {
        EquipmentDatabaseTest::SetUp();
        SYNC_Reset(kSlot);
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot = DBSlotInfo();
        slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = slot.PUZZSE = -1;
        amp = addEquipment("Amp", 1, 1, 3);
        source = addEquipment("Source");
        spare = addEquipment("Spare", 2);
        addCable(source, amp, 1);
        addCable(source, amp, 1);
        addCable(amp, source, 1);
        addCable(amp, source, 0);
        view.setSlot(kSlot);
    }
    void TearDown() override
    {
        gDBSlots[kSlot] = DBSlotInfo();
        SYNC_Reset(kSlot);
        EquipmentDatabaseTest::TearDown();
    }

    // The list's rows standing on `pc`, and the model's current equipment set to it.
    dao::RecordsetPtr standOn(qint32 pc)
    {
        dao::RecordsetPtr rows = db().OpenRecordset("SELECT * FROM TEQ", dao::dbOpenDynaset);
        rows->FindFirst("G_TZZPC = " + QString::number(pc));
        EXPECT_FALSE(rows->NoMatch());
        view.setCurrent({pc, rows->Fields("TEQNA").Value().toString(), 255, 65280});
        return rows;
    }

    qint32 amp = 0;
    qint32 source = 0;
    qint32 spare = 0;
    EquipmentView view;
};

using Three = std::array<qint32, 3>;

// Inputs, outputs and bidirectional ports: what the cables use of each, what the row defines,
// and the state of each kind that the panel colours its headings by.
TEST_F(EquipmentViewTest, PortsAreCountedFromTheCablesAgainstTheNumbersTheRowDefines)
{
    const struct {
        qint32 pc;
        Three used;
        Three defined;
        Three state;
    } cases[] = {
        {amp, {2, 1, 1}, {1, 1, 3}, {kEQIOOver, kEQIOFull, kEQIOSpare}},
        {source, {1, 2, 1}, {0, 0, 0}, {kEQIOOver, kEQIOOver, kEQIOOver}},
        {spare, {0, 0, 0}, {2, 0, 0}, {kEQIOSpare, kEQIOFull, kEQIOFull}},
    };
    QSignalSpy told(&view, &EquipmentView::portsChanged);
    int expectedTold = 0;
    for (const auto& c : cases) {
        dao::RecordsetPtr rows = standOn(c.pc);
        ASSERT_TRUE(view.countPorts(db(), *rows)) << c.pc;
        EXPECT_EQ(told.count(), ++expectedTold) << c.pc;
        EXPECT_EQ(view.ports().used, c.used) << c.pc;
        EXPECT_EQ(view.ports().defined, c.defined) << c.pc;
        EXPECT_EQ(view.ports().state, c.state) << c.pc;
    }
}

// A count that cannot be made leaves the last one standing and tells nothing.
TEST_F(EquipmentViewTest, AFailedCountKeepsThePortsAsTheyWere)
{
    dao::RecordsetPtr rows = standOn(amp);
    ASSERT_TRUE(view.countPorts(db(), *rows));
    QSignalSpy told(&view, &EquipmentView::portsChanged);

    view.setCurrent({source, "Source", 0, 0});
    dao::RecordsetPtr none = db().OpenRecordset("SELECT * FROM TEQ WHERE G_TZZPC = 0", dao::dbOpenDynaset);
    EXPECT_FALSE(view.countPorts(db(), *none));

    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(view.ports().used, (Three{2, 1, 1}));
    EXPECT_EQ(view.ports().defined, (Three{1, 1, 3}));
}

// Standing on a row is told at every move, the same row included, as the window shows it anew;
// a change of colours is told apart; forgetting the row while the list is read is not told.
TEST_F(EquipmentViewTest, TheCurrentEquipmentIsToldAtEveryMoveAndItsColoursApart)
{
    QSignalSpy moves(&view, &EquipmentView::currentChanged);
    QSignalSpy colours(&view, &EquipmentView::coloursChanged);
    QString seen;
    QObject::connect(&view, &EquipmentView::currentChanged, [&] { seen = view.current().name; });

    view.setCurrent({amp, "Amp", 1, 2});
    view.setCurrent({amp, "Amp", 1, 2});
    EXPECT_EQ(moves.count(), 2);
    EXPECT_EQ(seen, "Amp");

    view.setCurrentColours(0xFFFFFF, 0x0000FF);
    EXPECT_EQ(colours.count(), 1);
    EXPECT_EQ(moves.count(), 2);
    EXPECT_EQ(view.current().foreColour, 0xFFFFFF);
    EXPECT_EQ(view.current().backColour, 0x0000FF);
    EXPECT_EQ(view.current().pc, amp);

    view.forgetCurrent();
    EXPECT_EQ(moves.count(), 2);
    EXPECT_LT(view.current().pc, 1);
    EXPECT_EQ(view.current().name, "");
}

// Edit mode and the insert mode are told when they change; an insert mode out of range is
// refused and the slot keeps the one the label views use.
TEST_F(EquipmentViewTest, ModesAreToldWhenTheyChangeAndTheInsertModeIsKeptInTheSlot)
{
    QSignalSpy editing(&view, &EquipmentView::editingChanged);
    QSignalSpy inserting(&view, &EquipmentView::insertModeChanged);

    view.setEditing(false);
    view.setEditing(true);
    view.setEditing(true);
    ASSERT_EQ(editing.count(), 1);
    EXPECT_TRUE(editing.at(0).at(0).toBool());
    EXPECT_TRUE(view.editing());

    view.setInsertMode(3);
    for (const qint32 refused : {-1, kEQInsertModeCount})
        view.setInsertMode(refused);
    ASSERT_EQ(inserting.count(), 1);
    EXPECT_EQ(inserting.at(0).at(0).toInt(), 3);
    EXPECT_EQ(view.insertMode(), 3);
    EXPECT_EQ(gDBSlots[kSlot].EQIOADD, 3);

    gDBSlots[kSlot].EQIOADD = 5;
    view.loadInsertMode();
    EXPECT_EQ(view.insertMode(), 5);
    EXPECT_EQ(inserting.count(), 2);
}

// The list's statement reads it in the slot's sort column; a stored column that is no sort
// column sorts by name.
TEST_F(EquipmentViewTest, TheListIsReadInTheSlotsSortColumn)
{
    const struct {
        qint32 stored;
        qint32 column;
        QStringList names;
    } cases[] = {
        {0, 0, {"Amp", "Source", "Spare"}},
        {7, 7, {"Source", "Amp", "Spare"}},  // the defined inputs
        {25, 0, {"Amp", "Source", "Spare"}},
        {-1, 0, {"Amp", "Source", "Spare"}},
    };
    QSignalSpy told(&view, &EquipmentView::sortColumnChanged);
    for (const auto& c : cases) {
        view.setSortColumn(c.stored);
        EXPECT_EQ(gDBSlots[kSlot].DZZESIX, c.stored);
        EXPECT_EQ(view.sortColumn(), c.column) << c.stored;
        EXPECT_EQ(told.last().at(0).toInt(), c.column) << c.stored;
        QStringList names;
        for (dao::RecordsetPtr rows = db().OpenRecordset(view.listStatement(), dao::dbOpenSnapshot); !rows->EOF_();
             rows->MoveNext())
            names << rows->Fields("TEQNA").Value().toString();
        EXPECT_EQ(names, c.names) << c.stored;
    }
}

// The list is read again after equipment was added elsewhere, until a change of the window's own
// catches its copy up; other windows' edits of equipment do not read it again.
TEST_F(EquipmentViewTest, EquipmentAddedElsewhereIsSeenUntilTheWindowCountsAChangeOfItsOwn)
{
    EXPECT_FALSE(view.equipmentAddedElsewhere());
    SyncCounters other;
    SYNC_GetAll(kSlot, other);

    SYNC_Bump(kSyncEquipChanged | kSyncEquipDeleted, kSlot, other);
    EXPECT_FALSE(view.equipmentAddedElsewhere());
    SYNC_Bump(kSyncEquipAdded, kSlot, other);
    EXPECT_TRUE(view.equipmentAddedElsewhere());
    EXPECT_TRUE(view.equipmentAddedElsewhere());

    view.countChange(kSyncEquipAdded);
    EXPECT_FALSE(view.equipmentAddedElsewhere());
    SyncCounters slot;
    SYNC_GetAll(kSlot, slot);
    EXPECT_EQ(slot.C[8], 2);
    EXPECT_EQ(view.syncCopy().C[8], 2);
}

// The Record menu and the toolbar follow the current equipment, edit mode, a pending change of
// the row and the slot's rights.
TEST_F(EquipmentViewTest, CommandStatesFollowTheCurrentEquipmentEditModeAndRights)
{
    const struct {
        bool current;
        bool editing;
        bool unsaved;
        bool deleteRight;
        bool addCopy;
        bool editChecked;
        bool save;
        bool remove;
    } cases[] = {
        {false, false, false, true, false, false, false, false}, {true, false, false, true, true, false, false, true},
        {true, true, true, true, true, true, true, true},        {true, true, false, false, true, true, false, false},
        {false, true, false, true, false, false, false, false},
    };
    QSignalSpy told(&view, &EquipmentView::commandStatesChanged);
    int row = 0;
    for (const auto& c : cases) {
        gDBSlots[kSlot].PUZZTD = c.deleteRight ? -1 : 0;
        view.setCurrent({c.current ? amp : -1, c.current ? "Amp" : "", 0, 0});
        view.setEditing(c.editing);
        view.updateCommandStates(c.unsaved);
        EXPECT_EQ(told.count(), ++row);
        MenuState menu;
        ToolbarState toolbar;
        EQCommandStates(view, menu, toolbar);
        EXPECT_EQ(toolbar.shows(Command::RecordAddCopy), c.addCopy) << row;
        EXPECT_EQ(toolbar.shows(Command::PrintLabels), c.current) << row;
        EXPECT_EQ(toolbar.EditModeOn != 0, c.editChecked) << row;
        EXPECT_EQ(menu.AllowEditChecked, c.editChecked) << row;
        EXPECT_EQ(toolbar.shows(Command::RecordSave), c.save) << row;
        EXPECT_EQ(menu.enables(Command::RecordSave), c.save) << row;
        EXPECT_EQ(menu.enables(Command::RecordDelete), c.remove) << row;
        EXPECT_EQ(menu.RecordCaption, "Equipment") << row;
        EXPECT_EQ(toolbar.BtnPrintTip, "Print Equipment") << row;
    }
}

}  // namespace
