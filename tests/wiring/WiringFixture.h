#pragma once
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/ChildCommands.h"
#include "core/data/M_SlotRecord.h"
#include "library/M_CCDB.h"
#include "wiring/F_Wedit.h"
#include "wiring/M_WiringMemo.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"

// A database of three labels in slot 1 beside a main window that is not shown, with every right
// granted, and its wiring window.
class WiringTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("wiring.CLD", 3, true);
        gWiringClip = {};
    }
    void TearDown() override
    {
        LabelSlotTest::TearDown();
        CCDB_InitDe();
    }

    void sql(const QString& statement) { db->Execute(statement); }

    F_Wedit* openWindow()
    {
        DBShowWIn(kSlot, kKindWiring);
        QApplication::processEvents();
        auto* window = qobject_cast<F_Wedit*>(gSlotForms[kSlot].Wiring.data());
        if (window && !window->Loaded())
            window->Form_Activate();
        return window;
    }

    // Opens the window with the main window active and its shortcuts live, the grid focused and
    // edit mode turned on by its key (Ctrl+E).
    F_Wedit* openEditingByKeys()
    {
        F_Wedit* window = openWindow();
        main->activateWindow();
        if (!window || !QTest::qWaitForWindowActive(main.get()))
            return nullptr;
        grid(*window).setFocus();
        QTest::keyClick(&grid(*window), Qt::Key_E, Qt::ControlModifier);  // Allow Editing and Changes
        return window;
    }

    static FlexGrid& grid(F_Wedit& window) { return *window.vsFArr_Wiring; }
    static void allowEditing(F_Wedit& window) { TriggerCommand(window, Command::AllowEdit); }
    static void moveNext(F_Wedit& window) { window.Dat_Labs->Recordset()->MoveNext(); }
    static void rowsCells(F_Wedit& window, Command command) { TriggerCommand(window, command); }
    static void columns(F_Wedit& window, Command command) { TriggerCommand(window, command); }

    // The wiring rows as "cell|cell|...", one string a row.
    static QStringList rows(F_Wedit& window)
    {
        QStringList shown;
        const FlexGrid& cells = grid(window);
        for (int row = kWiringFirstRow; row < cells.Rows(); ++row) {
            QStringList texts;
            for (int col = 0; col < kWiringCols; ++col)
                texts << cells.TextMatrix(row, col);
            shown << texts.join('|');
        }
        return shown;
    }
    static QString row1(F_Wedit& window)
    {
        QStringList texts;
        for (int col = 0; col < kWiringCols; ++col)
            texts << grid(window).TextMatrix(1, col);
        return texts.join('|');
    }

    // Clicks a cell of the grid: the first click makes it current, a second opens its editor.
    static void clickCell(F_Wedit& window, int row, int col)
    {
        FlexGrid& cells = grid(window);
        cells.ShowCell(row, col);
        QTest::mouseClick(cells.viewport(), Qt::LeftButton, {},
                          cells.visualRect(cells.model()->index(row, col)).center());
    }
};
