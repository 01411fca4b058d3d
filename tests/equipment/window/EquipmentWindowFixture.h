#pragma once
#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/f_Equipment.h"
#include "platform/dao/DaoConstants.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "session/M_SlotWindows.h"
#include "support/LabelSlotTest.h"

// Moves the grid to the row of equipment `key` as a click on its name would.
inline void clickRowOf(DBGrid& grid, qint32 key)
{
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        if (grid.gridModel()->value(row, 27).toInt() == key) {
            QTableView* view = grid.splitView(0);
            view->scrollTo(grid.model()->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(grid.model()->index(row, 0)).center());
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no row of equipment " << key;
}

// The equipment of a label database in slot 1 (every right granted) beside the main window, and
// the equipment window opened on it as the slot's window table opens it.
class EquipmentWindowTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("equip.CLD", 0, true);
        grantTableRights();
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.EQCORVIS = "ABCDEFGHIJKLMNOPQRSTUVWXY";
        slot.EquipCurrentPC = -1;
    }

    f_Equipment* openWindow()
    {
        DBShowWIn(kSlot, kKindEquipment);
        QApplication::processEvents();
        auto* window = qobject_cast<f_Equipment*>(gSlotForms[kSlot].Equipment.data());
        EXPECT_NE(window, nullptr);
        return window;
    }

    qint32 addEquipment(const QString& name, const QString& location = QString(), qint32 inputs = 0, qint32 outputs = 0,
                        qint32 bidirectional = 0)
    {
        db->Execute(
            "INSERT INTO TEQ (TEQNA, TEQLOC, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES (?, ?, ?, ?, ?, ?, 0)",
            {name, location, inputs, outputs, bidirectional, 0xC0FFFF}, dao::dbFailOnError);
        return scalar(*db, "SELECT max(G_TZZPC) FROM TEQ").toInt();
    }

    void addCable(qint32 endA, qint32 endB, qint32 flow)
    {
        db->Execute("INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR) VALUES ('C', ?, ?, ?)", {endA, endB, flow},
                    dao::dbFailOnError);
    }

    QVariant equipmentValue(const QString& field, qint32 key)
    {
        return scalar(*db, "SELECT " + field + " FROM TEQ WHERE G_TZZPC = " + QString::number(key));
    }

    // Chooses the item of the next popup menu whose text is `caption`, or closes the menu
    // without a choice when the caption is empty.
    static void choosePopupItem(const QString& caption, int triesLeft = 200)
    {
        QTimer::singleShot(10, [caption, triesLeft] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (triesLeft > 0)
                    choosePopupItem(caption, triesLeft - 1);
                else
                    ADD_FAILURE() << "no popup menu showed";
                return;
            }
            for (QAction* action : menu->actions())
                if (!caption.isEmpty() && action->isVisible() && action->text() == caption) {
                    menu->setActiveAction(action);
                    action->trigger();
                    menu->close();
                    return;
                }
            if (!caption.isEmpty())
                ADD_FAILURE() << "the popup has no item " << caption.toStdString();
            menu->close();
        });
    }
};
