#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Copy Vosta Labels To": which labels to copy (the current one or the highlighted ones), the
// open database that receives them and whether the copies get their unique status updated.  Ok
// leaves the choices in the slot record (CopyWhich, CopyTarget, SZZCU); the dialog copies nothing.
class FM_CopyLab : public QDialog {
    Q_OBJECT
public:
    explicit FM_CopyLab(QWidget* parent = nullptr);

    // Inputs: the calling window's slot and whether it has a current and highlighted labels.
    qint16 IMyIndex = 0;
    bool HasCurrent = false;
    bool HasSelected = false;
    // Output: nothing is to be copied.
    bool Cancel = true;

    // Presets the choices from the slot record; call once the inputs are set.
    void Form_Load();

    QGroupBox* Frm_Copy = nullptr;
    std::array<QRadioButton*, 2> Opt_Copy{};
    QGroupBox* Frm_To = nullptr;
    std::array<QRadioButton*, 5> Opt_To{};
    QCheckBox* Chk_Unique = nullptr;
    std::array<QPushButton*, 3> Cmd_Actions{};

private:
    void accept() override;
};
