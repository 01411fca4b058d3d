#pragma once
#include <QDialog>
#include <QString>
#include <array>

class f_Equipment;
class FlexGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The equipment list's properties, in one of two modes.  Column options: the user shows, hides and
// orders the 25 data columns one by one or by presets; Ok stores the edited layout string in the
// slot.  Print and export options: which equipment (current, highlighted, all), the page header
// and footer, and whether to print or export as HTML or CSV; the dialog only answers, the window
// carries the choice out.
class fm_EqProp : public QDialog {
    Q_OBJECT
public:
    explicit fm_EqProp(QWidget* parent = nullptr);

    // Set before the dialog is shown.
    f_Equipment* IRefForm = nullptr;
    bool IPrintMode = false;
    // Read after it has closed.
    bool OCancel = true;
    qint32 OPrtExpCmd = 0;  // 0 print, 1 HTML export, 2 CSV export
    qint32 ORecSel = 2;     // 2 current, 1 highlighted, 0 all
    QString OHdrStr;
    QString OFootStr;

    // Sets the dialog up for its mode; showing it runs this first.
    void Form_Load();
    // Fills the column list from the working layout (with reload, from the slot's) and makes
    // `row` current when it is a list row.
    bool ShowVSGData(bool reload, qint32 row);
    // The working copy of the column layout string.
    QString layout() const { return layout_; }

    // Controls, named as the dialog's design names them.
    QTabWidget* C1Tab_opts = nullptr;
    FlexGrid* VSFG_Props = nullptr;
    std::array<QPushButton*, 9> cmd_action{};
    std::array<QRadioButton*, 3> opt_prtExp{};
    QLineEdit* txt_header = nullptr;
    QCheckBox* chk_Footer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildDialog();
    QWidget* buildColumnsPage();
    QWidget* buildPrintPage();
    void cmd_action_Click(int index);
    void styleCurrentRow();
    void showHideRow(int row);
    void applyPreset();
    void move(bool up);
    void printChoices();
    void finish(qint32 command);
    qint16 slot() const;

    QString layout_;
    bool loaded_ = false;
    bool filling_ = false;  // the list is being filled: its row changes are not the user's
};
