#pragma once
#include <QDialog>
#include <array>

#include "core/data/M_CIDRecord.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
namespace dao {
class Database;
class Recordset;
}  // namespace dao

// "Add Vosta Labels": how many labels to add and how (blank, copies of the current label or of
// every highlighted label), whether the copies take the increment/decrement rules, where their
// Cable IDs come from (a new one composed here with a live preview, or the copied label's own)
// and whether the Cable ID number steps for each label.  Ok leaves the choices in the slot record
// (and a new Cable ID in the slot's template); the dialog adds nothing.
class FM_AddLab : public QDialog {
    Q_OBJECT
public:
    explicit FM_AddLab(QWidget* parent = nullptr);

    // Inputs, set before Form_Load.
    qint16 IMyIndex = 0;
    bool HasCurrent = false;
    bool HasSelected = false;
    bool IAddCopy = false;
    dao::Recordset* rs = nullptr;
    dao::Database* db = nullptr;
    // Output: nothing is to be added (cancelled, or a count of 0).
    bool Cancel = true;

    void Form_Load();

    QLineEdit* Txt_AddCount = nullptr;
    std::array<QRadioButton*, 3> Opt_AddOpt{};
    QGroupBox* Frm_Misc = nullptr;
    QCheckBox* Chk_IncDec = nullptr;
    std::array<QPushButton*, 2> Cmd_SetUp{};
    QGroupBox* Frm_CID = nullptr;
    std::array<QRadioButton*, 2> Opt_CIDSource{};
    std::array<QLineEdit*, 4> Txt_Field{};  // text 1, text 2, number, preview
    QComboBox* Cmb_CIDn0 = nullptr;
    QComboBox* Cmb_CIDMode = nullptr;
    QPushButton* Cmd_CidNext = nullptr;
    QToolButton* cmd_Option = nullptr;
    QCheckBox* Chk_NextCID = nullptr;
    std::array<QPushButton*, 3> Cmd_Actions{};

    // The Cable ID the editor shows.
    const CIDRecord& workingCableID() const { return cid_; }
    // Fills the number box with the highest Cable ID number of the labels plus 1.
    void nextHighestNumber();
    // Browses the stored values for Cable ID box `box` (3: a label's whole Cable ID).
    void browse(int box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* buildCountRow();
    QGroupBox* buildAdvancedBox();
    QGroupBox* buildCidBox();
    QFormLayout* buildCidEditor();
    void accept() override;
    void addOptionChosen(int option);
    void sourceChosen();
    void preview();
    void countChanged();
    void showCableID(const CIDRecord& cid);

    bool loaded_ = false;
    int option_ = 0;
    CIDRecord cid_;
};
