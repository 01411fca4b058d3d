#pragma once
#include <QDialog>
#include <array>
#include <map>

#include "core/data/M_SlotSettings.h"
#include "labels/cid/CidDialogs.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The sort dialog "Sort Vosta Labels from the Database": the order in which the label views of a
// database slot list their labels, as a preset (page 0) or up to four sort keys (page 1).  Ok
// stores the choice in the slot's sort settings and rebuilds the slot's record source; nothing
// reaches the database before the slot's system record is saved.
class fm_sort : public QDialog {
    Q_OBJECT
public:
    explicit fm_sort(QWidget* parent = nullptr);

    // Input: the slot, set before the dialog is shown.
    qint16 IMyIndex = 0;
    // Output: true when the dialog ended with Cancel (Esc); false after Ok and when it was closed
    // any other way.
    bool OCancel = false;

    QTabWidget* C1Tab_Sort = nullptr;
    QGroupBox* Frm_BasicSort = nullptr;
    std::array<QRadioButton*, 4> Opt_BasicSort{};
    QComboBox* Cmb_SortDBField = nullptr;
    QComboBox* Cmb_PstSort = nullptr;
    std::array<QComboBox*, 4> Cmb_ASField{};
    std::array<QComboBox*, 4> Cmb_ASMode{};
    std::array<QComboBox*, 3> Cmb_ASJoin{};
    // Indexes 0 "&Ok", 1 "&Help", 2 "&Cancel", 7 "&Default".
    std::map<int, QPushButton*> Cmd_Action;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPages();
    void Form_Load();
    void joinClick(int join);
    void okClick();
    void defaultClick();

    bool loaded_ = false;
    SortSettings working_;
    qint16 chosenBasic_ = 0;
};
