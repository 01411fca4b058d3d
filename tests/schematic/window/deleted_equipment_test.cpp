/*
 * Drives the schematic and the equipment window of one database slot together, and checks the
 * drawing, the cable ends and the adjacency rows after an equipment row has gone. A test inserts
 * its rows first, then opens the schematic, because the drawing is reached through the keys found
 * in its grid. The equipment is deleted either through the equipment window or by plain SQL, which
 * leaves the open drawing as it was. Answers to menus, messages and dialogs are set up before the
 * action that raises them.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include "equipment/window/EquipmentWindowFixture.h"
#include "labelrows/m_AdjList.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "recwin/FM_LabFBrowse.h"
#include "schematic/window/F_Schematic.h"
#include "schematic/window/fm_CableSel.h"
#include "shell/F_Main.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

// The schematic and the equipment window of one slot, when an equipment the drawing shows leaves
// the database: the drawing follows it, and no edit from the drawing ties a cable to it.

namespace {

class DeletedEquipment : public EquipmentWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, so the font settings below stand over whatever it leaves in
        // the slot.
        EquipmentWindowTest::SetUp();
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.DSFNT = "Arial";
        slot.DSFNTS = 8;
    }

    // A cable from end A to end B, as the drawing reads it.
    qint32 addLabel(qint32 endA, qint32 endB)
    {
        // An end of 0 names no equipment: addLabel(0, 0) makes a cable free at both ends.
        db->Execute(
            "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZEXCL_T, LZZST, LZZDE) "
            "VALUES ('C', ?, ?, 1, 0, 0, 0, 0, False)",
            {endA, endB}, dao::dbFailOnError);
        return qint32(db->LastInsertedKey());
    }

    // Opens the slot's schematic around `centre` as the view menu does.
    F_Schematic* openSchematic(qint32 centre)
    {
        // addLabel writes to A alone, so the list is rebuilt here, once the test's cables are in
        // and before the window opens.
        EXPECT_TRUE(EAL_ReBuildAdjList(db.get()));
        gDBSlots[kSlot].DZZCEPC = centre;
        DBShowWIn(kSlot, kKindSchematic);
        QApplication::processEvents();
        schematic = qobject_cast<F_Schematic*>(gSlotForms[kSlot].Schematic.data());
        // An EXPECT, since ASSERT cannot be used in a function that returns a value; the null case
        // is therefore tested again below, and callers assert on the result.
        EXPECT_NE(schematic, nullptr);
        if (schematic) {
            // Activation and visibility alone are not enough: the wait also lasts until the
            // centre's key is found in the grid, so that a test can click its row straight away.
            EXPECT_TRUE(QTest::qWaitFor([this, centre] {
                return schematic->view().activated() && schematic->VSFG_Schem->isVisible()
                       && rowOf("DCI_E0_EQU_", centre) >= 1;
            }));
        }
        return schematic;
    }

    // Brings the schematic forward again, as the view menu does.
    void showSchematic()
    {
        DBShowWIn(kSlot, kKindSchematic);
        QApplication::processEvents();
        // The MDI area knows the sub-window around the form, hence the comparison with the parent
        // widget.
        ASSERT_EQ(main->mdiArea()->activeSubWindow(), schematic->parentWidget());
    }

    // The first drawing row whose data column `field` holds `key`; -1 for none.
    int rowOf(const char* field, qint32 key)
    {
        FlexGrid& grid = *schematic->VSFG_Schem;
        // The search starts at row 1, so a hit is 1 or more; tests read `>= 1` as drawn and -1 as
        // gone.
        return grid.FindRow(QString::number(key), 1, grid.ColIndex(field));
    }

    // Needs a row that rowOf has found. The cell is scrolled into view and events are processed
    // before its rectangle is taken, or the click could miss it.
    void clickCell(int row, const QString& colKey)
    {
        FlexGrid& grid = *schematic->VSFG_Schem;
        const int col = grid.ColIndex(colKey);
        grid.ShowCell(row, col);
        QApplication::processEvents();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, col)).center());
        QApplication::processEvents();
    }

    // Chooses the option button's menu item `caption` on the selected cell.
    void chooseOption(const QString& caption)
    {
        ASSERT_TRUE(schematic->cmd_opt->isVisible());
        // Queued before the click below, because an open menu can hold that click up in its own
        // event loop; the timer still fires there.
        QTimer::singleShot(50, [caption] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no popup menu showed";
            const QList<QAction*> items = menu->actions();
            for (QAction* item : items)
                if (item->isVisible() && item->isEnabled() && item->text() == caption) {
                    menu->setActiveAction(item);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            ADD_FAILURE() << "no item " << caption.toStdString() << " in "
                          << PopupShownItems(menu).join(" | ").toStdString();
            // Without a matching item the menu would stay open and could keep the click from
            // returning.
            menu->close();
        });
        QTest::mouseClick(schematic->cmd_opt, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Deletes the equipment `key` in the slot's equipment window with the Record menu's key.
    void deleteInEquipmentWindow(qint32 key)
    {
        f_Equipment* equipment = openWindow();
        ASSERT_NE(equipment, nullptr);
        DBGrid& grid = *equipment->tdbg_Equip;
        // Column 27 is matched against the key. If no row matches, the current record stays as it
        // was, and the check on `pc` below ends the helper before another equipment is deleted.
        for (int row = 0; row < grid.gridModel()->rowCount(); ++row)
            if (grid.gridModel()->value(row, 27).toInt() == key)
                grid.setBookmark(grid.gridModel()->bookmarkOf(row));
        QApplication::processEvents();
        ASSERT_EQ(equipment->model().current().pc, key);
        QApplication::setActiveWindow(main.get());
        grid.setFocus();
        choosePopupItem("Delete Current Equipment");
        QTest::keyClick(&grid, Qt::Key_D, Qt::ControlModifier);
        QApplication::processEvents();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(count("SELECT count(*) FROM TEQ WHERE G_TZZPC = " + QString::number(key)), 0);
    }

    qint32 count(const QString& sql) { return scalar(*db, sql).toInt(); }
    // Both keys as one text, left end first, so one comparison covers the pair: ends 5 and 7 give
    // "5 7".
    QString ends(qint32 cable)
    {
        return scalar(*db, "SELECT LZZAPPI || ' ' || LZZBPPI FROM A WHERE G_TZZPC = " + QString::number(cable))
            .toString();
    }

    // Null until openSchematic sets it; the drawing helpers use it unchecked, so that call comes
    // first.
    F_Schematic* schematic = nullptr;
};

// The only cable has two free ends, so the centre has none of its own. The option button is seen
// visible beforehand, which gives its later absence a meaning.
TEST_F(DeletedEquipment, ACentreWithoutCablesDeletedInTheEquipmentWindowEmptiesTheDrawing)
{
    const qint32 lone = addEquipment("Lone");
    addEquipment("Other");
    addLabel(0, 0);
    ASSERT_NE(openSchematic(lone), nullptr);
    clickCell(rowOf("DCI_E0_EQU_", lone), "E0_EQ");
    ASSERT_TRUE(schematic->cmd_opt->isVisible());

    deleteInEquipmentWindow(lone);
    showSchematic();

    EXPECT_FALSE(schematic->VSFG_Schem->isVisible()) << "no drawing around a centre that is gone";
    EXPECT_FALSE(schematic->cmd_opt->isVisible()) << "no options over the empty drawing";
}

// Only the equipment leaves: its key is no longer found in the E1 column, while the cable to the
// centre keeps its row.
TEST_F(DeletedEquipment, AConnectedEquipmentDeletedInTheEquipmentWindowLeavesTheDrawing)
{
    const qint32 centre = addEquipment("Centre");
    const qint32 gone = addEquipment("Gone");
    const qint32 cable = addLabel(gone, centre);
    ASSERT_NE(openSchematic(centre), nullptr);
    ASSERT_GE(rowOf("DCI_E1_EQU_", gone), 1);

    ScriptedResponder responder;
    responder.expectMessage("Is shown in the current schematic.", vb::vbYes);
    deleteInEquipmentWindow(gone);
    responder.verifyAllShown();
    showSchematic();

    EXPECT_EQ(rowOf("DCI_E1_EQU_", gone), -1);
    EXPECT_GE(rowOf("DCI_E1_E0_CAB_", cable), 1) << "the cable is drawn with a free end";
}

// Deleted where the drawing was not told (another program on the same file): the drawn
// equipment's connect command refuses to write its key.
TEST_F(DeletedEquipment, ACableIsNotConnectedToADrawnEquipmentThatIsGone)
{
    const qint32 lone = addEquipment("Lone");
    addEquipment("Other");
    const qint32 spare = addLabel(0, 0);
    ASSERT_NE(openSchematic(lone), nullptr);
    schematic->view().setEditMode(-1);
    // Deleting by SQL keeps the equipment's row in the drawing, so the next click can still select
    // it.
    db->Execute("DELETE FROM TEQ WHERE G_TZZPC = " + QString::number(lone), dao::dbFailOnError);
    clickCell(rowOf("DCI_E0_EQU_", lone), "E0_EQ");

    ScriptedResponder responder;
    responder.expectMessage("Equipment contained in the Schematic has been deleted from Database", vb::vbOK);
    WhenModal<fm_CableSel>([](fm_CableSel& dialog) {
        // The dialog's records must be there before its button is clicked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.dat_labs->Recordset() != nullptr; }));
        QTest::mouseClick(dialog.cmd_action[2], Qt::LeftButton);
    });
    // The caption is compared exactly, so the two spaces before "to" have to stay.
    chooseOption("Select existing or Add new Cable to connect  to Lone");

    responder.verifyAllShown();
    EXPECT_EQ(ends(spare), "0 0");
    // Looks beyond the spare cable: a newly added one holding the missing key would be counted
    // too.
    EXPECT_EQ(count("SELECT count(*) FROM A WHERE LZZAPPI = " + QString::number(lone)
                    + " OR LZZBPPI = " + QString::number(lone)),
              0);
    EXPECT_FALSE(schematic->VSFG_Schem->isVisible()) << "the drawing made anew, without its centre";
}

// A cable end naming an equipment that is gone is drawn free, and takes the equipment picked for
// the free end.
TEST_F(DeletedEquipment, AFreeEndNamingAMissingEquipmentTakesThePickedOne)
{
    const qint32 centre = addEquipment("Centre");
    const qint32 other = addEquipment("Other");
    const qint32 gone = addEquipment("Gone");
    // Deleted before the drawing is opened, so the cable's left end holds a key with no equipment
    // row from the start.
    db->Execute("DELETE FROM TEQ WHERE G_TZZPC = " + QString::number(gone), dao::dbFailOnError);
    const qint32 cable = addLabel(gone, centre);
    ASSERT_NE(openSchematic(centre), nullptr);
    schematic->view().setEditMode(-1);
    const int row = rowOf("DCI_E1_E0_CAB_", cable);
    ASSERT_GE(row, 1);
    clickCell(row, "E1E0_A4");

    WhenModal<FM_LabFBrowse>([](FM_LabFBrowse& browser) {
        QTest::keyClicks(browser.txt_search, "Other");
        QTest::mouseClick(browser.Cmd_Action[0], Qt::LeftButton);
    });
    chooseOption("Select Equipment for Left End of Cable");

    EXPECT_EQ(ends(cable), QString("%1 %2").arg(other).arg(centre));
    // The joined cable has two adjacency rows, one seen from each end: the picked equipment is
    // REPC in one and OEPC in the other, hence 2.
    EXPECT_EQ(
        count(QString("SELECT count(*) FROM TEAL_ WHERE CPC = %1 AND (REPC = %2 OR OEPC = %2)").arg(cable).arg(other)),
        2);
}

}  // namespace
