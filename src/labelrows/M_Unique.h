#pragma once
#include <QString>

#include "core/data/M_SlotSettings.h"

namespace dao {
class Database;
}

// The uniqueness test: which of a label's fourteen tested text columns also occur in another
// label of the same table.  Its outcome is the unique-failure mask of the label's LZZUN: bit 2^i
// for each flagged column i (in the order of UniqueSettings::FieldFlags) whose value is not
// unique, 0 when all passed or none is flagged, -1 while the label was never tested.

// The outcome of testing one column.  A test that could not run (a failing query) is NotTested:
// it is logged and never passes for unique.
enum class UniqueAnswer { Unique, NotUnique, NotTested };

inline constexpr qint32 kUniqueNotTested = -1;

// True when any of the fourteen field flags is set (-1).
bool UniqueAnyFlagSet(const qint16 (&flags)[kUniqueFieldCount]);
// True when the column's bit is clear in the mask (the column passed).
bool UniqueBitTest(qint16 index, qint32 mask);

// The normal form a value is compared in, and the Jet LIKE pattern that preselects the rows that
// may hold it when spaces are ignored (when they count, an equality preselects them).  Spaces
// mode 1 ignores leading and trailing spaces, 2 every space; ignore case (-1) compares in upper
// case, where one letter may become two ("ß" is "SS").  The pattern is "*" + the normal form +
// "*", with the engine's own wildcards (* ? # [) matched literally; in spaces mode 2 a "*" stands
// between every two characters, so that values with spaces anywhere are found.  It is meant to be
// bound as a value, not written into a statement.  An empty value, or one empty in normal form,
// gives an empty normal form and an empty pattern.
void UniqueNormalise(const QString& value, QString& normalised, QString& pattern, qint16 spacesMode, qint16 ignoreCase);

// Does another row of `table` (another G_TZZPC than `recordId`) hold `value` in `column`, as
// compared in normal form?  An empty normal form is always unique.  A failure is logged (source
// "DBTxtFieldUnique") and gives NotTested.
UniqueAnswer DBTxtFieldUnique(dao::Database& db, const QString& value, const QString& column, const QString& table,
                              qint32 recordId, qint16 spacesMode, qint16 ignoreCase);

// The part-by-part cable-ID test: compares with the other labels of the same mode, on the parts
// the mode shows (mode 0 text 1 and number, 1 text 1, number and text 2, 2 number and text 2,
// 3 number, 4 text 1).  A mode outside 0 to 4 is not unique.  A failure is logged (source
// "CIDUniqueCheck") and gives NotTested.
UniqueAnswer CIDUniqueCheck(dao::Database& db, qint32 recordId, const QString& table, const QString& text1,
                            const QString& text2, qint16 mode, qint32 number, qint16 spacesMode, qint16 ignoreCase);

// The values of a label's tested columns, and the parts of its cable ID for the part-by-part
// test.
struct UniqueLabelValues {
    QString Text[kUniqueFieldCount];  // the values of the fourteen tested columns, in flag order
    QString CIDText1;
    QString CIDText2;
    qint16 CIDMode = 0;
    qint32 CIDNumber = 0;
};
// The failure mask of a label under `settings`: every flagged column tested, the cable ID (index
// 6) by the settings' cable-ID test mode, any other by its text, all in one statement; 0 with no
// query when no column is flagged.  Raises when the test cannot run, so that the caller logs it
// and keeps the mask it had.
qint32 UniqueMaskOf(dao::Database& db, const QString& table, qint32 recordId, const UniqueLabelValues& values,
                    const UniqueSettings& settings);

// The table columns of the fourteen tested fields, in flag order.
extern const char* const gUniqueFieldNames[kUniqueFieldCount];

// Tests the stored label `recordId` of `table` under the settings of `slot` and writes its mask
// into LZZUN.  A label that is not there, a test that could not run and any other failure
// (logged, source "CLabelUniqueDB") leave LZZUN as it was.  Always true: callers that stop their
// loops on false never stop for this test.
bool CLabelUniqueDB(dao::Database& db, const QString& table, qint16 slot, qint32 recordId);

// Tests the labels of `table` from the key `firstKey` on, written together, each as it would
// have been tested the moment it was written: against the labels before it (every label with a
// lower key), not against those written after it.  One statement per flagged column finds the
// candidates of every new label, and the masks are written into LZZUN.  A failure is logged
// (source "CLabelUniqueDB") and leaves every mask as it was.
void CLabelUniqueAdded(dao::Database& db, const QString& table, qint16 slot, qint32 firstKey);
