/*
 * Keeps the database's linked tables and finds where each one really lives. The rows of the links
 * table are mirrored in links_ under lower-case names, so load() has to run before lookups can
 * find stored links. Each linked file is attached once, under a schema name that schemas_ holds by
 * canonical path, and lookups attach on demand. Changes go to the links table first and then to
 * memory, after which files no link needs are detached.
 */
#include "platform/dao/LinkRegistry.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/dao/SchemaDdl.h"

namespace dao {

namespace {

// Different spellings of one path must give one key in schemas_. A file that does not exist has no
// canonical path, so its absolute path stands in.
QString CanonicalPath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

}  // namespace

LinkRegistry::LinkRegistry(Connection& connection) : connection_(connection) {}

// Takes what follows DATABASE= up to the next semicolon: ";DATABASE=data/parts.db;X=1" gives
// "data/parts.db". The key must open the text or follow a semicolon; without it the result is
// empty.
QString LinkRegistry::DatabasePathOf(const QString& connect)
{
    static const QRegularExpression database(QStringLiteral("(?:^|;)\\s*DATABASE\\s*=([^;]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return database.match(connect).captured(1).trimmed();
}

void LinkRegistry::load()
{
    links_.clear();
    Statement rows = connection_.prepare(
        QStringLiteral("SELECT Name, Connect, SourceTableName FROM %1").arg(QLatin1String(LinksTable)));
    while (rows.step()) {
        Link link{rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString()};
        links_.insert(link.name.toLower(), link);
    }
    // Attaches the linked files up front. A failure leaves no entry in schemas_, so attach() tries
    // again when the link is used.
    for (const Link& link : std::as_const(links_)) {
        try {
            schemaOf(link);
        } catch (const VbError&) {
            // The file is missing or not ours now; the link reports that when it is used.
        }
    }
}

std::optional<LinkRegistry::Link> LinkRegistry::find(const QString& name) const
{
    const auto found = links_.constFind(name.toLower());
    return found != links_.constEnd() ? std::optional<Link>(*found) : std::nullopt;
}

QList<LinkRegistry::Link> LinkRegistry::all() const { return links_.values(); }

// May run ATTACH although it is const, so any lookup that comes through here can throw.
QString LinkRegistry::attach(const QString& path) const
{
    const QString canonical = CanonicalPath(path);
    if (const auto known = schemas_.constFind(canonical); known != schemas_.constEnd())
        return *known;
    // A link into the database's own file uses main. It gets no entry in schemas_, so
    // detachUnused() cannot try to detach main.
    if (canonical == CanonicalPath(connection_.path()))
        return QStringLiteral("main");
    // Has to come before ATTACH, since SQLite may create a missing file when it attaches one.
    CheckDatabaseFile(path);
    // The number only counts up, so a detached file's schema name is not given to another file.
    const QString schema = QStringLiteral("lnk%1").arg(nextSchema_++);
    connection_.prepareOnce(QStringLiteral("ATTACH DATABASE ?1 AS ") + QuoteName(schema)).bind(1, canonical).run();
    schemas_.insert(canonical, schema);
    return schema;
}

QString LinkRegistry::schemaOf(const Link& link) const { return attach(DatabasePathOf(link.connect)); }

void LinkRegistry::add(const Link& link)
{
    if (links_.contains(link.name.toLower()))
        throw DaoError(err::AlreadyInCollection, link.name);
    const QString schema = schemaOf(link);
    if (ReadColumnNames(connection_, schema, link.sourceTable).isEmpty())
        throw DaoError(err::InputTableNotFound, link.sourceTable);
    // Written last, so a link refused by the checks above leaves the table and links_ as they
    // were.
    persist(link, true);
}

// The name selects the row to change, so it must already be linked and cannot itself be changed
// here.
void LinkRegistry::update(const Link& link)
{
    const QString schema = schemaOf(link);
    if (ReadColumnNames(connection_, schema, link.sourceTable).isEmpty())
        throw DaoError(err::InputTableNotFound, link.sourceTable);
    persist(link, false);
    // Follows persist(), because until links_ holds the new path the old file still counts as
    // used.
    detachUnused();
}

void LinkRegistry::remove(const QString& name)
{
    connection_.prepare(QStringLiteral("DELETE FROM %1 WHERE Name = ?1").arg(QLatin1String(LinksTable)))
        .bind(1, name)
        .run();
    links_.remove(name.toLower());
    // Deleting a row leaves the schema as it is, so the cached column names are invalidated by
    // hand; the name may now mean a local table.
    columnsVersion_ = -1;
    detachUnused();
}

void LinkRegistry::persist(const Link& link, bool isNew)
{
    const QString sql = isNew ? QStringLiteral("INSERT INTO %1 (Name, Connect, SourceTableName) VALUES (?1, ?2, ?3)")
                              : QStringLiteral("UPDATE %1 SET Connect = ?2, SourceTableName = ?3 WHERE Name = ?1");
    // Both statements number their parameters alike, so one set of binds serves insert and update.
    connection_.prepare(sql.arg(QLatin1String(LinksTable)))
        .bind(1, link.name)
        .bind(2, link.connect)
        .bind(3, link.sourceTable)
        .run();
    links_.insert(link.name.toLower(), link);
    columnsVersion_ = -1;
}

void LinkRegistry::detachUnused()
{
    // Compared by file and not by link, as several links may share one attached file.
    QSet<QString> used;
    for (const Link& link : std::as_const(links_))
        used.insert(CanonicalPath(DatabasePathOf(link.connect)));
    for (auto it = schemas_.begin(); it != schemas_.end();) {
        if (used.contains(it.key())) {
            ++it;
            continue;
        }
        // Comes before DETACH, which SQLite refuses while a statement is still using the database.
        connection_.clearStatements();
        try {
            connection_.exec(QStringLiteral("DETACH DATABASE ") + QuoteName(it.value()));
        } catch (const VbError&) {
            // The entry stays with the schema, so attach() keeps reusing it and the next call
            // tries to detach it again.
            ++it;  // still in use by an open statement or transaction; detached with the connection
            continue;
        }
        it = schemas_.erase(it);
    }
}

// A link wins over a local table of the same name. Any other name is placed in main without a
// check that it exists.
std::pair<QString, QString> LinkRegistry::locate(const QString& table) const
{
    if (const auto link = find(table))
        return {schemaOf(*link), link->sourceTable};
    return {QStringLiteral("main"), table};
}

std::optional<QString> LinkRegistry::linkedTable(const QString& localName) const
{
    const auto link = find(localName);
    if (!link)
        return std::nullopt;
    // Schema and table are quoted separately, so the dot between them remains a separator.
    return QuoteName(schemaOf(*link)) + '.' + QuoteName(link->sourceTable);
}

QStringList LinkRegistry::columnNames(const QString& table) const
{
    const qint64 version = connection_.schemaVersion();
    // One changed version empties the whole cache, not just this table's entry. persist() and
    // remove() force this by setting columnsVersion_ to -1.
    if (version != columnsVersion_) {
        columns_.clear();
        columnsVersion_ = version;
    }
    const QString key = table.toLower();
    if (const auto known = columns_.constFind(key); known != columns_.constEnd())
        return *known;
    const auto [schema, name] = locate(table);
    const QStringList names = ReadColumnNames(connection_, schema, name);
    columns_.insert(key, names);
    return names;
}

}  // namespace dao
