#pragma once
#include <QString>
#include <array>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// What the Signals window's commands write into the signal register: each write is one
// transaction, so that a failure leaves the register as it was, and each raises the database
// layer's error to the caller.

// The values a member row of a signal carries over when it is copied.
struct SignalMemberValues {
    QString VirtName;
    QString Notes;
    qint32 VirtualKey = 0;
    std::array<QString, 5> Attributes;  // SY, FM, EN, MO, TR
};

// Whether a cable carries signal `signalKey`.
bool SignalCarriedByCables(dao::Database& db, qint32 signalKey);
// Deletes signal `signalKey` with its member rows; the cables that carried it carry none
// afterwards, written through the label rules.  The number of cables cleared.
qint32 SignalDeleteRows(dao::Database& db, qint16 slot, SyncCounters& sync, qint32 signalKey);

// Whether a member row of any signal refers to virtual signal `virtualKey`.
bool VirtualUsedByMembers(dao::Database& db, qint32 virtualKey);
// Deletes virtual signal `virtualKey`, and with `withMembers` the member rows that refer to it.
void VirtualDeleteRows(dao::Database& db, qint32 virtualKey, bool withMembers);

// Adds signal `name` through `signalTable` (a recordset over SD_): a copy of signal `sourceKey`
// with `notes` and the colours, and a copy of each of its member rows, when `sourceKey` is above
// 0; a new blank signal otherwise.  The new key.
qint32 SignalAddCopy(dao::Database& db, dao::Recordset& signalTable, const QString& name, qint32 sourceKey,
                     const QString& notes, qint32 foreColour, qint32 backColour);
// Adds virtual signal `name` through `virtualTable` (a recordset over SDB_), with `notes` when
// it is a copy.  The new key.
qint32 VirtualAddCopy(dao::Database& db, dao::Recordset& virtualTable, const QString& name, bool copy,
                      const QString& notes);
// Adds a member row to signal `signalKey` through `memberTable` (a recordset over SD_): blank, or
// with the values of `copyFrom`.  The new key.
qint32 SignalMemberAdd(dao::Database& db, dao::Recordset& memberTable, qint32 signalKey,
                       const SignalMemberValues* copyFrom);
