#pragma once
#include <functional>
#include <QString>
#include <memory>
#include <vector>

#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"

namespace dao {

// The workspace every database of the system is opened in.
class Workspace {
public:
    QString Name() const { return QStringLiteral("#Default Workspace#"); }

    // Opens the database file `name`: `exclusive` fails while the file is open anywhere else
    // (3045) and keeps others out; shared opens coexist but fail while the file is open
    // exclusively (3051).  A missing file raises 3024, a missing folder 3044, a file that is not a
    // database of this layer 3343; none of them changes the file.  A transaction that the file's
    // last writer left unfinished when it stopped is rolled back first.
    DatabasePtr OpenDatabase(const QString& name, bool exclusive = false, bool readOnly = false,
                             const QString& connect = QString());
    // Creates the database file `name` (3204 when it exists) and opens it exclusively.
    DatabasePtr CreateDatabase(const QString& name, const QString& locale = dbLangGeneral, int options = 0);

    // A transaction over every database open in the workspace.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

private:
    std::vector<DatabasePtr> openDatabases();
    std::vector<std::weak_ptr<Database>> databases_;
};

// The database engine.
class Engine {
public:
    Workspace& Workspaces(int index);
    // Lets the engine finish pending work (nothing is pending in this engine; it frees caches).
    void Idle(int action = 0);
    // Writes a compacted copy of the closed database `source` to the new file `destination`,
    // with every table, index, property, link and counter position.  A given `between` runs every
    // fiftieth of a second or so while the work goes on (to turn the caller's message loop); it must
    // not use the database.
    void CompactDatabase(const QString& source, const QString& destination, const QString& locale = QString(),
                         int options = 0, const std::function<void()>& between = {});
    // Checks and rebuilds the closed database `path` in place, `between` run as the compaction
    // runs it.
    void RepairDatabase(const QString& path, const std::function<void()>& between = {});
    // The version of the engine.
    QString Version() const;

private:
    Workspace workspace_;
};

// The engine of the process.
Engine& DBEngine();

}  // namespace dao
