#include "designtools/decibel/DBTableArray.h"

#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

void DBTableArray::ReDim(int lastRow) { rows_.assign(size_t(std::max(lastRow + 1, 0)), {}); }

void DBTableArray::check(int row, int col) const
{
    if (row < 0 || row >= Count() || col < 0 || col >= kCols)
        throw VbError(vbErr::SubscriptOutOfRange);
}

const QVariant& DBTableArray::Value(int row, int col) const
{
    check(row, col);
    return rows_[size_t(row)][size_t(col)];
}

void DBTableArray::setValue(int row, int col, const QVariant& value)
{
    check(row, col);
    rows_[size_t(row)][size_t(col)] = value;
}

double DBTableArray::Number(int row, int col) const
{
    const QVariant& value = Value(row, col);
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int)
        return value.toDouble();
    return CDbl(value.toString());
}
