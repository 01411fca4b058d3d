#pragma once
#include <QtGlobal>

class QComboBox;
class QListWidget;
class QWidget;

// Positions (from 0) of list entries by the number stored with each entry (its item data, in
// Qt::UserRole; an entry without one counts as 0).

// The first entry carrying `value`; -1 for no control or an empty list, and 0 when no entry
// matches, so that a caller selecting the result falls back to the first entry.
int XCBoxIndexOfItemData(const QComboBox* combo, qint32 value);
// As above for a list box or combo box, but 0 for an empty list; no control throws VbError 91,
// another kind of control VbError 438.
int XCtlFindItemData(const QWidget* control, qint32 value);
// The first entry carrying `value`, or -1 when none does, when the list has no selected entry or
// on a failure (which is logged).
int XLBoxFindItemData(const QListWidget* list, qint32 value);
