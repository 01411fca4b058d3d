#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <mdbtools.h>

#include <mdbtools.h>

#include "app/JetFileReading.h"
#include "platform/mdb/JetTables.h"
#include "platform/vb/VbError.h"
#include "support/TestPaths.h"

namespace {

// The engine's error number of opening `path`, 0 when it opened.
qint32 OpenError(const QString& path)
{
    try {
        mdb::OpenJetFile(path);
        return 0;
    } catch (const VbError& error) {
        return error.Number;
    }
}

TEST(JetTables, AMissingFileOrOneThatIsNoJetDatabaseIsRefused)
{
    QTemporaryDir dir;
    EXPECT_EQ(OpenError(dir.filePath("missing.MDB")), 3024);
    EXPECT_EQ(OpenError(dir.path()), 3024) << "a folder";
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray(8192, 'j'), QByteArray("Standard Jet DB") + QByteArray(4000, '\0')}) {
        QFile file(dir.filePath("site.MDB"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_EQ(OpenError(file.fileName()), 3343) << bytes.size();
    }
}

TEST(JetTables, ValuesAreFoundByColumnNameWhateverItsCase)
{
    const mdb::JetTable table{{"M2", "G1"}, {{"CLASSIC", -1}}};
    EXPECT_EQ(table.value(0, "m2"), "CLASSIC");
    EXPECT_THROW(table.value(0, "M4"), VbError);
}

}  // namespace

namespace {

const QString kExportNull = QStringLiteral("@NULL@");

QString ToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The rows of the export tool's comma-separated text: values in double quotes may hold commas,
// line ends and doubled quotes.
QList<QStringList> ExportRows(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString value;
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text[at];
        if (quoted) {
            if (ch == u'"' && at + 1 < text.size() && text[at + 1] == u'"')
                value += text[++at];
            else if (ch == u'"')
                quoted = false;
            else
                value += ch;
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << value;
            value.clear();
        } else if (ch == u'\n') {
            rows << (row << value);
            row.clear();
            value.clear();
        } else {
            value += ch;
        }
    }
    return rows;
}

// Whether our value is the one the export tool wrote.
bool SameValue(const QVariant& ours, const QString& exported)
{
    if (ours.isNull())
        return exported == kExportNull;
    switch (ours.typeId()) {
    case QMetaType::Int:
        // A Yes/No reads -1 where the tool writes 1.
        return exported == QString::number(ours.toInt()) || (ours.toInt() == -1 && exported == "1");
    case QMetaType::Double:
        return qFuzzyCompare(ours.toDouble() + 1, exported.toDouble() + 1);
    case QMetaType::QByteArray:
        return exported.compare(QString::fromLatin1(ours.toByteArray().toHex()), Qt::CaseInsensitive) == 0;
    default:
        return ours.toString() == exported;
    }
}

// The Date/Time values that a table of a Jet file stores, decoded from the bytes of each row: by
// the column's position, one day count a row (days from 30/12/1899, negative before it, the
// fraction the time of day), nothing where the row holds none.
std::map<int, std::vector<std::optional<double>>> StoredDayCounts(const QString& file, const QString& table)
{
    std::map<int, std::vector<std::optional<double>>> counts;
    std::unique_ptr<MdbHandle, void (*)(MdbHandle*)> handle(mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS),
                                                            mdb_close);
    if (!handle || !mdb_read_catalog(handle.get(), MDB_TABLE)) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return counts;
    }
    QByteArray name = table.toUtf8();
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> def(
        mdb_read_table_by_name(handle.get(), name.data(), MDB_TABLE), mdb_free_tabledef);
    mdb_read_columns(def.get());
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        for (unsigned int index = 0; index < def->num_cols; ++index) {
            const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, index));
            if (column->col_type != MDB_DATETIME)
                continue;
            std::optional<double> days;
            if (column->cur_value_len == 8)
                days = qFromLittleEndian<double>(handle->pg_buf + column->cur_value_start);
            counts[int(index)].push_back(days);
        }
    }
    return counts;
}

// The day count of a date in the system's form ("dd/MM/yyyy", " hh:mm:ss" after it for a time of
// day, "hh:mm:ss" alone on the day zero), counted as the file counts it.
double DayCount(const QString& text)
{
    static const QDate dayZero(1899, 12, 30);
    const QStringList parts = text.split(u' ');
    const bool timeAlone = text.size() == 8;
    const QDate date = timeAlone ? dayZero : QDate::fromString(parts.first(), "dd/MM/yyyy");
    const QTime time = timeAlone           ? QTime::fromString(text, "hh:mm:ss")
                       : parts.size() == 2 ? QTime::fromString(parts.last(), "hh:mm:ss")
                                           : QTime(0, 0);
    EXPECT_TRUE(date.isValid() && time.isValid()) << text.toStdString();
    const double days = dayZero.daysTo(date);
    const double fraction = time.msecsSinceStartOfDay() / 86400000.0;
    return days < 0 ? days - fraction : days + fraction;
}

const QStringList kRealFiles{"DateTestDatabase.mdb", "nwind.mdb"};

QString RealFile(const QString& name) { return FixturesDir() + "/jet/" + name; }

