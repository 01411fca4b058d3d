#pragma once
#include <functional>
#include <memory>

#include "core/ChildCommands.h"
#include "support/LabelDatabase.h"

class F_CLabel;
class F_CLGrid;
class F_Main;
class QWidget;

// Closes the child windows of `main`, then `main` itself, and deletes what their closing deferred.
void CloseMainWindow(std::unique_ptr<F_Main>& main);

// A label database in slot 1 with every right granted, beside a main window, with the program's
// tables of bits, fields, label types, layouts and sorts loaded.
class LabelSlotTest : public LabelDatabaseTest {
protected:
    static constexpr qint16 kSlot = 1;

    LabelSlotTest();
    ~LabelSlotTest() override;

    // Copies an upgraded database to `name` with `labels` default labels, opens it as `db` and
    // puts it into the slot. With `showMain` the main window is shown first: its start-up empties
    // the slots.
    void openSlotDatabase(const QString& name, int labels, bool showMain);
    // Opens a copy of the test program's database of 20,000 cables over 300 equipment
    // (support/LargeDatabase.h) as `name` into the slot, the main window shown.
    void openLargeSlotDatabase(const QString& name);
    // Opens that database as "large.CLD" with its label grid and every right on labels and tables
    // granted, then the slot's window of `kind` as the view menu opens it: the window now active.
    QWidget* openLargeSlotWindow(qint16 kind);
    void TearDown() override;

    // Opens a label grid of the slot as the slot's window table does, and activates it; `made`
    // sees the window before it is shown.
    F_CLGrid* openGrid(bool maximised = false, const std::function<void(F_CLGrid&)>& made = {});
    // Shows the slot's single-label window through the session, activated; null when none opened.
    F_CLabel* openSingleLabel();
    // Where keys typed into a label grid go: its open cell editor, else the grid.
    static QWidget* gridKeyTarget(F_CLGrid& grid);
    // Grants the slot every right on the equipment and signal tables and the schematic's edit right.
    static void grantTableRights();
    // Turns on "Allow Editing and Changes" of a slot window.
    template <typename Window>
    static void allowEditing(Window& window)
    {
        TriggerCommand(window, Command::AllowEdit);
    }
    // The value of `field` of the label with key `key`, read past the layer.
    QVariant value(const QString& field, qint32 key);
    // Ties end A of `label` through a window, `tie(n)` tying it to `racks[n]`, first to racks[0]
    // and then to the other rack each time while one write of the tie fails, each write in turn:
    // the label's end and its adjacency rows, read by another connection, are both as before or
    // both new.  `dropKeptEdit` drops the edit a window kept after a failed save.
    void expectEndTiesWholeOnFailingDisks(qint32 label, const qint32 (&racks)[2], const std::function<void(int)>& tie,
                                          const std::function<void()>& dropKeptEdit);

    QString file;
    dao::DatabasePtr db;
    std::unique_ptr<F_Main> main;

private:
    // Puts the open database `name` into the slot beside a new main window.
    void openSlotFile(const QString& name, bool showMain);
    // A new database as the program's first open leaves it, made once for the test program.
    QString upgradedTemplate();
};
