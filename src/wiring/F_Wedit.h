#pragma once
#include <QString>
#include <array>
#include <vector>

#include "core/Commands.h"
#include "labelrows/LabelEdit.h"
#include "labels/base/M_LabelCmds.h"
#include "platform/vb/VbError.h"

class DataControl;
class FlexGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The wiring data window of a database slot (window kind 6): the conductor table of one label at
// a time, kept in the label's memo LZZWI, with the label's own connectors and cable in the grid
// row above the table.  It moves through the slot's labels as the other label views do and keeps
// in step with them through the slot's change counters.  The grid's editing and commands are in
// F_WeditCells.cpp and F_WeditCommands.cpp, the print in F_WeditPrint.cpp.
class F_Wedit : public LabelWindow {
    Q_OBJECT
public:
    // The label's values the window reads with it (the order of its hidden fields).
    enum Fixed : int {
        FixedEndAJumper = 0,  // LZZAD
        FixedEndAConn = 1,    // LZZAC
        FixedCable = 2,       // LZZCT
        FixedEndBConn = 3,    // LZZBC
        FixedEndBJumper = 4,  // LZZBD
        FixedVersion = 5,     // G_TZZV
        FixedKey = 6,         // G_TZZPC
        FixedCableID = 7,     // LZZIC
        FixedEquipA = 8,      // TEQ.TEQNA
        FixedEquipB = 9,      // TEQ_A.TEQNA
        FixedCount = 10
    };

    F_Wedit();
    ~F_Wedit() override;

    QSize sizeHint() const override;
    void SlotWindowLoad() override;
    // The first activation binds the window to the slot's labels; every activation then brings
    // the window in step with its slot and puts its menus and toolbar on the main window.
    void Form_Activate();
    bool Loaded() const { return loaded_; }

    // The main window's command protocol.
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;

    // The label views' shared commands see the window through these.
    DataControl* dat_labs() const override { return Dat_Labs; }
    LabelWindowKind labelWindowKind() const override { return LabelWindowKind::Single; }
    LabelWindowState& editState() override { return state_; }
    void clearPrintedReported() override {}
    dao::Database* labelDatabase() override;
    bool saveCurrentLabel() override;
    void dropPendingEdit() override;
    void requeryAt(qint32 key) override;
    void commitPendingEdit() override;

    bool EditMode() const { return state_.AllowUpdate; }
    bool EditAllowed() const { return editAllowed_; }
    const QString& CellClipboard() const { return cellClip_; }

    // Opens the cell editor over the current cell; a typed character (keyAscii, 0 for none) is
    // added after the cell's text.
    void WiringEditStart(int keyAscii);
    // Fills wiring column `col` (3, 4 or 5) from the library entry named in row 1.
    bool LoadListBox(int col);
    // Copies the whole table to the wiring clipboard, or pastes it from there.
    void WiringCopyPaste(bool paste);
    // Numbers the wiring rows 1, 2, 3 ... in column 0.
    void WiringDefaultIDs();

    // Controls, named as the window's design names them.
    QFrame* sspan_TBar = nullptr;
    DataControl* Dat_Labs = nullptr;
    QLabel* Lbl_CLData = nullptr;
    QPushButton* cmd_local = nullptr;
    FlexGrid* vsFArr_Wiring = nullptr;
    QLineEdit* Txt_UsrData = nullptr;
    QPushButton* Cmd_Opts = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void connectGrid();

    // The data control's events.
    void Dat_Labs_Validate(int& action, int& save);
    void Dat_Labs_Reposition();
    void Dat_Labs_Error(const VbError& error, int& response);
    void readLabel();
    void showLabel();
    void showLabelOrFailure();
    void showNoLabel();
    bool writeLabel();
    void WriteRecord();

    // The window's enabling after every change, cell move and command.
    void WiringStateRefresh(bool changed);
    void WiringEditRights(bool deleted);
    void setEditMode(bool on);
    void menuFlagsCompute();
    bool commandEnabled(Command command);
    void applyToolbar();
    bool isMinimised() const;

    // The cell editor and the picker (F_WeditCells.cpp).
    void vsFArr_Wiring_EnterCell();
    void currentCellRulesApply();
    void vsFArr_Wiring_LeaveCell();
    void vsFArr_Wiring_Click();
    void Txt_UsrData_Change();
    bool Txt_UsrData_KeyDown(QKeyEvent* key);
    // True when the editor's key filter drops the typed character.
    bool editorKeyDropped(QChar typed);
    void Cmd_Opts_Click();
    void editorClose();
    void editorHide();
    void floatersHide();
    void reduceSelectionToCell();
    // Every change of a cell goes through here; one of row 1's end fields becomes part of the
    // label's pending edit.
    void setCell(int row, int col, const QString& text);
    QString cell(int row, int col) const;
    // The value of row 1's end field in column `col` (kEndAConn, kCable or kEndBConn): as edited,
    // or as the label holds it.
    QString endValue(int col) const;
    // The most characters the editor lets the user type into a cell (0: no editor there).
    static int cellLengthLimit(int row, int col);

    // The commands: print, edit, goto and record here, the grid's in F_WeditCommands.cpp.
    void registerCommands();
    void gotoCommand(Command command);
    void registerGridCommands();
    // A Rows/Cells or Columns command, run only where the window's state offers its item.
    void cellCommandGiven(Command command);
    void columnCommandGiven(Command command);
    void cellCommand(Command command);
    void columnCommand(Command command);
    void copyColumn(int from, int to);
    void swapColumns(int first, int second);
    void clearColumn(int col);

    bool PrintWiring();

    LabelWindowState state_;
    std::array<QString, FixedCount> fixed_{};
    // The end fields edited in row 1 since the label was shown.
    LabelEdit edit_;
    // The memo as stored when the label was shown.
    QString memoAtLoad_;
    bool loaded_ = false;
    bool editAllowed_ = false;
    bool deleted_ = false;
    // The shown table is cut short of its stored rows; it is not stored again.
    bool cutShort_ = false;
    bool skipSave_ = false;
    qint32 versionAtLoad_ = 0;
    qint32 labelKey_ = -1;
    int currentRow_ = -1;
    int currentCol_ = -1;
    bool dataCell_ = false;
    bool columnFlag_ = false;
    // The cell editing state: what the current cell allows and whether it has just been entered.
    bool editorAllowed_ = false;
    bool pickerAllowed_ = false;
    int editorLimit_ = 0;
    bool justEntered_ = false;
    bool filling_ = false;
    QString cellClip_;
};
