/*
 * Offers which labels to copy and one of five slots as the target, preset from the calling slot's
 * record and written back there on Ok. RecordDialogCancelled supplies the inputs, runs Form_Load
 * and then shows the dialog. A button's position in Opt_To is its slot number, which both
 * Form_Load and accept rely on.
 */
#include "labels/base/FM_CopyLab.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labels/base/DialogButtons.h"

FM_CopyLab::FM_CopyLab(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Copy Vosta Labels To"));
    auto* layout = new QVBoxLayout(this);
    Frm_Copy =
        WhichLabelsGroup(this, layout, QStringLiteral("Copy"), QStringLiteral("Which Vosta Labels to Copy"), Opt_Copy);
    Frm_To = new QGroupBox(QStringLiteral("To"), this);
    Frm_To->setToolTip(QStringLiteral("Where Vosta Labels will be placed"));
    auto* toLayout = new QVBoxLayout(Frm_To);
    for (int slot = 0; slot < int(Opt_To.size()); ++slot) {
        // Slots 0 to 3 start as "1." to "4."; Form_Load adds the name of each open database.
        Opt_To[size_t(slot)] = new QRadioButton(slot < 4 ? QStringLiteral("&%1.").arg(slot + 1) : QString(), Frm_To);
        toLayout->addWidget(Opt_To[size_t(slot)]);
    }
    layout->addWidget(Frm_To);
    Chk_Unique = new QCheckBox(QStringLiteral("&Update Unique Status when Copying"), this);
    layout->addWidget(Chk_Unique);
    Cmd_Actions = OkCancelHelp(this, layout, 16);
}

void FM_CopyLab::Form_Load()
{
    XFormCentre(this);
    const DBSlotInfo& settings = gDBSlots[IMyIndex];
    Opt_Copy[0]->setEnabled(HasCurrent);
    Opt_Copy[1]->setEnabled(HasSelected);
    // Highlighted labels win over the remembered choice; without them their button is disabled and
    // the scope is 0.
    const int scope = HasSelected ? 1 : (settings.CopyWhich == 1 && Opt_Copy[1]->isEnabled() ? 1 : 0);
    Opt_Copy[size_t(scope)]->setChecked(true);
    // Without a current or a highlighted label there is nothing to copy.
    Cmd_Actions[0]->setEnabled(Opt_Copy[size_t(scope)]->isEnabled());
    for (qint16 slot = 0; slot < qint16(Opt_To.size()); ++slot) {
        const DBSlotInfo& other = gDBSlots[slot];
        bool open = !other.Path.isEmpty();
        if (open)
            Opt_To[size_t(slot)]->setText(QStringLiteral("&%1. %2").arg(slot + 1).arg(other.Name));
        // A database that takes no new labels is no target, nor the window's own (but the Temp
        // Store may copy into itself).
        bool offered = open && other.PUZZAA && !other.DZZMOD && slot != IMyIndex;
        if (slot == kTempStoreSlot && IMyIndex == kTempStoreSlot)
            offered = true;
        Opt_To[size_t(slot)]->setEnabled(offered);
    }
    // Must follow the loop above, which decides what is enabled. If CopyTarget is 2 but slot 2 has
    // since been closed, its Path is empty, its button is disabled and the Temp Store is preset
    // instead. SlotIsValid comes first to guard the index.
    const qint16 target = SlotIsValid(settings.CopyTarget) && Opt_To[size_t(settings.CopyTarget)]->isEnabled()
                              ? settings.CopyTarget
                              : kTempStoreSlot;
    Opt_To[size_t(target)]->setChecked(true);
    Chk_Unique->setChecked(settings.SZZCU != 0);
}

void FM_CopyLab::accept()
{
    DBSlotInfo& settings = gDBSlots[IMyIndex];
    settings.CopyWhich = Opt_Copy[1]->isChecked() ? 1 : 0;
    for (qint16 slot = 0; slot < qint16(Opt_To.size()); ++slot)
        if (Opt_To[size_t(slot)]->isChecked())
            settings.CopyTarget = slot;
    settings.SZZCU = Chk_Unique->isChecked() ? -1 : 0;
    // Cancel starts as true and is cleared here alone, so leaving the dialog in another way counts
    // as cancelled.
    Cancel = false;
    QDialog::accept();
}

bool LabelCopyToAsk(const LabelCommandView& view)
{
    FM_CopyLab dialog;
    return RecordDialogCancelled(dialog, view);
}
