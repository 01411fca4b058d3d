/*
 * Offers which labels to delete and how, preset from the slot record and written back there on Ok
 * for the caller to carry out. Form_Load needs the inputs that RecordDialogCancelled sets, and
 * narrows the choices when the slot is the Temp Store. Both it and the option buttons go through
 * modeChosen, which decides whether the safety option is visible.
 */
#include "labels/base/FM_DelLab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labels/base/DialogButtons.h"

FM_DelLab::FM_DelLab(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Delete Vosta Labels"));
    // Changed before the dialog is shown, since setWindowFlags hides a window that is already
    // visible.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    // The dialog grows and shrinks with the safety option and its note, which only a permanent
    // delete shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Frm_Delete =
        WhichLabelsGroup(this, layout, QStringLiteral("Delete"), QStringLiteral("Vosta Labels to Delete"), Opt_Delete);
    Frm_Options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QVBoxLayout(Frm_Options);
    Opt_DelOpt[0] = new QRadioButton(QStringLiteral("&Mark the Vosta Label as Deleted"), Frm_Options);
    Opt_DelOpt[0]->setToolTip(QStringLiteral("Vosta Labels will be Marked as Deleted in the Database"));
    Opt_DelOpt[1] = new QRadioButton(QStringLiteral("Permanently Delete Vosta Label"), Frm_Options);
    Opt_DelOpt[1]->setToolTip(QStringLiteral(
        "Vosta Label will be permanently Deleted from the Database - there is no UNDO for this Operation"));
    Opt_DelOpt[1]->setStyleSheet(QStringLiteral("color: #FF0000"));
    SSChk_Backup = new QCheckBox(QStringLiteral("&Safety Mode"), Frm_Options);
    Lbl_Delete = new QLabel(
        QStringLiteral(
            "A Copy of the Vosta Label is placed in the Temp Store before it is PERMANENTLY Deleted from the Database."),
        Frm_Options);
    Lbl_Delete->setWordWrap(true);
    Lbl_Delete->setStyleSheet(QStringLiteral("color: #0000FF"));
    for (QWidget* control : std::initializer_list<QWidget*>{Opt_DelOpt[0], Opt_DelOpt[1], SSChk_Backup, Lbl_Delete})
        optionsLayout->addWidget(control);
    layout->addWidget(Frm_Options);
    Cmd_Actions = OkCancelHelp(this, layout, 17);
    // Connected once the safety box and its note exist, as modeChosen touches both.
    for (QRadioButton* option : Opt_DelOpt)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                modeChosen();
        });
}

void FM_DelLab::Form_Load()
{
    XFormCentre(this);
    DBSlotInfo& settings = gDBSlots[IMyIndex];
    Opt_Delete[0]->setEnabled(HasCurrent);
    Opt_Delete[1]->setEnabled(HasSelected);
    // Highlighted labels take precedence over the remembered DeleteWhich.
    const int scope = HasSelected ? 1 : (settings.DeleteWhich == 1 && Opt_Delete[1]->isEnabled() ? 1 : 0);
    Opt_Delete[size_t(scope)]->setChecked(true);
    if (IMyIndex == kTempStoreSlot) {
        // Written at once, also when the dialog is then cancelled.
        settings.DeleteMode = 1;
        // The safety box is thus unticked as well as hidden, and accept writes 0 back.
        settings.SZZDS = 0;
        Opt_DelOpt[0]->hide();
    }
    // Any stored mode other than 1 presets marking, the option that keeps the label.
    Opt_DelOpt[settings.DeleteMode == 1 ? 1 : 0]->setChecked(true);
    // Called directly too, because setChecked emits nothing if the button was already checked.
    modeChosen();
    SSChk_Backup->setChecked(settings.SZZDS != 0);
}

// Hiding the safety box does not clear it. With SZZDS at -1 and marking chosen, the box is ticked
// but out of sight, and Ok stores -1 again, so the setting is still there for the next permanent
// delete.
void FM_DelLab::modeChosen()
{
    const bool shown = IMyIndex != kTempStoreSlot && Opt_DelOpt[1]->isChecked();
    SSChk_Backup->setVisible(shown);
    Lbl_Delete->setVisible(shown);
}

void FM_DelLab::accept()
{
    DBSlotInfo& settings = gDBSlots[IMyIndex];
    settings.DeleteWhich = Opt_Delete[1]->isChecked() ? 1 : 0;
    settings.DeleteMode = Opt_DelOpt[1]->isChecked() ? 1 : 0;
    settings.SZZDS = SSChk_Backup->isChecked() ? -1 : 0;
    Cancel = false;
    QDialog::accept();
}

// Gives true when the user cancelled; after false the choices are in the slot's DeleteWhich,
// DeleteMode and SZZDS.
bool LabelDeleteAsk(const LabelCommandView& view)
{
    FM_DelLab dialog;
    return RecordDialogCancelled(dialog, view);
}
