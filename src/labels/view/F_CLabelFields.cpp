/*
 * Ties the window's controls to label fields through tables in which the array position is the
 * control's index. Code goes from control to field by indexing a table, and from field to control
 * through the two lookups. The remaining functions tell by index what is written back and in which
 * type, and by character what a box takes.
 */
#include "labels/view/F_CLabelFields.h"

#include "core/data/M_XStrings.h"
#include "platform/vb/VbConvert.h"

// The position is the box number, so entries cannot be moved or removed. Boxes 22 and 23 are
// stored although they are not editable. Number box 26 takes 9 characters, so even 999999999 fits
// the 32-bit integer it is stored as.
const std::array<LabelBoxField, 28> kBoxFields = {{
    {"TEQ.TEQNA", 30, false, false}, {"LZZAD", 30, true, true},         {"LZZAC", 30, true, true},
    {"LZZAA", 30, true, true},       {"LZZAPNO", 250, true, true},      {"", 0, false, false},
    {"NA", 30, false, false},        {"TEQ_A.TEQNA", 30, false, false}, {"LZZBD", 30, true, true},
    {"LZZBC", 30, true, true},       {"LZZBA", 30, true, true},         {"LZZBPNO", 250, true, true},
    {"", 30, false, false},          {"LZZC1", 30, true, true},         {"LZZC2", 30, true, true},
    {"LZZC3", 30, true, true},       {"LZZC4", 30, true, true},         {"LZZC5", 30, true, true},
    {"LZZDA", 10, true, true},       {"LZZTI", 10, true, true},         {"LZZCL", 30, true, true},
    {"LZZCT", 30, true, true},       {"LZZLY", 30, false, true},        {"LZZTY", 30, false, true},
    {"LZZMT", 2000, true, true},     {"LZZIT1", 30, true, true},        {"LZZIN", 9, true, true},
    {"LZZIT2", 30, true, true},
}};

const std::array<QString, 19> kMiscFields = {
    "LZZIM",        "LZZINZ", "LZZPS", "LZZIC",       "LZZUN",       "G_TZZPC",
    "G_TZZV",       "",       "",      "LZZAPPI",     "LZZBPPI",     "LZZPDIR",
    "LZZST",        "BC",     "AC",    "TEQ.TEQEQBC", "TEQ.TEQEQFC", "TEQ_A.TEQEQBC",
    "TEQ_A.TEQEQFC"};

// Same order as the status check boxes the form builds.
const std::array<QString, 4> kStatusFields = {"LZZPR", "LZZRE", "LZZDE", "LZZTA"};

// The match is exact, table prefix included: "LZZIN" gives 26 and "TEQ.TEQNA" gives 0, but "TEQNA"
// gives -1. An empty name is refused, as it would otherwise match box 5.
int BoxOfField(const QString& field)
{
    for (int box = 0; box < int(kBoxFields.size()); ++box)
        if (!field.isEmpty() && kBoxFields[size_t(box)].Field == field)
            return box;
    return -1;
}

int MiscOfField(const QString& field)
{
    for (int index = 0; index < int(kMiscFields.size()); ++index)
        if (!field.isEmpty() && kMiscFields[size_t(index)] == field)
            return index;
    return -1;
}

// The indices refer to kMiscFields, so both must change together. Values from the joined rows,
// such as 15 to 18, fall to the default and are not written.
bool MiscIsStored(int index)
{
    switch (index) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

QVariant BoxStoredValue(int box, const QString& text)
{
    // Leading zeros do not survive: "0042" is stored as 42.
    if (box == 26)
        return qint32(Val(text));
    return text;
}

bool BoxCharRefused(QChar ch, bool multiLine)
{
    // Works on one UTF-16 unit. Codes from 128 up pass every test, while a tab, code 9, is refused
    // in a single-line box and kept in a multi-line one.
    const char16_t code = ch.unicode();
    if (code == '"' || code == '\'' || code == '*' || code == '?' || code == 127)
        return true;
    if (code < 32)
        return !(multiLine && (code == '\n' || code == '\r' || code == '\t'));
    return false;
}

QString LayoutQueryByName(const QString& name) { return "SELECT * FROM B WHERE YZZNA = '" + XStrSQLQuote(name) + "'"; }
