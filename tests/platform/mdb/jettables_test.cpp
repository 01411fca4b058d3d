#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mdbtools.h>

#include "app/JetFileReading.h"
#include "platform/mdb/JetTables.h"
#include "platform/vb/VbError.h"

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
    for (const QByteArray& bytes : {QByteArray(), QByteArray(8192, 'j'), QByteArray("Standard Jet DB") + QByteArray(4000, '\0')}) {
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
const QString kExportDateFormat = QStringLiteral("%Y-%m-%d %H:%M:%S");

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

// Our text of a date back in the form the export tool was told to write.
QString ExportDate(const QString& ours)
{
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    static const QRegularExpression date(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d{4})( \\d\\d:\\d\\d:\\d\\d)?$"));
    if (time.match(ours).hasMatch())
        return "1899-12-30 " + ours;
    const QRegularExpressionMatch day = date.match(ours);
    if (!day.hasMatch())
        return ours;
    const QString clock = day.captured(4).isEmpty() ? QStringLiteral(" 00:00:00") : day.captured(4);
    return day.captured(3) + "-" + day.captured(2) + "-" + day.captured(1) + clock;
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
        return ours.toString() == exported || ExportDate(ours.toString()) == exported;
    }
}

}  // namespace

// Every table of two real Jet files reads as the export tool of the same library writes it:
// the columns, every row in the same order and every value, dates, pictures and nulls included.
TEST(JetTables, EveryTableOfRealFilesReadsAsTheExportToolWritesIt)
{
    for (const char* name : {"DateTestDatabase.mdb", "nwind.mdb"}) {
        SCOPED_TRACE(name);
        const QString file = QString(FIXTURES_DIR) + "/jet/" + name;
        const QStringList tables = ToolOutput("mdb-tables", {"-1", file}).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(tables.isEmpty());
        const std::unique_ptr<mdb::JetTables> jet = mdb::OpenJetFile(file);
        for (const QString& table : tables) {
            SCOPED_TRACE(table.toStdString());
            QList<QStringList> exported = ExportRows(ToolOutput(
                "mdb-export", {"-0", kExportNull, "-D", kExportDateFormat, "-T", kExportDateFormat, "-b", "hex", file, table}));
            ASSERT_FALSE(exported.isEmpty());
            const QStringList header = exported.takeFirst();
            const mdb::JetTable read = jet->ReadTable(table);
            EXPECT_EQ(read.Columns, header);
            ASSERT_EQ(read.Rows.size(), exported.size());
            for (qsizetype row = 0; row < read.Rows.size(); ++row)
                for (qsizetype column = 0; column < header.size(); ++column)
                    EXPECT_TRUE(SameValue(read.Rows[row].value(column), exported[row].value(column)))
                        << "row " << row << " " << header[column].toStdString() << ": "
                        << read.Rows[row].value(column).toString().left(80).toStdString() << " | "
                        << exported[row].value(column).left(80).toStdString();
        }
    }
}

// A date reads in the system's form, short enough for a date field of ten characters.
TEST(JetTables, ADateReadsInTheSystemsForm)
{
    const mdb::JetTable dates = mdb::OpenJetFile(QString(FIXTURES_DIR) + "/jet/DateTestDatabase.mdb")->ReadTable("DateTest");
    EXPECT_EQ(dates.value(0, "DateCol"), "02/12/2021");
}

// A table whose column definitions cannot be read (they run on to a page the file lacks) is not
// read: the reader says so instead of reading columns it does not have.
TEST(JetFileReading, ATableWhoseColumnsCannotBeReadIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.mdb");
    ASSERT_TRUE(QFile::copy(QString(FIXTURES_DIR) + "/jet/DateTestDatabase.mdb", path));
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
