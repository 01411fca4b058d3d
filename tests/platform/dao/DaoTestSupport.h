#pragma once
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/vb/VbError.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Runs `statement` and expects it to raise the database error `number`.
#define EXPECT_DAO_ERROR(statement, number)                                        \
    do {                                                                           \
        try {                                                                      \
            statement;                                                             \
            ADD_FAILURE() << #statement " raised no error; expected " << (number); \
        } catch (const VbError& error) {                                           \
            EXPECT_EQ(error.Number, (number)) << error.Description.toStdString();  \
        }                                                                          \
    } while (false)

// A temporary folder for database files, and the label-like table the tests share.
class DaoTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    dao::Workspace& workspace() { return dao::DBEngine().Workspaces(0); }

    // A new database with table `table`: G_TZZPC counter (primary index G_TZZPK), LZZIC
    // Text(30), LZZPR Yes/No, LZZIN Integer, LZZC1 Memo, G_TZZSD Date/Time, YZZGD Long binary,
    // and a unique index on LZZUN (Long).
    dao::DatabasePtr createLabelDatabase(const QString& name, const QString& table = QStringLiteral("A"))
    {
        auto db = workspace().CreateDatabase(path(name));
        addLabelTable(*db, table);
        return db;
    }

    static void addLabelTable(dao::Database& db, const QString& name)
    {
        using namespace dao;
        auto table = db.CreateTableDef(name);
        auto key = table->CreateField("G_TZZPC", dbLong);
        key->Attributes |= dbAutoIncrField;
        table->Fields().Append(key);
        auto text = table->CreateField("LZZIC", dbText, 30);
        text->AllowZeroLength = true;
        table->Fields().Append(text);
        table->Fields().Append(table->CreateField("LZZPR", dbBoolean));
        table->Fields().Append(table->CreateField("LZZIN", dbInteger));
        auto memo = table->CreateField("LZZC1", dbMemo);
        memo->AllowZeroLength = true;
        table->Fields().Append(memo);
        table->Fields().Append(table->CreateField("G_TZZSD", dbDate));
        table->Fields().Append(table->CreateField("YZZGD", dbLongBinary));
        table->Fields().Append(table->CreateField("LZZUN", dbLong));
        auto primary = table->CreateIndex("G_TZZPK");
        primary->Primary = true;
        primary->Fields().Append(primary->CreateField("G_TZZPC"));
        table->Indexes().Append(primary);
        auto unique = table->CreateIndex("ByUN");
        unique->Unique = true;
        unique->Fields().Append(unique->CreateField("LZZUN"));
        table->Indexes().Append(unique);
        db.TableDefs().Append(table);
    }

    // The first column of the first row of a SQLite statement, read past the layer.
    static QVariant scalar(dao::Database& db, const QString& sqliteSql)
    {
        dao::Statement statement = db.connection().prepareOnce(sqliteSql);
        return statement.step() ? statement.value(0) : QVariant();
    }

    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};
