#pragma once
#include <QDialog>
#include <array>
#include <map>

#include "core/data/M_SlotSettings.h"
#include "labels/cid/CidDialogs.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The find dialog "Find/Go T0 the RECORD MATCHING": which labels the Find commands look for in a
// database slot, as a preset (page 0) or up to four rows of field, test and value joined by AND
// or OR (page 1).  A Find button stores the settings in the slot, rebuilds the slot's criteria
// and hands back the search to run; Cancel changes nothing.
class FM_Find : public QDialog {
    Q_OBJECT
public:
    explicit FM_Find(QWidget* parent = nullptr);

    // Input: the slot, set before the dialog is shown.
    qint16 IMyIndex = 0;
    // Outputs: OCancel is true unless a Find button closed the dialog; OFindCmd is then the
    // search to run: Find First, Previous, Next or Last.
    bool OCancel = true;
    Command OFindCmd = Command::Count;

    QTabWidget* C1Tab_GetFind = nullptr;
    QGroupBox* Frm_Preset = nullptr;
    std::array<QRadioButton*, 4> Opt_PMode{};
    QLineEdit* Txt_PMatch = nullptr;
    QComboBox* Cmb_PStatus = nullptr;
    QComboBox* Cmb_PType = nullptr;
    std::array<QComboBox*, 4> Cmb_AField{};
    std::array<QComboBox*, 4> Cmb_ATest{};
    std::array<QFrame*, 4> SSPan_Adv{};
    std::array<QLineEdit*, 4> Txt_AMatch{};
    std::array<QComboBox*, 4> Cmb_AMatch{};
    std::array<QComboBox*, 3> Cmb_AJoin{};
    // Indexes 0 "&Ok" (hidden), 1 "&Help", 2 "&Cancel", 3 "Find &First", 4 "Find &Next",
    // 5 "Find &Previous", 6 "Find &Last", 7 "&Default".
    std::map<int, QPushButton*> Cmd_Action;

    // Sets an advanced row up for the field at `field` of the field list: its tests, its value
    // control and its match mode.
    void FindRowSetup(int row, int field);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPresetPage();
    void buildAdvancedPage();
    void buildButtons();
    void Form_Load();
    void joinClick(int join);
    void findClick(int button);
    bool numberRowsHoldNumbers();

    bool loaded_ = false;
    bool shown_ = false;
    FindSettings working_;
    qint16 chosenPreset_ = 0;
    std::array<bool, 4> digitsOnly_{};
};
