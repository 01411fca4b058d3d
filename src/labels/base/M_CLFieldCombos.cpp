/*
 * Fills combo and list boxes with fixed choices, each item carrying a number that can be read back
 * instead of the text. The fillers go through VItemComboClear and VItemComboAddItem, which find
 * the control's kind by casting, so the fillers need not know it.
 */
#include "labels/base/M_CLFieldCombos.h"

#include <QComboBox>
#include <QListWidget>

#include "labelrows/M_CLFields.h"

namespace {

// Fills a combo or list box with `texts`, each with the data 0, 1, 2 ...
void FillList(QWidget* control, const QStringList& texts)
{
    VItemComboClear(control);
    for (int data = 0; data < texts.size(); ++data)
        VItemComboAddItem(control, texts[data], data, false);
}

bool IsListControl(QWidget* control)
{
    return qobject_cast<QComboBox*>(control) || qobject_cast<QListWidget*>(control);
}

}  // namespace

void VItemCLFieldList(QWidget* control)
{
    if (!IsListControl(control))
        return;
    FillList(control, CLFieldCaptions());
}

void VItemYesNoCombo(QWidget* control)
{
    // The first call empties the control and the second must not, or only No would be left. -1 is
    // the value DAO gives True.
    VItemComboAddItem(control, QStringLiteral("Yes"), -1, true);
    VItemComboAddItem(control, QStringLiteral("No"), 0, false);
}

void VItemComboClear(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(control))
        list->clear();
}

void VItemComboAddItem(QWidget* control, const QString& text, qint32 data, bool clearFirst)
{
    if (clearFirst)
        VItemComboClear(control);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->addItem(text, data);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        // Constructing the item with the list as parent also inserts it, and the list then owns
        // it.
        auto* item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, data);
    }
}

bool VItemSigFlowCombo(QWidget* control)
{
    FillList(control, {QStringLiteral("A to/from B"), QStringLiteral("A to B"), QStringLiteral("B to A")});
    return true;
}

void VItemCIDCombo(QWidget* control) { FillList(control, CIDModeTexts()); }

void VItemDigitsCombo(QWidget* control) { FillList(control, DigitTexts()); }
