#pragma once
#include <QDialog>
#include <array>

#include "labels/cid/CidDialogs.h"
#include "platform/dao/Recordset.h"

class FlexGrid;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// The "Increment Decrement Setup" dialog: for each of the thirteen stepped label fields, whether
// each of the first ten runs of letters or digits is increased or decreased and by how much.  It
// previews the chosen field of the current label before and after one step.  Every edit goes
// straight into the slot's rules; on closing, by either button, a field's rule is enabled
// exactly when it changes some run.
class FM_IncDec : public QDialog {
    Q_OBJECT
public:
    explicit FM_IncDec(QWidget* parent = nullptr);

    // Inputs, set before the dialog is shown: the label recordset standing on the current label
    // (none, or one without a current label, previews empty texts) and the slot whose rules are
    // edited.
    dao::RecordsetPtr rs;
    qint16 IMyIndex = 0;
    // Output: true after Cancel (Esc), false after Ok.  Both keep the edits made.
    bool OCancel = true;

    QComboBox* Cmb_IncDec = nullptr;
    std::array<QLabel*, 3> Lbl_Text{};
    std::array<QLabel*, 2> Lbl_Curr{};
    FlexGrid* Grd_IncDec = nullptr;
    QToolButton* SSCmd_PopUp = nullptr;
    QListWidget* Lst_PopUp = nullptr;
    QLineEdit* Txt_PopUp = nullptr;
    std::array<QPushButton*, 3> Cmd_Action{};

    // Shows the chosen field's rule in the grid and its text before and after one step.
    void IncDecPreview();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFieldRows(QGridLayout& left);
    void buildGrid(QGridLayout& left);
    // The mode button and list and the amount box that open over the grid's cells.
    void buildCellEditors();
    void buildButtons(QHBoxLayout& outer);
    void Form_Load();
    QString fieldText(int field) const;
    void fieldChoice(int index);
    void gridCellEvent();
    void modeChosen(int mode);
    void amountChanged();
    void hideEditors();
    QRect cellRect(int row, int col) const;

    bool loaded_ = false;
    bool busy_ = false;
    bool typed_ = false;
    int field_ = 0;
    QString text_;
    int editRow_ = 0;
};
