#include "labels/view/Placeholders.h"

bool NI_MenuDriver(qint16, bool, qint32, qint16)
{
    return false;
}
void NI_GotoRecord(LabelWindow&, const QString&) {}
void NI_GotoKeySet(qint16, qint32) {}
