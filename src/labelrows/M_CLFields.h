#pragma once
#include <QString>

#include "platform/ui/ValueItems.h"

class QWidget;

// The label column model: 39 entries of a caption and the field behind it.  An entry's index is
// the column of the label grid, the row of the import field mapping, the column of the label
// report and the field of the distribution format.  Entries 0, 6 and 7 name fields of the joined
// equipment and signal tables.

inline constexpr int CLFieldCount = 39;
extern const QString gCLFieldCaption[CLFieldCount];
extern const QString gCLFieldName[CLFieldCount];

// Set by the single-label window so that the grid window opens global find and replace when it
// is next activated.
extern bool gGridSyncPending;
// Set while global find and replace works on the column "Unique".
extern bool gReplaceOnUnique;

// Value lists of grid columns; false after a logged failure.
bool VItemYesNoCheck(ValueItems& column);  // a check box over the stored Yes/No value
bool VItemCID(ValueItems& column);         // the five cable-ID modes
bool VItemSigFlow(ValueItems& column);     // the three signal flows
bool VItemYesNo(ValueItems& column);       // the digits 0 to 9

// Fillers of combo and list boxes; each item's data is kept in its Qt::UserRole.  A control that
// is neither a combo box nor a list box is left alone.
void VItemCLFieldList(QWidget* control);  // the 39 captions, data = index
void VItemYesNoCombo(QWidget* control);   // "Yes" -1, "No" 0
void VItemComboClear(QWidget* control);
void VItemComboAddItem(QWidget* control, const QString& text, qint32 data, bool clearFirst);
bool VItemSigFlowCombo(QWidget* control);  // "A to/from B" 0, "A to B" 1, "B to A" 2
void VItemCIDCombo(QWidget* control);      // the five cable-ID modes, data 0 to 4
void VItemDigitsCombo(QWidget* control);   // "0" to "9", data = the digit
