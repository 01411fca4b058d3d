#pragma once
#include <QDialog>
#include <array>

#include "designtools/decibel/DBTableArray.h"
#include "designtools/decibel/M_DBTables.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class DBTablesGrid;

// The decibel calculator: a conversion table between decibels and power or voltage ratios over
// a chosen range and step, with power and voltage columns scaled from a standard reference or
// from a value the user types, tied together by a resistance.  Nothing is read or kept beyond
// the window.
class FM_DBTables : public QDialog {
    Q_OBJECT
public:
    explicit FM_DBTables(QWidget* owner);
    ~FM_DBTables() override;

    QComboBox* Cmb_DBTypes;
    QPushButton* cmd_Print;
    std::array<QComboBox*, 3> Cmb_Range{};
    std::array<QToolButton*, 3> Cmd_Action{};
    QLabel* lbl_MiscValue;
    QLineEdit* txt_MiscParam;
    DBTablesGrid* TDBG_Data;
    QLabel* SSPan_Help;

    const DBTableArray& Data() const { return DBTableData; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    // Makes room for the texts of the lists and the label in the window's font.
    void FitControls();
    // The grid fills the window between the lists and the help line.
    void SizeGrid();
    void Cmb_DBTypes_Click();
    void Cmb_Range_Click();
    void DBTableBuild();
    void DBGridSetup();
    void DBTableRecalc(int mode);
    void DBHelpShow(const QString& text);
    void TDBG_Data_RowColChange();
    void TDBG_Data_KeyPress(int& keyAscii);
    void TDBG_Data_AfterColUpdate(int row, int colIndex);
    void TDBG_Data_PostEvent(int msgId);
    void txt_MiscParam_GotFocus();
    bool txt_MiscParam_KeyPress(int keyAscii);
    void txt_MiscParam_LostFocus();
    void Cmd_Action_Click(int index);
    void cmd_Print_Click();
    // The width of a text in the grid's font, in twips.
    double TextWidth(const QString& text) const;
    int Kind() const;
    int Reference() const;
    bool CalcLocked() const { return Reference() != kReferenceUser; }
    // Colours the calculated columns for the column now current (2, 3 or another).
    void CalcColumnsLook(int current);

    DBTableArray DBTableData;
    bool Filling = false;
    bool ParamChanged = false;
    bool Activated = false;
    QString ParamPrompt;
    DBPrompts Prompts;
    int RatioCol = 1;
    qint16 EditRow = 0;
    qint16 EditCol = 0;
};

// Opens a new calculator, modal over the owner.
void DBTablesShowModal(QWidget* owner);
