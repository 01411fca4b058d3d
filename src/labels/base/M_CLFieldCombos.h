#pragma once
#include <QString>
#include <QtGlobal>

class QWidget;

// Fillers of combo and list boxes with the lists of the label fields; each item's data is kept in
// its Qt::UserRole.  A control that is neither a combo box nor a list box is left alone.
void VItemCLFieldList(QWidget* control);  // the 39 captions, data = index
void VItemYesNoCombo(QWidget* control);   // "Yes" -1, "No" 0
void VItemComboClear(QWidget* control);
void VItemComboAddItem(QWidget* control, const QString& text, qint32 data, bool clearFirst);
bool VItemSigFlowCombo(QWidget* control);  // "A to/from B" 0, "A to B" 1, "B to A" 2
void VItemCIDCombo(QWidget* control);      // the five cable-ID modes, data 0 to 4
void VItemDigitsCombo(QWidget* control);   // "0" to "9", data = the digit
