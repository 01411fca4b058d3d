#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Delete Vosta Labels": which labels to delete (the current one or the highlighted ones),
// whether they are only marked deleted or deleted for good, and whether a label deleted for good
// is first copied into the Temp Store.  Ok leaves the choices in the slot record (DeleteWhich,
// DeleteMode, SZZDS); the dialog deletes nothing.  In the Temp Store labels can only be deleted
// for good, without a further copy.
class FM_DelLab : public QDialog {
    Q_OBJECT
public:
    explicit FM_DelLab(QWidget* parent = nullptr);

    qint16 IMyIndex = 0;
    bool HasCurrent = false;
    bool HasSelected = false;
    bool Cancel = true;

    // Presets the choices from the slot record; call once the inputs are set.
    void Form_Load();

    QGroupBox* Frm_Delete = nullptr;
    std::array<QRadioButton*, 2> Opt_Delete{};
    QGroupBox* Frm_Options = nullptr;
    std::array<QRadioButton*, 2> Opt_DelOpt{};
    QCheckBox* SSChk_Backup = nullptr;
    QLabel* Lbl_Delete = nullptr;
    std::array<QPushButton*, 3> Cmd_Actions{};

private:
    void accept() override;
    void modeChosen();
};
