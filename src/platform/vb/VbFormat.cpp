#include "platform/vb/VbFormat.h"

QString VbGeneralDate(const QDateTime& moment)
{
    const QString date = moment.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (moment.time() == QTime(0, 0))
        return date;
    return date + u' ' + moment.time().toString(QStringLiteral("hh:mm:ss"));
}
