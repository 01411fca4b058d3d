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

// Fields of table A that the label windows name when they read or set one value of a label.
namespace CLField {
inline const QString EquipAName = QStringLiteral("TEQ.TEQNA");
inline const QString TermA = QStringLiteral("LZZAD");
inline const QString ConnA = QStringLiteral("LZZAC");
inline const QString AttrA = QStringLiteral("LZZAA");
inline const QString NoteA = QStringLiteral("LZZAPNO");
inline const QString Flow = QStringLiteral("LZZPDIR");
inline const QString SignalName = QStringLiteral("NA");
inline const QString EquipBName = QStringLiteral("TEQ_A.TEQNA");
inline const QString TermB = QStringLiteral("LZZBD");
inline const QString ConnB = QStringLiteral("LZZBC");
inline const QString AttrB = QStringLiteral("LZZBA");
inline const QString NoteB = QStringLiteral("LZZBPNO");
inline const QString CableID = QStringLiteral("LZZIC");
inline const QString CIDMode = QStringLiteral("LZZIM");
inline const QString CIDText1 = QStringLiteral("LZZIT1");
inline const QString CIDNumber = QStringLiteral("LZZIN");
inline const QString CIDText2 = QStringLiteral("LZZIT2");
inline const QString CIDZeros = QStringLiteral("LZZINZ");
inline const QString Comment1 = QStringLiteral("LZZC1");
inline const QString Comment2 = QStringLiteral("LZZC2");
inline const QString Comment3 = QStringLiteral("LZZC3");
inline const QString Comment4 = QStringLiteral("LZZC4");
inline const QString Comment5 = QStringLiteral("LZZC5");
inline const QString Length = QStringLiteral("LZZCL");
inline const QString CableType = QStringLiteral("LZZCT");
inline const QString Date = QStringLiteral("LZZDA");
inline const QString Time = QStringLiteral("LZZTI");
inline const QString Printed = QStringLiteral("LZZPR");
inline const QString Reported = QStringLiteral("LZZRE");
inline const QString Deleted = QStringLiteral("LZZDE");
inline const QString Tagged = QStringLiteral("LZZTA");
inline const QString Layout = QStringLiteral("LZZLY");
inline const QString LabelType = QStringLiteral("LZZTY");
inline const QString Unique = QStringLiteral("LZZUN");
inline const QString Version = QStringLiteral("G_TZZV");
inline const QString EquipAPC = QStringLiteral("LZZAPPI");
inline const QString EquipBPC = QStringLiteral("LZZBPPI");
inline const QString SignalPC = QStringLiteral("LZZST");
inline const QString RecID = QStringLiteral("G_TZZPC");
}  // namespace CLField

// The field of the label column model at `column` (a grid column, where the user is), empty
// outside the model; and the column of `field`, -1 for a field the model does not hold.
QString CLFieldAt(int column);
int CLFieldColumn(const QString& field);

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
