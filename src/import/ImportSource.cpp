/*
 * Stages a sheet in a scratch database and hands its rows out again as a stream of records.
 * ImportSource::Load has ImportStage write the file, then opens it and keeps the recordset and
 * column names; All and Chosen read through a clone made by ImportStagedRecords. A stream depends
 * on that open database, so it has to be used up before the next Load or Close.
 */
#include "import/ImportSource.h"

#include <QFile>
#include <QStringList>
#include <memory>

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_SQL.h"
#include "core/data/M_System.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

const QString kImportFileFilter = QStringLiteral(
    "Delimited Text (*.txt)|*.txt|Fixed Width Text (*.txt)|*.txt|Excel (*.xls)|*.xls|Comma Separated Values (*.csv)|*.csv|"
    "ACAD Comma Delimited (*.txt)|*.txt");
const QString kImportScratchName = QStringLiteral("_CLIMPORTTMP._TM");
const QString kImportScratchTable = QStringLiteral("TEXT_IMPORT");

namespace {

// The staged rows written by one statement.
constexpr int kStageBatch = 200;
// The fields a table holds at most: a source with more columns is refused before anything is
// staged, with the database engine's error.
constexpr int kMaxStagedColumns = 255;
constexpr qint32 kTooManyFields = 3190;

QStringList ColumnNames(int columns)
{
    QStringList names;
    for (int column = 1; column <= columns; ++column)
        names << QStringLiteral("F%1").arg(column);
    return names;
}

// `values` runs row after row and must hold rows times names.size() entries: 200 rows of 3 columns
// need 600.
void InsertRows(dao::Database& db, const QStringList& names, const QVariantList& values, int rows)
{
    db.Execute("INSERT INTO " + kImportScratchTable + " (" + names.join(u',') + ") " + gSQL_BoundRows(names, rows),
               values, dao::dbFailOnError);
}

}  // namespace

QString ImportTableText(const ImportTableEntry& entry)
{
    return QStringLiteral("Table: ") + entry.TableName + QStringLiteral("   Records: ")
           + QString::number(entry.RecordCount);
}

std::vector<SheetTable> ImportSourceTables(qint16 kind, const QString& path)
{
    if (kind == kImportExcel)
        return SheetReadWorkbook(path);
    return {SheetScanCommaText(path)};
}

QString ImportStripApostrophes(const QString& value)
{
    QString text = value;
    if (text.startsWith(u'\''))
        text.remove(0, 1);
    // Looks at what the first test left, so a lone apostrophe becomes empty text. One apostrophe
    // goes from each end: ''a'' becomes 'a'.
    if (text.endsWith(u'\''))
        text.chop(1);
    return text;
}

QString ImportStage(const SheetTable& table, qint16 kind)
{
    if (table.columnCount() > kMaxStagedColumns)
        throw VbError(kTooManyFields, QStringLiteral("Too many fields defined."));
    const QString path = SysDataFile(kImportScratchName);
    // The new database needs the path free. Load has closed the earlier source by then, so the
    // file is not held open.
    QFile::remove(path);
    dao::DatabasePtr db = DBWorkspace().CreateDatabase(path, dao::dbLangGeneral, dao::dbVersion20);
    // A sheet without columns still gets F1, since a table needs at least one field.
    const QStringList names = ColumnNames(std::max(1, table.columnCount()));
    db->Execute("CREATE TABLE " + kImportScratchTable + " (" + names.join(QStringLiteral(" MEMO,")) + " MEMO)",
                dao::dbFailOnError);
    DBTransaction transaction(*db);
    QVariantList values;
    int rows = 0;
    table.forEachRow([&](const QStringList& row) {
        // Short rows are padded with empty values and cells past the last column are dropped, so
        // each row adds exactly names.size() values, as InsertRows expects.
        for (int column = 0; column < names.size(); ++column) {
            QString value = row.value(column);
            if (kind == kImportAcad)
                value = ImportStripApostrophes(value);
            // Empty text is stored as Null and reads back as an empty string.
            values << (value.isEmpty() ? QVariant() : QVariant(value));
        }
        if (++rows == kStageBatch) {
            InsertRows(*db, names, values, rows);
            values.clear();
            rows = 0;
        }
    });
    // Writes the remainder: 450 rows make two full batches and 50 here.
    if (rows > 0)
        InsertRows(*db, names, values, rows);
    transaction.commit();
    db->Close();
    return path;
}

ImportRecordStream ImportStagedRecords(dao::Recordset& staged, const QStringList& fields, qint32 count,
                                       std::function<bool(const QByteArray& bookmark)> chosen)
{
    dao::RecordsetPtr cursor = staged.Clone();
    // Moving to the first record of an empty recordset raises an error.
    if (!(cursor->EOF_() && cursor->BOF()))
        cursor->MoveFirst();
    // Copies of the function share the cursor and this count, so a stream runs through once.
    auto passed = std::make_shared<qint32>(0);
    const auto next = [cursor, fields, chosen = std::move(chosen), passed](QStringList& values, qint32& place) {
        for (; !cursor->EOF_(); cursor->MoveNext()) {
            // Counts records passed over too, so `place` is the position in the whole table: if
            // only the third is chosen, it is 3.
            ++*passed;
            if (chosen && !chosen(cursor->Bookmark()))
                continue;
            values.clear();
            for (const QString& field : fields)
                values << cursor->Fields(field).Value().toString();
            // The return bypasses the loop's own step; without this move the same record would
            // come again.
            cursor->MoveNext();
            place = *passed;
            return true;
        }
        return false;
    };
    return {count, next};
}

ImportSource::~ImportSource() { Close(); }

void ImportSource::Load(const SheetTable& table, qint16 kind)
{
    Close();
    database_ = FileConnection(ImportStage(table, kind));
    try {
        records_ = database_->OpenRecordset(kImportScratchTable, dao::dbOpenDynaset, 0);
        for (int field = 0; field < records_->Fields().Count(); ++field)
            columns_ << records_->Fields(field).Name();
    } catch (...) {
        // Undoes a half-finished load, so that no open database stays behind without its columns.
        Close();
        throw;
    }
}

void ImportSource::Close()
{
    // The recordset goes before the database it reads from.
    records_.reset();
    columns_.clear();
    if (database_)
        database_->Close();
    database_.reset();
}

qint32 ImportSource::RecordCount() const { return records_ ? records_->RecordCount() : 0; }

ImportRecordStream ImportSource::All() const
{
    if (!records_)
        return {};
    return ImportStagedRecords(*records_, columns_, records_->RecordCount(), {});
}

ImportRecordStream ImportSource::Chosen(const QSet<QByteArray>& bookmarks) const
{
    if (!records_)
        return {};
    // The set is copied into the stream, so the caller may change its own. A clone shares
    // bookmarks with its original, which lets these match.
    return ImportStagedRecords(*records_, columns_, qint32(bookmarks.size()),
                               [bookmarks](const QByteArray& bookmark) { return bookmarks.contains(bookmark); });
}
