/*
 * Builds sample databases whose contents follow from a seed, and keeps one large one to copy for
 * tests. MakeSampleDatabase() creates and upgrades the file, fills it in one transaction and
 * rebuilds the adjacency after the commit. CopyLargeDatabase() calls it on first use and
 * afterwards only copies the result.
 */
#include "support/LargeDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "labelrows/M_NewLabels.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "session/M_DBCreate.h"
#include "session/M_DBUpgrade.h"

bool MakeSampleDatabase(const QString& file, int labels, unsigned seed, int equipment)
{
    if (!DBMakeStruct(file, true) || !DBUpgrade(file))
        return false;
    std::mt19937 rng(seed);
    dao::DatabasePtr db = DBWorkspace().OpenDatabase(file);
    db->BeginTrans();
    for (int i = 1; i <= equipment; ++i)
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES (?)", {QStringLiteral("Rack %1").arg(i)}, dao::dbFailOnError);
    for (int i = 1; i <= 6; ++i)
        db->Execute("INSERT INTO SD_ (NA, CA, AC, BC) VALUES (?, 0, ?, ?)",
                    {QStringLiteral("Signal %1").arg(i), 0x1000 * i, 0xFFFFFF - 0x1010 * i}, dao::dbFailOnError);
    NewLabelWriter writer(*db);
    for (int i = 1; i <= labels; ++i) {
        NewLabelRow row;
        // Four digits is a minimum width: C0001, C9999, then C10000.
        row.set("LZZIC", QStringLiteral("C%1").arg(i, 4, 10, QChar('0')));
        // Ends are keys from 1 to `equipment`, which must be above zero when there are labels;
        // both ends may be the same. Each draw advances the generator, so reordering these lines
        // changes the database a seed gives.
        row.set("LZZAPPI", 1 + int(rng() % unsigned(equipment)));
        row.set("LZZBPPI", 1 + int(rng() % unsigned(equipment)));
        row.set("LZZAD", QStringLiteral("A-%1").arg(rng() % 48));
        row.set("LZZBD", QStringLiteral("B-%1").arg(rng() % 48));
        row.set("LZZPDIR", int(rng() % 3));
        row.set("LZZST", int(rng() % 7));
        writer.add(row);
    }
    // Flushed before the commit so that rows the writer still holds join the transaction.
    writer.flush();
    db->CommitTrans();
    return EAL_ReBuildAdjList(db.get());
}

bool CopyLargeDatabase(const QString& file)
{
    static QTemporaryDir folder;
    static bool made = false;
    const QString large = folder.path() + "/Large.CLD";
    if (!made) {
        made = MakeSampleDatabase(large, kLargeLabels, 3, kLargeEquipment);
        // A failed build is not remembered, so the next call tries again.
        if (!made)
            return false;
    }
    return QFile::copy(large, file) && QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
