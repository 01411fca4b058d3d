#pragma once
#include <QString>
#include <array>

#include "core/data/M_SlotRecord.h"

// Stepping of the letters and digits inside thirteen text fields of a label, used when labels
// are added as copies: "B12" becomes "B13", "Rack AA" becomes "Rack AB".  A field's text is read
// as a row of runs (consecutive letters or consecutive digits); a field's rule says for each of
// its first ten runs whether it is left alone, increased or decreased, and by how much.

namespace dao {
class Database;
}

// The thirteen fields the rules step, by field index: the label column and the caption the setup
// dialog lists.
struct IncDecField {
    const char* Column;
    const char* Caption;
};
extern const std::array<IncDecField, IncDecFieldCount> gIncDecFields;

// A letter run with `amount` added or subtracted: a base-26 number of its width, wrapping at both
// ends; each letter keeps its case.
QString IncAlphaText(const QString& run, qint16 amount);
QString DecAlphaText(const QString& run, qint16 amount);
// A digit run with `amount` added (the run grows when it carries past its leftmost digit) or
// subtracted (wrapping within its width; leading zeros stay).
QString IncNumText(const QString& run, qint16 amount);
QString DecNumText(const QString& run, qint16 amount);
// One run after its rule: unchanged when `mode` or `amount` is 0.
QString IncDecPart(const QString& charClass, const QString& run, qint16 amount, qint16 mode);

// `text` after `rule`, in `result`; the class letters of the text are appended to `classMap`.  A
// disabled rule gives the text unchanged and an empty class map; a blank text is returned as it
// is.  Otherwise the result and the class map are cut to 30 characters.  False after a logged
// failure (source "IncDecText").
bool IncDecText(const QString& text, QString& result, QString& classMap, const IncDecRule& rule);

// Applies the slot's thirteen rules to the label `key` (its columns of gSQL_SelLabelEnds) and
// stores them through the label writer, within the caller's transaction.  False after a logged
// failure (source "IncDec_RS"), the label then unchanged.
bool IncDec_RS(dao::Database& db, qint32 key, qint16 slot);

// Disables the slot's thirteen rules, keeping their modes and amounts; a database loaded into the
// slot starts with its rules inactive.
void IncDec_ClearEnabled(qint16 slot);
