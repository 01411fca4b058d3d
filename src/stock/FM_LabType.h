#pragma once
#include <QDialog>
#include <array>

#include "stock/M_CLTypes.h"

class QLabel;
class QPushButton;
class QToolButton;

// The stock type picker: one picture button per stock type, the type A stocks in the first row
// and the long type B stocks under the type A stock of their colour, a red frame around the
// current choice.  The caller sets CurLabTxt, shows the window modally and afterwards reads
// Cancel and, when it is false, CurLabTxt.  Only a click on a stock changes CurLabTxt.
class FM_LabType : public QDialog {
    Q_OBJECT
public:
    explicit FM_LabType(QWidget* parent = nullptr);

    QString CurLabTxt;
    bool Cancel = false;

    // Esc and closing the window act as "&Cancel".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createStockButtons();
    void createCommandButtons();
    void formLoad();
    void markButton(int index);
    void stockClicked(int index);
    void okClicked();

    std::array<QToolButton*, kLabelTypeCount> Cmd_Lab{};
    std::array<QPushButton*, 3> Cmd_Buttons{};
    QLabel* Lbl_10mm = nullptr;
    QLabel* Lbl_30mm = nullptr;
    QWidget* Shp_Surround = nullptr;
    bool loaded_ = false;
};
