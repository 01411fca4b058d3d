#pragma once
#include <QDialog>
#include <QMap>
#include <array>

#include "core/data/M_Sync.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/CableSelection.h"

class DataControl;
class DBGrid;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

// The cable selection dialog: the slot's labels in a grid, find boxes under the searchable
// columns, and a preview of how the current cable would connect the target equipment, whose
// ends can be swapped.  The caller sets the targets and reads what to do from the selection's
// choice, cable and equipment.
class fm_CableSel : public QDialog {
    Q_OBJECT
public:
    explicit fm_CableSel(QWidget* parent = nullptr);
    ~fm_CableSel() override;

    // The targets, the labels and the current one, the choice and the find boxes' state.
    CableSelection& selection() { return selection_; }

    void Form_Activate();
    void tdbg_cables_RowColChange();
    void CabFindDrv(int box, int key);
    void CabFindBoxSync(int box);
    void CabFindBoxLayout();

    // Controls.
    QToolBar* tbar_main = nullptr;
    QMap<QString, QAction*> tbarButtons;
    QFrame* sspan_options = nullptr;
    QLabel* sspan_Eq1_Left = nullptr;
    QLabel* sspan_Eq1_Right = nullptr;
    QLabel* lbl_Cab1_LeftTerm = nullptr;
    QLabel* lbl_Cab1_CID = nullptr;
    QLabel* lbl_Cab1_RightTerm = nullptr;
    QLabel* lbl_left_db_equ = nullptr;
    QLabel* lbl_right_db_equ = nullptr;
    DataControl* dat_labs = nullptr;
    DBGrid* tdbg_cables = nullptr;
    std::array<QLineEdit*, kCableFindBoxes> txt_find{};
    std::array<QPushButton*, 4> cmd_arrows{};
    QCheckBox* chk_findunusedequip = nullptr;
    std::array<QPushButton*, 4> cmd_action{};  // 0 Cancel, 1 Help, 2 Ok, 3 swap

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    QFrame* buildPreview();
    QWidget* buildFindPanel();
    QWidget* buildButtons();
    void buildColumns();
    void toolbarButton(const QString& key);
    void cmd_action_Click(int index);
    void findBoxFocused(int box);
    void showBoxColumn(int box);
    void showPreview();
    void showFound(int box, CableSelection::Found found);
    void closeWith(CableSelection::Choice choice);

    CableSelection selection_;
    SyncCounters syncCopy_;
    bool changeEnabled_ = true;
    bool closingOwn_ = false;
};
