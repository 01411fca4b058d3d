#include "labels/cid/M_IncDec.h"

#include "platform/dao/Database.h"

IncDecSettings gSlotIncDec[5];

QString IncDecCharClass(const QString&) { return QStringLiteral("O"); }
QString IncAlphaText(const QString& run, qint16) { return run; }
QString DecAlphaText(const QString& run, qint16) { return run; }
QString IncNumText(const QString& run, qint16) { return run; }
QString DecNumText(const QString& run, qint16) { return run; }
QString IncDecPart(const QString&, const QString& run, qint16, qint16) { return run; }

bool IncDecText(const QString& text, QString& result, QString& classMap, const IncDecRule&)
{
    result = text;
    classMap.clear();
    return true;
}

bool IncDec_RS(dao::Database&, const QString&, qint16)
{
    return true;
}

void IncDec_ClearEnabled(qint16 slot)
{
    if (slot < 0 || slot > 4)
        return;
    for (IncDecRule& rule : gSlotIncDec[slot])
        rule.RuleEnabled = 0;
}
