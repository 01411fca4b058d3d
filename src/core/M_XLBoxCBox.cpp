/*
 * Finds the position of a list entry from the number stored with it, for list boxes and combo
 * boxes. One linear search serves both kinds of control, each handing it a small function that
 * reads the item data. The public functions differ in how they answer a missing control, an empty
 * list or no match: two turn a failed search into the first entry, the third reports -1.
 */
#include "core/M_XLBoxCBox.h"

#include <QComboBox>
#include <QListWidget>

#include "core/data/M_ErrorLog.h"

namespace {

constexpr qint32 kObjectNotSupported = 438;

// The position of the first of `count` entries whose item data is `value`; -1 when none is.
template <typename ItemDataAt>
int positionOf(int count, qint32 value, ItemDataAt itemDataAt)
{
    for (int index = 0; index < count; ++index)
        if (itemDataAt(index).toInt() == value)
            return index;
    return -1;
}

int listPosition(const QListWidget& list, qint32 value)
{
    return positionOf(list.count(), value, [&list](int index) { return list.item(index)->data(Qt::UserRole); });
}

int comboPosition(const QComboBox& combo, qint32 value)
{
    return positionOf(combo.count(), value, [&combo](int index) { return combo.itemData(index); });
}

// A position for a caller that selects it: the first entry stands in for a missing one.
int orFirst(int position) { return qMax(position, 0); }

}  // namespace

int XCBoxIndexOfItemData(const QComboBox* combo, qint32 value)
{
    if (!combo || combo->count() == 0)
        return -1;
    // The empty combo box was answered above, so position 0 exists when it stands in for a missing
    // value.
    return orFirst(comboPosition(*combo, value));
}

int XCtlFindItemData(const QWidget* control, qint32 value)
{
    if (!control)
        throw VbError(vbErr::ObjectVariableNotSet);
    if (const auto* list = qobject_cast<const QListWidget*>(control))
        return orFirst(listPosition(*list, value));
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return orFirst(comboPosition(*combo, value));
    throw VbError(kObjectNotSupported, QStringLiteral("Object doesn't support this property or method"));
}

int XLBoxFindItemData(const QListWidget* list, qint32 value)
{
    try {
        // Thrown inside the try, so a null list is logged and gives -1 instead of an exception in
        // the caller.
        if (!list)
            throw VbError(vbErr::ObjectVariableNotSet);
        if (list->currentRow() < 0)
            return -1;
        return listPosition(*list, value);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("XLBoxFindItemData"));
        return -1;
    }
}
