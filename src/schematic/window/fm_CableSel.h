#pragma once
#include <QDialog>
#include <QMap>
#include <array>

#include "core/data/M_Sync.h"
#include "platform/dao/Recordset.h"
#include "schematic/window/CableSelFind.h"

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
// ends can be swapped.  The caller reads what to do from OSch_CabSel: 0 nothing, 1 connect as
// previewed, 2 connect swapped, 3 and 4 show the cable in the single or multiple label view,
// 5 centre the drawing on OSelEquip.
class fm_CableSel : public QDialog {
    Q_OBJECT
public:
    explicit fm_CableSel(QWidget* parent = nullptr);
    ~fm_CableSel() override;

    // Inputs.
    qint16 IMyIndex = 0;
    dao::RecordsetPtr IEqRs;
    qint32 ILeftEqPC = 0;
    qint32 IRightEqPC = 0;
    QString ILeftEquip;
    QString IRightEquip;
    qint32 ISelMode = 0;  // 0 both targets, 1 left only, 2 right only

    // Outputs.
    qint32 OSch_CabSel = 1;
    qint32 OSelCablePC = 0;
    qint32 OSelEquip = 0;

    // Read by the label-add command.
    qint16 RecCurrent = 0;
    qint16 RsHasSelected = 0;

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
    void targetColours();
    void showPreview();
    void closeWith(qint32 choice);
    bool withoutEquipment() const;
    qint32 currentKey() const;

    SyncCounters syncCopy_;
    dao::RecordsetPtr finder_;
    CableFinder finds_;
    std::array<qint32, 4> targetColours_{};  // left fore, left back, right fore, right back
    bool changeEnabled_ = true;
    int focusedBox_ = -1;
    bool closingOwn_ = false;
};
