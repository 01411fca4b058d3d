#pragma once
#include <QString>
#include <QVariant>
#include <ostream>

#include "platform/dao/Database.h"
#include "support/ProgramFolder.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A program folder whose log is written to a file of its own, with the cable-ID defaults of a
// fresh installation, and label databases made by the program's own creation.
class LabelDatabaseTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name) const { return appDir() + "/" + name; }

    // Makes the label database `name`; with `upgraded`, table A also gets the columns the upgrade
    // adds (LZZPF, LZZAPPI ... LZZEXCL_T), so that labels can be inserted and copied.
    QString makeDatabase(const QString& name, bool upgraded = true);
    // Adds to table A of the database file the columns the upgrade adds, with its defaults.
    static void addUpgradeColumns(const QString& file);
    dao::DatabasePtr open(const QString& name, bool exclusive = false);
    // Makes the label database `name` and opens it, with database slot `slot` emptied and given
    // its file.
    dao::DatabasePtr openInSlot(qint16 slot, const QString& name);

    // The log file's lines written so far.
    QStringList logLines() const;

    // The first column of the first row of a SQLite statement, read past the layer; null when it
    // gives no row.
    static QVariant scalar(dao::Database& db, const QString& sqliteSql);
    // The adjacency rows of `cable` as adjacencyRow() writes them, in the order they were added.
    static QStringList adjacency(dao::Database& db, qint32 cable);
    // An adjacency row from equipment `from` to `to`, as "REPC>OEPC".
    static QString adjacencyRow(qint32 from, qint32 to) { return QString::number(from) + ">" + QString::number(to); }
    static QByteArray contents(const QString& file);
    // Every table of a database file with its definition and rows, read past the layer: two
    // copies of one database read alike whatever pages hold them.
    static QString databaseText(const QString& file);
    static void writeFile(const QString& file, const QByteArray& bytes);
};
