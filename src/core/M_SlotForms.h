#pragma once
#include <QPointer>
#include <QWidget>

#include "core/ChildWindow.h"
#include "core/data/M_SlotInfo.h"

// The windows each database slot shows, at most one of each kind.  The session's DBShowWIn is
// the one place that opens them.

// Window kinds, also the items of the main window's view-choice menu.
enum SlotWindowKind : qint16 {
    kKindSingleLabel = 0,
    kKindLabelGrid = 1,
    kKindSignals = 2,
    kKindEquipment = 3,
    kKindSchematic = 4,
    kKindNotes = 5,
    kKindWiring = 6,
    kKindLayouts = 7,
    kKindProperties = 8,
    kKindSeparator = 9,
    kKindSaveAs = 10,
    kKindClose = 11
};

// A window bound to one database slot.  DBShowWIn sets IMyIndex and MyFType, gives the caption
// and then runs the window's load step; the window empties its entry of gSlotForms when it
// closes.
class SlotWindow : public ChildWindow {
    Q_OBJECT
public:
    using ChildWindow::ChildWindow;
    ~SlotWindow() override;

    // The window's load step: runs once, after IMyIndex, MyFType and the caption are set.
    virtual void SlotWindowLoad() {}

    qint16 MyFType = 0;

protected:
    // Empties the window's entry in its slot's window table.  Closing calls it; a window that
    // overrides closeEvent calls it once it accepts the close.
    void releaseSlotEntry();
    void closeEvent(QCloseEvent* event) override;
};

struct DBSlotForms {
    QPointer<SlotWindow> SingleLabel;
    QPointer<SlotWindow> LabelGrid;
    QPointer<SlotWindow> Layouts;
    QPointer<QWidget> Properties;
    QPointer<SlotWindow> Wiring;
    QPointer<SlotWindow> Schematic;
    QPointer<SlotWindow> Notes;
    QPointer<SlotWindow> Signals;
    QPointer<SlotWindow> Equipment;
    bool operator==(const DBSlotForms&) const = default;

    // The entry of a window kind 0 to 7; nullptr for other kinds.
    QPointer<SlotWindow>* entry(qint16 kind);
};

// The windows of each slot; the slot's entries are emptied as its windows close.
extern DBSlotForms gSlotForms[kSlotCount];

// What a slot's schematic window tells the windows of other features about its drawing.
class SlotSchematicView {
public:
    virtual ~SlotSchematicView() = default;
    // Whether the drawing shows the equipment `equipment`, the cable `cable`; false after a logged
    // failure.
    virtual bool showsEquipment(qint32 equipment, bool& shown) const = 0;
    virtual bool showsCable(qint32 cable, bool& shown) const = 0;
    // An item the drawing shows is about to be deleted (marked deleted, for a label): the next
    // catch-up draws it again.
    virtual void equipmentDeleted() = 0;
    virtual void labelDeleted() = 0;
};
// The slot's schematic window, nullptr when it has none open.
SlotSchematicView* SlotSchematicOf(qint16 slot);

// The caption text of a slot's windows: the path of a user database, the Temp Store's name.
QString SlotCaptionText(qint16 slot);
// Closes a slot window (with its frame in the main window); false when the window refused.
bool SlotWindowUnload(SlotWindow* window);
// The main window's active child window, or nullptr.
ChildWindow* MainActiveChild();
// The frame that stands for a window on the screen: its sub-window in the main window, or the
// window itself when it has none.
QWidget* SlotWindowFrame(QWidget* window);
