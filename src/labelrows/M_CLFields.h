#pragma once
#include <QString>
#include <QStringList>

#include "platform/vb/ValueItems.h"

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

// The texts of the lists: the 39 captions, the five cable-ID modes and the digits "0" to "9", each
// in the order of its stored value.
QStringList CLFieldCaptions();
QStringList CIDModeTexts();
QStringList DigitTexts();
