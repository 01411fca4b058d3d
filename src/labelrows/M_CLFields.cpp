/*
 * Holds the label column model as two parallel arrays, captions and field names, tied together by
 * index alone, and fills the value lists of grid columns. Lookups between column and field run
 * over the name array. The drop-downs share SetDropDown, where a text's position in its list is
 * the value stored for it, so the order of each list is part of the data format.
 */
#include "labelrows/M_CLFields.h"

#include <iterator>

// Entry n belongs to entry n of gCLFieldName, as 12 is "Cable ID (CID)" here and LZZIC there. An
// entry added or moved must be so in both arrays. One left out still compiles and leaves an empty
// string at the end.
const QString gCLFieldCaption[CLFieldCount] = {
    QStringLiteral("A - Equipment"),
    QStringLiteral("A - Termination"),
    QStringLiteral("A - Connector"),
    QStringLiteral("A - Attributes"),
    QStringLiteral("A - Note"),
    QStringLiteral("Signal Flow"),
    QStringLiteral("Signal Type"),
    QStringLiteral("B - Equipment"),
    QStringLiteral("B - Termination"),
    QStringLiteral("B - Connector"),
    QStringLiteral("B - Attributes"),
    QStringLiteral("B - Note"),
    QStringLiteral("Cable ID (CID)"),
    QStringLiteral("Cable ID Mode"),
    QStringLiteral("Cable ID Text 1"),
    QStringLiteral("Cable ID Number"),
    QStringLiteral("Cable ID Text 2"),
    QStringLiteral("CID Leading 0's"),
    QStringLiteral("Comment 1"),
    QStringLiteral("Comment 2"),
    QStringLiteral("Comment 3"),
    QStringLiteral("Comment 4"),
    QStringLiteral("Comment 5"),
    QStringLiteral("Cable Length"),
    QStringLiteral("Cable Type"),
    QStringLiteral("Date"),
    QStringLiteral("Time"),
    QStringLiteral("Printed"),
    QStringLiteral("Reported"),
    QStringLiteral("Deleted"),
    QStringLiteral("Tagged"),
    QStringLiteral("Layout"),
    QStringLiteral("Label Type"),
    QStringLiteral("Unique"),
    QStringLiteral("Version"),
    QStringLiteral("A Eq PC"),
    QStringLiteral("B Eq PC"),
    QStringLiteral("Signal PC"),
    QStringLiteral("Rec ID"),
};
// Entries 0 and 7 are both a column TEQNA, told apart only by the table name in front, which is
// therefore part of the field name.
const QString gCLFieldName[CLFieldCount] = {
    QStringLiteral("TEQ.TEQNA"), QStringLiteral("LZZAD"),   QStringLiteral("LZZAC"),   QStringLiteral("LZZAA"),
    QStringLiteral("LZZAPNO"),   QStringLiteral("LZZPDIR"), QStringLiteral("NA"),      QStringLiteral("TEQ_A.TEQNA"),
    QStringLiteral("LZZBD"),     QStringLiteral("LZZBC"),   QStringLiteral("LZZBA"),   QStringLiteral("LZZBPNO"),
    QStringLiteral("LZZIC"),     QStringLiteral("LZZIM"),   QStringLiteral("LZZIT1"),  QStringLiteral("LZZIN"),
    QStringLiteral("LZZIT2"),    QStringLiteral("LZZINZ"),  QStringLiteral("LZZC1"),   QStringLiteral("LZZC2"),
    QStringLiteral("LZZC3"),     QStringLiteral("LZZC4"),   QStringLiteral("LZZC5"),   QStringLiteral("LZZCL"),
    QStringLiteral("LZZCT"),     QStringLiteral("LZZDA"),   QStringLiteral("LZZTI"),   QStringLiteral("LZZPR"),
    QStringLiteral("LZZRE"),     QStringLiteral("LZZDE"),   QStringLiteral("LZZTA"),   QStringLiteral("LZZLY"),
    QStringLiteral("LZZTY"),     QStringLiteral("LZZUN"),   QStringLiteral("G_TZZV"),  QStringLiteral("LZZAPPI"),
    QStringLiteral("LZZBPPI"),   QStringLiteral("LZZST"),   QStringLiteral("G_TZZPC"),
};

// Both ends are checked, so the -1 that CLFieldColumn gives for an unknown field can be passed in
// and yields an empty name.
QString CLFieldAt(int column) { return column >= 0 && column < CLFieldCount ? gCLFieldName[column] : QString(); }

int CLFieldColumn(const QString& field)
{
    // The match is exact, case and table prefix included: "LZZIC" gives 12, "TEQNA" alone gives
    // -1.
    for (int column = 0; column < CLFieldCount; ++column)
        if (gCLFieldName[column] == field)
            return column;
    return -1;
}

bool gGridSyncPending = false;
bool gReplaceOnUnique = false;

namespace {

// The position is the mode number CID_Make switches on, so reordering these would relabel the
// modes of stored labels.
const char* const kCIDModes[] = {"Text, Number", "Text, Number, Text", "Number, Text", "Number Only", "Text Only"};

// Gives a grid column a drop-down of `texts`, stored as 0, 1, 2 ...
void SetDropDown(ValueItems& column, const QStringList& texts, int shownAtOnce)
{
    // Emptied first, so that filling the same column again does not add to its earlier list.
    column.Clear();
    column.Presentation = ValuePresentation::ComboBox;
    column.Translate = true;
    column.Validate = true;
    column.MaxComboItems = shownAtOnce;
    // The signal flows, for example, become 0 "A To/From B", 1 "A to B" and 2 "B to A".
    for (int value = 0; value < texts.size(); ++value)
        column.Add(value, texts[value]);
}

}  // namespace

bool VItemYesNoCheck(ValueItems& column)
{
    column.Clear();
    column.Presentation = ValuePresentation::CheckBox;
    column.Translate = false;
    column.Validate = false;
    return true;
}

bool VItemCID(ValueItems& column)
{
    // The count equals the length of the list, as in the other two drop-downs; a list that grows
    // needs its count raised too.
    SetDropDown(column, CIDModeTexts(), 5);
    return true;
}

bool VItemSigFlow(ValueItems& column)
{
    SetDropDown(column, {QStringLiteral("A To/From B"), QStringLiteral("A to B"), QStringLiteral("B to A")}, 3);
    return true;
}

bool VItemYesNo(ValueItems& column)
{
    SetDropDown(column, DigitTexts(), 10);
    return true;
}

QStringList CIDModeTexts()
{
    QStringList texts;
    for (const char* mode : kCIDModes)
        texts << QString::fromLatin1(mode);
    return texts;
}

QStringList DigitTexts()
{
    QStringList texts;
    for (int digit = 0; digit <= 9; ++digit)
        texts << QString::number(digit);
    return texts;
}

// Copied in index order, so a caption's place in the list is its column.
QStringList CLFieldCaptions() { return QStringList(std::begin(gCLFieldCaption), std::end(gCLFieldCaption)); }
