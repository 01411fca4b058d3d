/*
 * Holds the table of label fields and turns it, with a few fixed code lists, into choices for grid
 * columns and for combo and list boxes. CLFieldTabInit copies the table into the global caption
 * and name arrays; until it has run they hold empty strings, and VItemCLFieldList would offer
 * blank items. Grid columns are set up through ValueItems, other controls through VItemComboClear
 * and VItemComboAddItem. A list choice is stored as its position, except Yes and No, which are -1
 * and 0.
 */
#include "labels/base/M_CLFields.h"

#include <QComboBox>
#include <QListWidget>

QString gCLFieldCaption[CLFieldCount];
QString gCLFieldName[CLFieldCount];
bool gGridSyncPending = false;
bool gReplaceOnUnique = false;

namespace {

// The position is the field's number, which the label jumps also use as the grid column: 12 must
// stay LZZIC and 38 G_TZZPC. A row inserted in the middle shifts every later field.
constexpr std::pair<const char*, const char*> kFieldTable[CLFieldCount] = {
    {"A - Equipment", "TEQ.TEQNA"},   {"A - Termination", "LZZAD"},  {"A - Connector", "LZZAC"},
    {"A - Attributes", "LZZAA"},      {"A - Note", "LZZAPNO"},       {"Signal Flow", "LZZPDIR"},
    {"Signal Type", "NA"},            {"B - Equipment", "TEQ_A.TEQNA"}, {"B - Termination", "LZZBD"},
    {"B - Connector", "LZZBC"},       {"B - Attributes", "LZZBA"},   {"B - Note", "LZZBPNO"},
    {"Cable ID (CID)", "LZZIC"},      {"Cable ID Mode", "LZZIM"},    {"Cable ID Text 1", "LZZIT1"},
    {"Cable ID Number", "LZZIN"},     {"Cable ID Text 2", "LZZIT2"}, {"CID Leading 0's", "LZZINZ"},
    {"Comment 1", "LZZC1"},           {"Comment 2", "LZZC2"},        {"Comment 3", "LZZC3"},
    {"Comment 4", "LZZC4"},           {"Comment 5", "LZZC5"},        {"Cable Length", "LZZCL"},
    {"Cable Type", "LZZCT"},          {"Date", "LZZDA"},             {"Time", "LZZTI"},
    {"Printed", "LZZPR"},             {"Reported", "LZZRE"},         {"Deleted", "LZZDE"},
    {"Tagged", "LZZTA"},              {"Layout", "LZZLY"},           {"Label Type", "LZZTY"},
    {"Unique", "LZZUN"},              {"Version", "G_TZZV"},         {"A Eq PC", "LZZAPPI"},
    {"B Eq PC", "LZZBPPI"},           {"Signal PC", "LZZST"},        {"Rec ID", "G_TZZPC"},
};

// The position is the stored mode, so 3 is Number Only; reordering would change the meaning of
// modes already stored.
const char* const kCIDModes[] = {"Text, Number", "Text, Number, Text", "Number, Text", "Number Only", "Text Only"};

// Gives a grid column a drop-down of `texts`, stored as 0, 1, 2 ...
void SetDropDown(ValueItems& column, const QStringList& texts, int shownAtOnce)
{
    // Clearing first lets a column be set up again without listing its choices twice.
    column.Clear();
    column.Presentation = ValuePresentation::ComboBox;
    column.Translate = true;
    column.Validate = true;
    column.MaxComboItems = shownAtOnce;
    for (int value = 0; value < texts.size(); ++value)
        column.Add(value, texts[value]);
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

void CLFieldTabInit()
{
    for (int index = 0; index < CLFieldCount; ++index) {
        gCLFieldCaption[index] = QString::fromLatin1(kFieldTable[index].first);
        gCLFieldName[index] = QString::fromLatin1(kFieldTable[index].second);
    }
    // Calling this again also resets both flags, not just the texts.
    gGridSyncPending = false;
    gReplaceOnUnique = false;
}

bool VItemYesNoCheck(ValueItems& column)
{
    // A drop-down list left from an earlier set-up is removed, since a tick box has no list to
    // translate or validate against.
    column.Clear();
    column.Presentation = ValuePresentation::CheckBox;
    column.Translate = false;
    column.Validate = false;
    return true;
}

bool VItemCID(ValueItems& column)
{
    SetDropDown(column, CIDModeTexts(), 5);
    return true;
}

bool VItemSigFlow(ValueItems& column)
{
    // Stored as 0, 1 and 2 in this order, the same codes as VItemSigFlowCombo gives; a change of
    // order must be made in both.
    SetDropDown(column, {QStringLiteral("A To/From B"), QStringLiteral("A to B"), QStringLiteral("B to A")}, 3);
    return true;
}

bool VItemYesNo(ValueItems& column)
{
    // Offers the digits 0 to 9, not Yes and No, with all ten shown at once; the stored value
    // equals the digit.
    SetDropDown(column, DigitTexts(), 10);
    return true;
}

void VItemCLFieldList(QWidget* control)
{
    if (!IsListControl(control))
        return;
    FillList(control, QStringList(std::begin(gCLFieldCaption), std::end(gCLFieldCaption)));
}

void VItemYesNoCombo(QWidget* control)
{
    // Only the first item clears the control, so that the second is added below it.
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
        auto* item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, data);
    }
}

bool VItemSigFlowCombo(QWidget* control)
{
    FillList(control, {QStringLiteral("A to/from B"), QStringLiteral("A to B"), QStringLiteral("B to A")});
    return true;
}

void VItemCIDCombo(QWidget* control)
{
    FillList(control, CIDModeTexts());
}

void VItemDigitsCombo(QWidget* control)
{
    FillList(control, DigitTexts());
}
