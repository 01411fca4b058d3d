#pragma once
#include <QString>
#include <array>

#include "core/M_SlotForms.h"
#include "equipment/EquipmentView.h"
#include "platform/ui/Twips.h"

class ChildMenuStates;
class DBGrid;
class DataControl;
class FlexGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct DBGridStyle;

// The equipment list of one database slot (window kind 3): every item of equipment of table TEQ
// in a bound grid with its name frozen at the left, above it the current item's name in its own
// colours, its input/output panel (used and defined counts coloured by state), the schematic,
// settings and help buttons and the termination insert mode the label views use.  The window
// keeps in step with the slot's other windows through the equipment change counter.
//
// The window's state (the current equipment and its ports, edit mode, sort, insert mode, change
// counters and command states) lives in its EquipmentView, whose changes the window shows; the
// window turns the input of its controls into the model's operations.
//
// The record commands (edit mode, add, copy, delete, checks, global changes, print and export)
// are registered by registerCommands in f_EquipmentCmds.cpp; the Sort command is SortAndReload.
class f_Equipment : public SlotWindow {
    Q_OBJECT
public:
    f_Equipment();
    ~f_Equipment() override;

    void SlotWindowLoad() override;
    QSize sizeHint() const override { return {TwipsToPixelsX(11310), TwipsToPixelsY(7950)}; }
    // The first activation's set-up, then what every later activation does.
    void Form_Activate();

    // The main window's command protocol.
    void SetMenuBar() override;
    bool NI_CMds(qint16 showMenu) override;

    // Sort and reload: asks for a sort column when the window is set up and `askColumn`, then
    // re-opens the records in that order, re-applies the column layout and stands on the slot's
    // remembered equipment in the middle of the grid.
    void SortAndReload(bool askColumn = true);
    // Colours every column by the model's edit mode, then the rows.
    void EQGridEditColours();
    void EQGridRowColours();
    // Makes the grid's current row the model's current equipment.
    void RowColChange();
    // Brings the row the records stand on to the middle of the grid.
    void CentreCurrentRow();

    // The window's state: the current equipment, edit mode, sort, counters and command states.
    EquipmentView& model() { return model_; }
    const EquipmentView& model() const { return model_; }

    // Controls, named as the window's design names them.
    QFrame* sspan_buttons = nullptr;
    QLabel* lbl_statEqName = nullptr;
    FlexGrid* VSFG_IOData = nullptr;
    std::array<QToolButton*, 3> cmd_local{};
    QGroupBox* Frm_AudioAdd = nullptr;
    QLabel* lbl_auto = nullptr;
    QLineEdit* txt_IO_addMode = nullptr;
    QPushButton* cmd_action = nullptr;  // the insert-mode popup ("...")
    QLabel* lbl_delim = nullptr;
    QLineEdit* txt_autodelim = nullptr;
    DBGrid* tdbg_Equip = nullptr;
    DataControl* dat_equip = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void registerCommands();
    QFrame* buildPanel();
    void connectGrid();
    void firstActivation();
    void activationHook();
    void SyncFix();
    void findGotoKey();
    void Form_Unload();

    // What the window shows of the model's changes.
    void connectModel();
    void showCurrent();
    void showEditing(bool on);
    void showCurrentColours();
    void recountPorts();
    // The I/O panel and the insert-mode box.
    void showIOPanel();
    void ShowInsertMode();
    void cmd_action_Click();
    void txt_autodelim_Change();

    // Grid events.
    void tdbg_Equip_BeforeColUpdate(int colIndex, const QVariant& oldValue, bool& cancel);
    void tdbg_Equip_KeyPress(int& keyAscii);
    void tdbg_Equip_FetchCellStyle(int condition, int split, const QByteArray& bookmark, int col,
                                   DBGridStyle& cellStyle);
    void tdbg_Equip_ButtonClick(int colIndex);
    void chooseColours();
    void cmd_local_Click(int index);

    // Sort and reload's steps.
    bool askSortColumn();
    void sizeNameSplit();
    void autoSizeColumns();
    void findRemembered();

    EquipmentView model_;
    ChildMenuStates* states_ = nullptr;
    bool unloaded_ = false;
    bool reloading_ = false;  // the grid's moves while the records are read again are not followed
};
