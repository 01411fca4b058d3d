#pragma once
#include <QDialog>
#include <array>

#include "core/data/M_SlotSettings.h"
#include "labels/cid/CidDialogs.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The "Unique Status" dialog.  In its settings use it edits the uniqueness settings of a database
// slot: which label columns the uniqueness test takes in, how the cable ID is tested, how spaces
// and letter case count; Ok writes them into the slot's record in memory.  In its failure use
// ("Unique Failure Status") it shows, ticked in red, the columns a label's failure mask names.
class FM_Unique : public QDialog {
    Q_OBJECT
public:
    explicit FM_Unique(QWidget* parent = nullptr);

    // Inputs, set before the dialog is shown.
    bool ISetUniqueMode = false;  // true: the settings use; false: the failure use
    qint32 IUniqueFails = 0;      // the failure mask shown in the failure use
    qint16 IMyIndex = 0;          // the slot whose settings are edited

    std::array<QCheckBox*, kUniqueFieldCount> Chk_Unique{};
    QGroupBox* Frm_CIDTestMode = nullptr;
    std::array<QRadioButton*, 2> Opt_CIDFields{};
    QGroupBox* Frm_opts = nullptr;
    std::array<QRadioButton*, 3> Opt_Spaces{};
    QCheckBox* Chk_Opts0 = nullptr;  // Chk_Opts(0)
    std::array<QPushButton*, 3> cmd_action{};

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Form_Load();
    void cableIdClick();

    bool loaded_ = false;
    bool accepted_ = false;
    qint16 chosenTestMode_ = 0;
    qint16 chosenSpaces_ = 0;
};

// The failure use for a label's failure mask.
void UniqueFailShow(qint32 mask, QWidget* parent = nullptr);
