#pragma once
#include <QString>

// Placeholders for core units that are not built yet: each reports success and does nothing
// else.  The units that replace them: the slot record, the database loader and closing.

struct DBSlotInfo {
    QString Path;
    QString Name;
};
extern DBSlotInfo gDBSlots[5];

bool DBSysInfoLoad(const QString& path, qint16 slot, const QString& name, bool askUpgrade, bool addDefaultLabel);
bool DBClose(qint16 slot);
bool DBAnyUserDBsOpen();
