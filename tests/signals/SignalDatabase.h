#pragma once
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/M_DBKit.h"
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
        using namespace dao;
        const struct {
            const char* table;
            const char* column;
            qint16 type;
            qint16 size;
            QVariant value;
        } columns[] = {
            {"SD_", "NA", dbText, 30, ""},      {"SD_", "NO", dbText, 255, ""},    {"SD_", "L1", dbLong, 0, 0},
            {"SD_", "CA", dbLong, 0, 0},        {"SD_", "SFI", dbLong, 0, 0},      {"SD_", "SFI_T", dbLong, 0, 0},
            {"SD_", "AC", dbLong, 0, 0},        {"SD_", "BC", dbLong, 0, 15790320}, {"SD_", "SFV", dbLong, 0, 0},
            {"SD_", "ST", dbMemo, 0, ""},       {"SD_", "FM", dbText, 30, ""},     {"SD_", "SY", dbText, 30, ""},
            {"SD_", "EN", dbText, 30, ""},      {"SD_", "MO", dbText, 30, ""},     {"SD_", "TR", dbText, 30, ""},
            {"SD_", "CPC", dbLong, 0, 0},       {"SD_", "BPC", dbLong, 0, 0},      {"SD_", "SIGS_", dbLong, 0, 0},
            {"SD_", "SIGS_T", dbLong, 0, 0},    {"SD_", "SIGS_A", dbLong, 0, 0},   {"SD_", "SIGS_AT", dbLong, 0, 0},
            {"SDP_", "NA", dbText, 30, ""},     {"SDP_", "NO", dbText, 255, ""},   {"SDP_", "SY", dbBoolean, 0, 0},
            {"SDP_", "FM", dbBoolean, 0, 0},    {"SDP_", "EN", dbBoolean, 0, 0},   {"SDP_", "MO", dbBoolean, 0, 0},
            {"SDP_", "TR", dbBoolean, 0, 0},    {"SDP_", "LO", dbLong, 0, 0},      {"SDB_", "NA", dbText, 30, ""},
            {"SDB_", "NO", dbText, 255, ""},    {"SDB_", "L1", dbLong, 0, 0},      {"SDB_", "SFI", dbLong, 0, 0},
            {"SDB_", "SFI_T", dbLong, 0, 0},    {"SDB_", "SFV", dbLong, 0, 0},     {"SDB_", "SIGS_", dbLong, 0, 0},
            {"SDB_", "SIGS_T", dbLong, 0, 0},   {"SDB_", "AC", dbLong, 0, 0},      {"SDB_", "BC", dbLong, 0, 15790320},
        };
        for (const char* table : {"SD_", "SDP_", "SDB_"})
            ASSERT_TRUE(DBTableCreate(file, table));
        for (const auto& column : columns)
            ASSERT_TRUE(DBFieldCreate(file, column.table, column.column, column.type, column.size, column.value))
                << column.table << "." << column.column;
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
