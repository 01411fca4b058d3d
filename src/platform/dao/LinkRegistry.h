#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/dao/JetSql.h"

namespace dao {

class Connection;

// The attached tables of a database: kept in a hidden table of the file, each reached through
// ATTACH DATABASE of its file under a schema name of ours.  Also answers the translator's
// questions about the database (which names are links, which columns a table has).
class LinkRegistry : public JetSqlSchema {
public:
    struct Link {
        QString name;
        QString connect;
        QString sourceTable;
    };

    explicit LinkRegistry(Connection& connection);

    // Reads the links of the file and attaches their files; a missing file is attached when a
    // link to it is used.
    void load();
    std::optional<Link> find(const QString& name) const;
    QList<Link> all() const;
    // Adds (or re-points) a link after checking that its file and table can be reached.
    void add(const Link& link);
    void update(const Link& link);
    void remove(const QString& name);

    // The schema name the file of `link` is attached under (attaching it now if need be).
    QString schemaOf(const Link& link) const;
    // Where a table of this database lives: the schema and the table's name in it.
    std::pair<QString, QString> locate(const QString& table) const;

    std::optional<QString> linkedTable(const QString& localName) const override;
    QStringList columnNames(const QString& table) const override;

    // The file a connect string ";DATABASE=path" names.
    static QString DatabasePathOf(const QString& connect);

private:
    QString attach(const QString& path) const;
    void persist(const Link& link, bool isNew);
    void detachUnused();

    Connection& connection_;
    QHash<QString, Link> links_;               // by lower-case name
    mutable QHash<QString, QString> schemas_;  // canonical file path -> schema name
    mutable int nextSchema_ = 1;
    mutable qint64 columnsVersion_ = -1;
    mutable QHash<QString, QStringList> columns_;  // by lower-case table name
};

}  // namespace dao
