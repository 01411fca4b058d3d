/*
 * The numeric readers share one conversion to double, which raises on null or non-numeric input.
 */
#include "conversion/W1Values.h"

#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

namespace {

double NumberOf(const QVariant& value)
{
    // Tested first, so null does not end as TypeMismatch.
    if (value.isNull())
        throw VbError(vbErr::InvalidUseOfNull);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw VbError(vbErr::TypeMismatch);
    return number;
}

}  // namespace

QString W1Text(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

qint32 W1Number(const QVariant& value) { return CLng(NumberOf(value)); }

float W1Single(const QVariant& value) { return CSng(NumberOf(value)); }

// Nothing is rounded first, so 0.4 is Yes.
bool W1Flag(const QVariant& value) { return NumberOf(value) != 0; }
