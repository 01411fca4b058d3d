#pragma once
#include <gtest/gtest.h>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_XStrings.h"
#include "layouts/LayoutColumns.h"
#include "layouts/M_Layout.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "support/QuietProgramFolder.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Label databases in a fresh program folder holding only what the layout code makes: table B,
// with or without its CLASSIC row.  Errors are logged quietly; gErrRec tells their source.
class LayoutDatabaseTest : public QuietProgramFolderTest {
protected:
    QString path(const QString& name) const { return appDir() + "/" + name; }

    dao::DatabasePtr createWithTableB(const QString& name)
    {
        dao::DatabasePtr db = DBWorkspace().CreateDatabase(path(name));
        EXPECT_TRUE(CreateNewBTable(*db));
        return db;
    }

    dao::DatabasePtr createWithClassic(const QString& name)
    {
        dao::DatabasePtr db = createWithTableB(name);
        EXPECT_TRUE(LayAddClassic(*db));
        return db;
    }

    // Table B as the upgrade leaves it: the four newer element groups appended, each hidden
    // above the label in every row.
    static void appendNewerElementGroups(dao::Database& db)
    {
        const int types[] = {dao::dbLong,    dao::dbInteger, dao::dbInteger, dao::dbInteger,
                             dao::dbInteger, dao::dbText,    dao::dbSingle,  dao::dbLong};
        const QString values[] = {"10518528", "28", "-1547", "1", "1", "'Arial'", "7", "0"};
        dao::TableDefPtr table = db.TableDefs("B");
        for (const QString& code : LayTableElementOrder().mid(LayNewTableElementGroups)) {
            const QStringList names = LayElementColumns(code);
            for (int column = 0; column < names.size(); ++column) {
                dao::FieldPtr field =
                    table->CreateField(names[column], types[column], types[column] == dao::dbText ? 31 : 0);
                field->AllowZeroLength = types[column] == dao::dbText;
                table->Fields().Append(field);
                db.Execute("UPDATE B SET " + names[column] + " = " + values[column], dao::dbFailOnError);
            }
        }
    }

    // The row of table B named `name`, current.
    static dao::RecordsetPtr layoutRow(dao::Database& db, const QString& name)
    {
        dao::RecordsetPtr rs =
            db.OpenRecordset("SELECT * FROM B WHERE YZZNA = '" + XStrSQLQuote(name) + "'", dao::dbOpenDynaset);
        EXPECT_FALSE(rs->EOF_()) << name.toStdString();
        return rs;
    }

    static QVariant value(dao::Database& db, const QString& sql)
    {
        dao::RecordsetPtr rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->EOF_() ? QVariant() : rs->Fields(0).Value();
    }
};
