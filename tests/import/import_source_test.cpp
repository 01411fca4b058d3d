/*
 * Loads text files and workbook sheets through ImportSource and checks the columns and records
 * that come out. A file is first listed as tables, one of them is loaded, and its records are then
 * drawn from a stream, either all of them or those chosen by bookmark. The same streams are handed
 * to ImportRun to show that an import gets the records in that order.
 */
#include <gtest/gtest.h>
#include <set>

#include "import/ImportRun.h"
#include "import/ImportSource.h"
#include "support/LabelSlotTest.h"
#include "support/XlsFixture.h"

namespace {

// table is the index into the tables listed for the file, so 1 picks the second sheet of a
// workbook.
struct ImportSourceCase {
    QString file;
    qint16 kind;
    size_t table;
    QStringList columns;
    std::vector<QStringList> records;
};

// The mapping row of the label's first comment.
constexpr int kRowComment1 = 18;

class ImportSourceTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("dest.CLD", 0, false);
    }
    // Loads table `table` of the file `file` of kind `kind`.
    void load(const QString& file, qint16 kind, size_t table = 0)
    {
        // A failed assertion here leaves only this method, so the caller has to check for itself
        // that something was loaded.
        const std::vector<SheetTable> tables = ImportSourceTables(kind, path(file));
        ASSERT_LT(table, tables.size());
        source.Load(tables[table], kind);
    }
    // The records of `stream`, with their places in the source into `places` when asked.
    static std::vector<QStringList> read(const ImportRecordStream& stream, std::vector<qint32>* places = nullptr)
    {
        std::vector<QStringList> records;
        QStringList values;
        qint32 place = 0;
        // Next is tested before it is called because a closed source may give a stream with no
        // function in it.
        while (stream.Next && stream.Next(values, place)) {
            records.push_back(values);
            if (places)
                places->push_back(place);
        }
        return records;
    }
    // The bookmarks of the records at `positions` (from 0) of the loaded records.
    QSet<QByteArray> bookmarksAt(const std::set<int>& positions)
    {
        QSet<QByteArray> bookmarks;
        // Walks a clone, so that the position of the source's own recordset stays where it is; the
        // bookmarks are valid for both.
        dao::RecordsetPtr cursor = source.Records()->Clone();
        cursor->MoveFirst();
        for (int position = 0; !cursor->EOF_(); ++position, cursor->MoveNext()) {
            if (positions.count(position))
                bookmarks.insert(cursor->Bookmark());
        }
        return bookmarks;
    }

    ImportSource source;
};

}  // namespace

TEST_F(ImportSourceTest, TextFilesAndAWorkbookSheetAreReadIntoRecordsOfTheirColumns)
{
    writeFile(path("cables.csv"), "EQ1,first,7\r\nEQ2,,8\r\n");
    // The last value has no opening apostrophe, yet its closing one is still removed: each side is
    // handled by itself.
    writeFile(path("cad.txt"), "'EQ1','first'\r\n'EQ2',second'\r\n");
    ASSERT_TRUE(XlsFixture::write(path("book.xls"),
                                  {{"Cover", {{"title"}}}, {"Cables", {{"EQ5", "fifth"}, {"EQ6", "sixth"}}}}));
    const ImportSourceCase cases[] = {
        {"cables.csv", kImportCommaSeparated, 0, {"F1", "F2", "F3"}, {{"EQ1", "first", "7"}, {"EQ2", "", "8"}}},
        {"cad.txt", kImportAcad, 0, {"F1", "F2"}, {{"EQ1", "first"}, {"EQ2", "second"}}},
        {"book.xls", kImportExcel, 1, {"F1", "F2"}, {{"EQ5", "fifth"}, {"EQ6", "sixth"}}},
    };
    // One source takes all the files in turn without being closed between them, so each load has
    // to replace the columns and records of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        load(c.file, c.kind, c.table);
        ASSERT_TRUE(source.IsLoaded());
        EXPECT_EQ(source.Columns(), c.columns);
        EXPECT_EQ(source.RecordCount(), qint32(c.records.size()));
        EXPECT_EQ(source.All().Count, qint32(c.records.size()));
        EXPECT_EQ(read(source.All()), c.records);
    }
    source.Close();
    EXPECT_FALSE(source.IsLoaded());
    // After closing, the stream is still usable: it counts 0 and yields nothing.
    EXPECT_EQ(source.All().Count, 0);
    EXPECT_TRUE(read(source.All()).empty());
}

TEST_F(ImportSourceTest, AnEmptyFileHoldsOneColumnAndNoRecordsAndImportsNothing)
{
    writeFile(path("empty.csv"), "");
    load("empty.csv", kImportCommaSeparated);
    ASSERT_TRUE(source.IsLoaded());
    EXPECT_EQ(source.Columns(), QStringList{"F1"});
    EXPECT_EQ(source.RecordCount(), 0);
    EXPECT_TRUE(read(source.All()).empty());
    const ImportResult result =
        ImportRun(MappingDefaults(), source.All(), kSlot, false, [](qint32, qint32) { return false; });
    // Having nothing to import is a finished run, not a failure.
    EXPECT_EQ(result.Outcome, ImportOutcome::Done);
    EXPECT_EQ(result.Imported, 0);
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM A").toInt(), 0);
}

// The run takes the chosen records in source order, whatever order they were chosen in.
TEST_F(ImportSourceTest, TheRunGetsTheChosenRecordsInSourceOrder)
{
    writeFile(path("cables.csv"), "EQ1,first\r\nEQ2,second\r\nEQ3,third\r\nEQ4,fourth\r\n");
    load("cables.csv", kImportCommaSeparated);
    // The positions count from 0 but the places from 1, so records 1 and 3 come out with places 2
    // and 4. The bookmarks are in a set without order, which leaves the order to the source.
    const ImportRecordStream chosen = source.Chosen(bookmarksAt({3, 1}));
    EXPECT_EQ(chosen.Count, 2);
    std::vector<qint32> places;
    EXPECT_EQ(read(chosen, &places), (std::vector<QStringList>{{"EQ2", "second"}, {"EQ4", "fourth"}}));
    EXPECT_EQ(places, (std::vector<qint32>{2, 4}));

    MappingTable mapping = MappingDefaults();
    mapping[kRowComment1].SourceCode = kSourceImported;
    mapping[kRowComment1].UserValue.clear();
    // Source columns count from 0, so this is the second value of each record.
    mapping[kRowComment1].SourceColumn = 1;
    const ImportResult result =
        ImportRun(mapping, source.Chosen(bookmarksAt({3, 1})), kSlot, false, [](qint32, qint32) { return false; });
    EXPECT_EQ(result.Outcome, ImportOutcome::Done);
    EXPECT_EQ(result.Imported, 2);
    // The key order shows the order in which the labels were written.
    EXPECT_EQ(scalar(*db, "SELECT LZZC1 FROM A ORDER BY G_TZZPC LIMIT 1").toString(), "second");
    EXPECT_EQ(scalar(*db, "SELECT LZZC1 FROM A ORDER BY G_TZZPC LIMIT 1 OFFSET 1").toString(), "fourth");
}
