/*
 * Hands out database connections by the canonical path of their file: one registered as held and
 * still open is shared, otherwise a new one is opened. The registry keeps weak references, so it
 * never keeps a connection alive by itself.
 */
#include "core/data/M_FileConnections.h"

#include <QFileInfo>
#include <QHash>
#include <memory>

#include "platform/dao/DBEngine.h"

namespace {

// The connections held for the program, by canonical path.
QHash<QString, std::weak_ptr<dao::Database>> gHeldConnections;

QString CanonicalPath(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // The canonical path is empty while the file does not exist, so the absolute path is the key
    // then.
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

// The program's open held connection to the file `key`; null when it holds none.
dao::DatabasePtr HeldConnection(const QString& key)
{
    const auto found = gHeldConnections.constFind(key);
    if (found == gHeldConnections.constEnd())
        return nullptr;
    dao::DatabasePtr held = found->lock();
    if (held && held->isOpen())
        return held;
    gHeldConnections.erase(found);
    return nullptr;
}

}  // namespace

dao::DatabasePtr FileConnection(const QString& path, FileUse use, bool readOnly)
{
    const QString key = CanonicalPath(path);
    if (use != FileUse::Alone)
        if (dao::DatabasePtr held = HeldConnection(key))
            return held;
    const bool exclusive = use != FileUse::Shared;
    // A held connection ignores `readOnly`, since later openers that write are handed the same
    // one.
    dao::DatabasePtr opened =
        dao::DBEngine().Workspaces(0).OpenDatabase(path, exclusive, use != FileUse::Held && readOnly);
    if (use == FileUse::Held)
        gHeldConnections.insert(key, opened);
    return opened;
}
