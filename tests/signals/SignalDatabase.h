#pragma once
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/M_DBUpgradeTables.h"
#include "core/m_crc.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Cp1252.h"
#include "support/LabelDatabase.h"

// A label database with the signal register's tables SD_, SDB_ and SDP_, as the schema upgrade
// makes them.
class SignalDatabaseTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("signals.CLD", false);
        addSignalTables(file_);
    }

    const QString& file() const { return file_; }
    dao::DatabasePtr openSignals() { return open("signals.CLD"); }

    static void addSignalTables(const QString& file)
    {
        for (const char* table : {"SD_", "SDP_", "SDB_"})
            ASSERT_TRUE(DBUpgradeTableCreate(file, table)) << table;
    }

    // The line with its check value appended: the CRC of everything up to its last "|".
    static QString withCheck(const QString& line)
    {
        QString computed;
        QString tail;
        Create_CRCFile(line, "", "|", computed, tail);
        return line + computed;
    }

    // Writes the preset file of the program folder in code page 1252, lines ended by CR LF.
    void writePresetFile(const QStringList& lines) const
    {
        writeFile(path("SorvatQZF2011_sigpstdef._aw"), Cp1252Encode(lines.join("\r\n") + "\r\n"));
    }

    // One column of every row a Jet SELECT gives, in order.
    static QStringList column(dao::Database& db, const QString& sql, const QString& name)
    {
        QStringList values;
        for (auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); !rs->EOF_(); rs->MoveNext())
            values << rs->Fields(name).Value().toString();
        return values;
    }

private:
    QString file_;
};
