/*
 * Builds a fixed-size modal dialog that lists the installed printers and lets the user confirm
 * one. The list's selection drives the Ok button, and Ok stores the selected row in OPIdx before
 * accepting. Cancel and the close button reject the dialog and leave OPIdx at -1.
 */
#include "printing/fm_prtselect.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/M_XScreen.h"
#include "platform/ui/Twips.h"
#include "printing/DialogGeometry.h"

namespace {

// Geometry in twips.
constexpr int kFormWidth = 7935;
constexpr int kFormHeight = 6165;
constexpr int kMargin = 120;
constexpr int kPromptHeight = 735;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

}  // namespace

QString PrinterListEntry(const InstalledPrinter& printer)
{
    return "Printer: " + printer.DeviceName + " Driver: " + printer.DriverName + " Port: " + printer.Port;
}

fm_prtselect::fm_prtselect(const QList<InstalledPrinter>& printers, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Please Confirm Vosta Label Printer");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixelsX(kFormWidth), TwipsToPixelsY(kFormHeight));

    lbl_prompt =
        new QLabel("We were unable to locate the Printer you selected, please confirm it from the list below.", this);
    lbl_prompt->setObjectName("lbl_prompt");
    lbl_prompt->setAlignment(Qt::AlignCenter);
    lbl_prompt->setWordWrap(true);
    lbl_prompt->setAutoFillBackground(true);
    lbl_prompt->setStyleSheet("QLabel { color: red; background: white; }");
    QFont promptFont = lbl_prompt->font();
    promptFont.setPointSizeF(9.75);
    lbl_prompt->setFont(promptFont);
    const int innerWidth = kFormWidth - 2 * kMargin;
    SetGeometryTwips(lbl_prompt, kMargin, kMargin, innerWidth, kPromptHeight);

    // Top is 6165 - 120 - 375 - 400 = 5270 twips. The list starts at 975 and gets the 4175 twips
    // that leave one margin above the buttons.
    const int buttonTop = kFormHeight - kMargin - kButtonHeight - 400;
    lst_printers = new QListWidget(this);
    lst_printers->setObjectName("lst_printers");
    const int listTop = kMargin + kPromptHeight + kMargin;
    SetGeometryTwips(lst_printers, kMargin, listTop, innerWidth, buttonTop - kMargin - listTop);

    const QString captions[2] = {"&Ok", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmd_action[i] = new QPushButton(captions[i], this);
        cmd_action[i]->setObjectName(QString("cmd_action_%1").arg(i));
        // Counts back from the right edge: Ok lands at 7935 - 120 - 2 * 1335 = 5145 and Cancel at
        // 6480.
        SetGeometryTwips(cmd_action[i], kFormWidth - kMargin - (2 - i) * (kButtonWidth + kMargin), buttonTop,
                         kButtonWidth, kButtonHeight);
    }
    cmd_action[0]->setEnabled(false);
    // With auto-default off here and Cancel as the default, Enter declines even while Ok has the
    // focus.
    cmd_action[0]->setAutoDefault(false);
    cmd_action[1]->setDefault(true);
    connect(cmd_action[0], &QPushButton::clicked, this, &fm_prtselect::okClicked);
    connect(cmd_action[1], &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the list is filled, so that selecting the first row below enables Ok. With
    // no printers Ok stays disabled.
    connect(lst_printers, &QListWidget::itemSelectionChanged, this, &fm_prtselect::selectionChanged);

    for (const InstalledPrinter& printer : printers)
        lst_printers->addItem(PrinterListEntry(printer));
    if (lst_printers->count() > 0)
        lst_printers->setCurrentRow(0);
    XFormCentre(this);
}

void fm_prtselect::selectionChanged() { cmd_action[0]->setEnabled(!lst_printers->selectedItems().isEmpty()); }

void fm_prtselect::okClicked()
{
    if (lst_printers->selectedItems().isEmpty())
        return;
    // The row equals the index in the caller's printer list, because the entries were added in
    // that order and the list is not sorted.
    OPIdx = qint16(lst_printers->currentRow());
    accept();
}
