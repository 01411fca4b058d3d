#pragma once
#include <QString>
#include <optional>

#include "core/data/M_Sync.h"

namespace dao {
class Database;
}

// The layout editor's commands on whole layouts of a label database: a new user layout as a
// copy of another, the deletion of a layout, and the rename of one.  Labels (LZZLY of table A)
// and the database's default layout (SZZDLA of table C, and the slot's copy of it) name their
// layout, so each command keeps them pointing at a layout that exists.  Names are passed to the
// database as bound values.  Labels carried along to another layout count a label-field change
// for the slot, into `sync`, so that its open label windows read them again.

inline constexpr const char* LayClassicName = "CLASSIC";

// The name of a copy: the source name cut to 22 characters, " :" and the copy's key.
QString LayCopyName(const QString& sourceName, qint32 key);

// Copies the layout row `sourceKey` into a new user layout named after `sourceName`; `newKey` is
// the new row's key.  Nothing is written and the user is told when the copy did not insert
// exactly one row; false then and after a logged failure.
bool LayAddUserCopy(dao::Database& db, qint32 sourceKey, const QString& sourceName, qint32& newKey);

// What the deletion of a layout did beside removing its row.
struct LayDeleteResult {
    bool deleted = false;
    bool labelsRepointed = false;
};
// Deletes the layout row `key` named `name` of the slot's database.  Labels that use it are
// re-pointed to CLASSIC once the user agrees (no agreement: nothing happens); when it is the
// default layout, CLASSIC becomes the default and the user is told.  All writes form one unit.
LayDeleteResult LayDeleteLayout(dao::Database& db, qint16 slot, qint32 key, const QString& name, SyncCounters& sync);

// A rename that may be written: whether labels and the default follow the new name.
struct LayRenamePlan {
    QString oldName;
    QString newName;  // trimmed
    bool relabel = false;
    bool newDefault = false;
};
// Checks the name typed for the layout row `key` (formerly `oldName`).  nullopt when the name is
// not to be written: refused as another layout's name (in any letter case, the user is told),
// empty, or a failed look-up.  Otherwise the plan, after telling the user what follows.
std::optional<LayRenamePlan> LayRenameCheck(dao::Database& db, qint16 slot, qint32 key, const QString& oldName,
                                            const QString& typedName);
// Re-points the labels and the default as planned; the caller writes the name in the same unit
// of work.  Errors reach the caller.
void LayRenameApply(dao::Database& db, qint16 slot, const LayRenamePlan& plan, SyncCounters& sync);
// The slot's copy of the default layout once the unit of work is committed.
void LayRenameCommitted(qint16 slot, const LayRenamePlan& plan);
