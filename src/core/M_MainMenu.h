#pragma once
#include <QObject>
#include <functional>
#include <QString>

class QWidget;
class ChildWindow;

// The main window has one menu bar and one toolbar strip for the whole program; what may be done
// depends on the active child window.  Each child keeps a menu record and a toolbar record of its
// own and hands them to this unit, which copies them onto the main window's menu items and
// toolbar buttons.  With no child (or the active one minimised) the no-child records apply.
// Flags are -1 (true) or 0 (false).

struct MenuState {
    qint16 FilePrint = 0;
    qint16 FileReport = 0;
    qint16 EditUndo = 0;
    qint16 EditCut = 0;
    qint16 EditCopy = 0;
    qint16 EditPaste = 0;
    qint16 EditClear = 0;
    QString RecordCaption;
    qint16 RecSave = 0;
    qint16 RecUndo = 0;
    qint16 RecAllowEdit = 0;
    qint16 RecAllowEditOn = 0;  // the check mark of "Allow Editing and Changes"
    qint16 RecAddNew = 0;
    qint16 RecAddCopy = 0;
    qint16 RecCopyTo = 0;
    qint16 RecDelete = 0;
    qint16 RecSearchReplace = 0;
    qint16 RecSelectAll = 0;
    qint16 RecSelect = 0;
    qint16 RecClearSelection = 0;
    qint16 RecTagAll = 0;
    qint16 RecToggleTag = 0;
    qint16 RecTag = 0;
    qint16 RecUnTag = 0;
    qint16 RecUnTagAll = 0;
    qint16 RecSort = 0;
    qint16 RecUnDelete = 0;
    qint16 ColAutoSizeCurrent = 0;
    qint16 ColHideCurrent = 0;
    qint16 ColAutoSizeAll = 0;
    qint16 ColUnhideAll = 0;
    qint16 ColFont = 0;
    qint16 ColOptions = 0;
    qint16 ColReset = 0;
    qint16 WirInsertAConn = 0;
    qint16 WirCopyAConnToB = 0;
    qint16 WirInsertCable = 0;
    qint16 WirInsertBConn = 0;
    qint16 WirCopyBConnToA = 0;
    qint16 WirSwapConn = 0;
    qint16 WirInsertDefaultID = 0;
    qint16 WirCopyAJumpToB = 0;
    qint16 WirCopyBJumpToA = 0;
    qint16 WirSwapJump = 0;
    qint16 ColClear = 0;
    qint16 WirCopyAll = 0;
    qint16 WirPasteAll = 0;
    qint16 CellInsert = 0;
    qint16 CellClear = 0;
    qint16 CellCopy = 0;
    qint16 CellPaste = 0;
    qint16 CellDelete = 0;
    qint16 CellMoveUp = 0;
    qint16 CellMoveDown = 0;
    qint16 RowInsert = 0;
    qint16 RowClear = 0;
    qint16 RowCopy = 0;
    qint16 RowPaste = 0;
    qint16 RowDelete = 0;
    qint16 RowMoveUp = 0;
    qint16 RowMoveDown = 0;
    qint16 FindJump = 0;
    qint16 FindDialog = 0;
    qint16 FindFirst = 0;
    qint16 FindNext = 0;
    qint16 FindPrevious = 0;
    qint16 FindLast = 0;
    qint16 GotoTagged = 0;
    // Each of the four drives both its tagged and its unprinted navigation item.
    qint16 GotoFirst = 0;
    qint16 GotoNext = 0;
    qint16 GotoPrevious = 0;
    qint16 GotoLast = 0;
    qint16 ToolsUnique = 0;
    qint16 ToolsIncDec = 0;
};

// Each flag shows or hides toolbar buttons; EditModeOn chooses the picture of the edit button.
struct ToolbarState {
    qint16 BtnPrint = 0;
    QString BtnPrintTip;
    qint16 BtnSingle = 0;
    qint16 BtnMultiple = 0;
    qint16 BtnLayouts = 0;
    qint16 BtnProps = 0;
    qint16 BtnWiring = 0;
    qint16 BtnObjects = 0;  // schematic, equipment, notes and signals together
    qint16 BtnAdd = 0;
    qint16 BtnAddCopy = 0;
    qint16 BtnAllowChanges = 0;
    qint16 EditModeOn = 0;
    qint16 BtnSearchReplace = 0;
    qint16 BtnSave = 0;
    qint16 BtnSort = 0;
    qint16 BtnFind = 0;
    qint16 BtnFindFirst = 0;
    qint16 BtnFindPrevious = 0;
    qint16 BtnFindNext = 0;
    qint16 BtnFindLast = 0;
    qint16 BtnRowInsert = 0;
    qint16 BtnRowDelete = 0;
    qint16 BtnRowUp = 0;
    qint16 BtnRowDown = 0;
    qint16 BtnRowCopy = 0;
    qint16 BtnRowPaste = 0;
};

// The no-child state, set once at start-up.
extern MenuState gMenuStateNone;
extern ToolbarState gToolbarStateNone;
// Open child windows that take part; the no-child state returns when it falls to 0.
extern qint16 gMenuChildCount;
// The Record menu caption waiting for the caption timer.
extern QString gMenuRecordCaption;

void MenuBarInitAll();
void MenuChildOpened();
void MenuChildClosed();
// True when `window` (a child window or its frame) is minimised; when it is also the active
// child, the no-child state is applied first.
bool MenuResetIfMinimised(QWidget* window);

void MenuStateInit(MenuState& state);
// Windows of a database slot (0 to 4) start with the view buttons shown; others pass 10.
void TBarStateInit(ToolbarState& state, qint16 slot);
void MenuStateApply(const MenuState& state);
void MenuEditStateApply(const MenuState& state);
// The caption changes about 20 ms later, once, to the caption stored last.
void MenuRecordCaptionSet(const MenuState& state);
void MenuRecordCaptionApply();
void TBarStateApply(const ToolbarState& state);

// Shows or hides the toolbar button of a slot (0 to 4, or the print queue's code), sets its tip
// and enables its View-menu item; other slot values change nothing.
void TBarDBButtonSet(qint16 slot, const QString& tip, bool shown);
// Shows or hides toolbar button 0, the one that opens or creates a database.
void TBarOpenButtonShow(bool shown);
// The cable/connector library's toolbar button and View-menu item.
void TBarLibButtonSet(bool shown);
// Enables the Find/Goto items that match another view of the slot, from the slot's open windows;
// the caller's own kind stays disabled.
void MenuMatchViewsSet(qint16 slot, qint16 kind);

// The protocol of one child window, kept for it: its two records, set up when it is made
// (counted as an open child), applied whenever it becomes the active child or is resized while
// not minimised, and uncounted when it goes.  `refresh` fills the records from the window's
// own situation before they are applied; SetMenuBar calls applyMenu().
class ChildMenuStates : public QObject {
    Q_OBJECT
public:
    ChildMenuStates(ChildWindow* owner, qint16 slot);
    ~ChildMenuStates() override;

    MenuState menu;
    ToolbarState toolbar;
    std::function<void()> refresh;

    // The menu record with the Record caption (what SetMenuBar does).
    void applyMenu();
    // Both records, when the window is not minimised.
    void applyAll();
    // The Edit items alone, when the window is the active child: they follow its current control.
    void applyEditItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChildWindow* owner_;
};