QStringList TablesOf(const QString& file)
{
    return ToolOutput("mdb-tables", {"-1", file}).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// Every table of two real Jet files reads as the export tool of the same library writes it:
// the columns, every row in the same order and every value, pictures and nulls included.  Dates
// are left to the next test: the tool writes those outside its own range as an impossible day.
TEST(JetTables, EveryTableOfRealFilesReadsAsTheExportToolWritesIt)
{
    for (const QString& name : kRealFiles) {
        SCOPED_TRACE(name.toStdString());
        const QString file = RealFile(name);
        const QStringList tables = TablesOf(file);
        ASSERT_FALSE(tables.isEmpty());
        const std::unique_ptr<mdb::JetTables> jet = mdb::OpenJetFile(file);
        for (const QString& table : tables) {
            SCOPED_TRACE(table.toStdString());
            QList<QStringList> exported =
                ExportRows(ToolOutput("mdb-export", {"-0", kExportNull, "-b", "hex", file, table}));
            ASSERT_FALSE(exported.isEmpty());
            const QStringList header = exported.takeFirst();
            const mdb::JetTable read = jet->ReadTable(table);
            const auto dates = StoredDayCounts(file, table);
            EXPECT_EQ(read.Columns, header);
            ASSERT_EQ(read.Rows.size(), exported.size());
            for (qsizetype row = 0; row < read.Rows.size(); ++row)
                for (qsizetype column = 0; column < header.size(); ++column)
                    EXPECT_TRUE(dates.count(int(column))
                                || SameValue(read.Rows[row].value(column), exported[row].value(column)))
                        << "row " << row << " " << header[column].toStdString() << ": "
                        << read.Rows[row].value(column).toString().left(80).toStdString() << " | "
                        << exported[row].value(column).left(80).toStdString();
        }
    }
}

// Every date of both real files reads, in the system's form, as the day the file stores: the day
// counts decoded from the rows' bytes, years 632 to 9999 and days before 1900 among them.
TEST(JetTables, EveryDateReadsAsTheDayCountTheFileStores)
{
    int compared = 0;
    for (const QString& name : kRealFiles) {
        SCOPED_TRACE(name.toStdString());
        const QString file = RealFile(name);
        const std::unique_ptr<mdb::JetTables> jet = mdb::OpenJetFile(file);
        for (const QString& table : TablesOf(file)) {
            SCOPED_TRACE(table.toStdString());
            const mdb::JetTable read = jet->ReadTable(table);
            for (const auto& [column, counts] : StoredDayCounts(file, table)) {
                ASSERT_EQ(qsizetype(counts.size()), read.Rows.size());
                for (qsizetype row = 0; row < read.Rows.size(); ++row) {
                    const QVariant ours = read.Rows[row].value(column);
                    SCOPED_TRACE("row " + std::to_string(row) + " " + read.Columns[column].toStdString() + ": "
                                 + ours.toString().toStdString());
                    ASSERT_EQ(ours.isNull(), !counts[size_t(row)].has_value());
                    if (ours.isNull())
                        continue;
                    EXPECT_NEAR(DayCount(ours.toString()), *counts[size_t(row)], 0.5 / 86400);
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 4000);

    const mdb::JetTable dates = mdb::OpenJetFile(RealFile("DateTestDatabase.mdb"))->ReadTable("DateTest");
    const auto datesOf = [&](int row) {
        return QStringList{dates.value(row, "DateTimeCol").toString(), dates.value(row, "DateCol").toString(),
                           dates.value(row, "TimeCol").toString()};
    };
    EXPECT_EQ(datesOf(0), QStringList({"02/12/2021", "02/12/2021", "02/12/2021"}));
    EXPECT_EQ(datesOf(1), QStringList({"01/01/9999", "01/01/9999", "01/01/9999"}));
    EXPECT_EQ(datesOf(2), QStringList({"01/01/1898", "01/01/1899", "01/01/1900"}));
    EXPECT_EQ(datesOf(3), QStringList({"01/01/0632", "01/01/0633", "01/01/0634"}));
}

// A table whose column definitions cannot be read (they run on to a page the file lacks) is not
// read: the reader says so instead of reading columns it does not have.
TEST(JetFileReading, ATableWhoseColumnsCannotBeReadIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.mdb");
    ASSERT_TRUE(QFile::copy(FixturesDir() + "/jet/DateTestDatabase.mdb", path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qint64 definition = -1;
    qint64 columnCount = 0;
    {
        std::unique_ptr<MdbHandle, void (*)(MdbHandle*)> jet(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS),
                                                             mdb_close);
        ASSERT_TRUE(jet && mdb_read_catalog(jet.get(), MDB_TABLE));
        for (unsigned int index = 0; index < jet->num_catalog; ++index) {
            const auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(jet->catalog, index));
            if (QString::fromUtf8(entry->object_name) == "DateTest")
                definition = qint64(entry->table_pg) * jet->fmt->pg_size;
        }
        columnCount = definition + jet->fmt->tab_num_cols_offset;
    }
    ASSERT_GE(definition, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The definition continues on page 0xFFFFFF and declares 65,535 columns.
    ASSERT_TRUE(file.seek(definition + 4));
    file.write(QByteArray::fromHex("ffffff00"));
    ASSERT_TRUE(file.seek(columnCount));
    file.write(QByteArray::fromHex("ffff"));
    file.close();

    mdb::JetReaderOutput catalogue;
    ASSERT_TRUE(ReadJetFile(path, {}, catalogue));
    EXPECT_TRUE(catalogue.TableNames.contains("DateTest"));
    mdb::JetReaderOutput output;
    EXPECT_FALSE(ReadJetFile(path, {"DateTest"}, output));
}
