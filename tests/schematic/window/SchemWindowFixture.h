#pragma once
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/FM_Cancel.h"
#include "core/data/M_SlotRecord.h"
#include "platform/dao/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "schematic/model/SchematicFixture.h"
#include "schematic/window/F_Schematic.h"
#include "schematic/window/fm_schprt.h"
#include "support/ModalAnswer.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"

// The Cancel box of a long run, while it is up.
inline FM_Cancel* CancelBox()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<FM_Cancel*>(top); box && box->isVisible())
            return box;
    return nullptr;
}

// Runs `act` on the drawing's print box once it shows with its preview drawn.
inline void WhenPrintBoxDrawn(std::function<void(fm_schprt&)> act)
{
    WhenModal<fm_schprt>([act](fm_schprt& box) {
        if (!box.previewDrawing()) {
            act(box);
            return;
        }
        QPointer<fm_schprt> alive(&box);
        QTimer::singleShot(20, [act, alive] {
            if (alive)
                WhenPrintBoxDrawn(act);
        });
    });
}

// A schematic database in slot 1 shown in the wide view with the status panel on, and the
// slot's schematic window opened on it in the main window as the slot's window table opens it.
class SchemWindowTest : public SchematicTest {
protected:
    static constexpr qint16 kSlot = 1;

    void SetUp() override
    {
        SchematicTest::SetUp();
        // The main window's start-up empties the slots: the slot is filled after it.
        main = std::make_unique<F_Main>();
        main->show();
        QApplication::processEvents();
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.Path = path("schem.CLD");
        slot.Name = "schem.CLD";
        slot.PUZZSE = -1;
        slot.DZZSINF = -1;
        slot.DSFNT = "Arial";
        slot.DSFNTS = 8;
    }
    // Waits for the main window's start-up, which empties the slots, and fills the slot again.
    void fillSlotAfterStart()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return main->started(); }));
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.Path = path("schem.CLD");
        slot.Name = "schem.CLD";
        slot.PUZZSE = -1;
        slot.DSFNT = "Arial";
        slot.DSFNTS = 8;
    }
    void TearDown() override
    {
        CloseMainWindow(main);
        gSlots[kSlot].Reset();
        SchematicTest::TearDown();
    }

    // `designedSize`: the frame takes the window's own size, before its first activation, as the
    // slot's window table opens it; otherwise a large frame.
    F_Schematic* openWindow(bool designedSize = false)
    {
        window = new F_Schematic;
        gSlotForms[kSlot].Schematic = window;
        window->IMyIndex = kSlot;
        window->MyFType = kKindSchematic;
        window->SlotWindowLoad();
        QMdiSubWindow* frame = main->mdiArea()->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->resize(designedSize ? frame->sizeHint() : QSize(1400, 800));
        frame->show();
        main->mdiArea()->setActiveSubWindow(frame);
        QApplication::processEvents();
        return window;
    }
    // The status line's text.
    QString prompt() { return main->findChild<QLabel*>("Lbl_Prompt")->text(); }
    void clearPrompt() { main->findChild<QLabel*>("Lbl_Prompt")->clear(); }
    FlexGrid& drawing() { return *window->VSFG_Schem; }
    // The key of the current cell's column.
    QString currentKey() { return drawing().ColKey(drawing().Col()); }
    // The first drawing row whose data column `field` holds `key`.
    int rowOf(const char* field, qint32 key)
    {
        return drawing().FindRow(QString::number(key), 1, drawing().ColIndex(field));
    }
    // Clicks the cell of the drawing grid at (row, the column keyed `colKey`).
    void clickCell(int row, const QString& colKey)
    {
        FlexGrid& grid = drawing();
        const int col = grid.ColIndex(colKey);
        grid.ShowCell(row, col);
        QApplication::processEvents();
        const QRect cell = grid.visualRect(grid.model()->index(row, col));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    // `racks` racks ("Rack 1" ...) and `cables` cables between them at ends spread over the racks, as
    // a busy installation holds them, their adjacency built; with `firstRackShare` n, every n-th
    // cable has its end A on the first rack.  The first rack's key.
    qint32 fillRacks(int racks, int cables, int firstRackShare = 0)
    {
        db_->connection().exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO TEQ (TEQNA, TEQEQFC, TEQEQBC, TEQGPL2, TEQGPL2_T) "
                                       "SELECT 'Rack ' || i, 0, 12648447, 0, 0 FROM n")
                                   .arg(racks));
        const qint32 first = scalar(*db_, "SELECT MIN(G_TZZPC) FROM TEQ").toInt();
        db_->connection().exec(
            QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZEXCL_T, LZZAD, LZZBD, LZZST, "
                    "LZZDE) SELECT 'L' || i, CASE WHEN %4 > 0 AND i % %4 = 0 THEN %2 ELSE %2 + (i * 7) % %3 END, "
                    "%2 + (i * 13 + 1) % %3, i % 3, 0, 0, 0, 'Out', 'In', 0, 0 FROM n")
                .arg(cables)
                .arg(first)
                .arg(racks)
                .arg(firstRackShare));
        rebuild();
        return first;
    }
    void bumpFromOutside(qint32 flags)
    {
        SyncCounters other;
        SYNC_Bump(flags, kSlot, other);
    }

    std::unique_ptr<F_Main> main;
    F_Schematic* window = nullptr;
};
