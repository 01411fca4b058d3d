/*
 * Checks NI_InitPst, which reads a preset text file from the program folder and adds its valid
 * entries to table NOP_. SetUp builds a database with that table for each test; a test then
 * arranges the file or the table, runs the load and reads the rows back as short strings in key
 * order. The expectations therefore cover which entries are accepted, how they are normalized and
 * the order they are added in. Failures are checked through gErrRec and the log.
 */
#include <gmock/gmock.h>

#include "core/data/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "notes/m_noteit.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Cp1252.h"
#include "support/LabelDatabase.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A stored preset as "T/A/M".
using PresetRow = QString;

// A label database with the note preset table as the upgrade makes it; each test writes the
// preset file of the program folder itself.
class NotePresetsTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("notes.CLD", false);
        ASSERT_TRUE(DBUpgradeTableCreate(file_, "NOP_"));
    }

    // Written as Windows-1252, so "é" is one byte in the file and the "Câble posé" entry shows
    // that the loader decodes it again.
    static void writePresetFile(const QString& text)
    {
        writeFile(SysAppFile("SorvatQZF2011_nopst._aw"), Cp1252Encode(text));
    }

    QStringList presets()
    {
        QStringList rows;
        auto db = open("notes.CLD");
        // Key order is the order of insertion, which lets the tests compare whole lists.
        auto rs = db->OpenRecordset("SELECT * FROM NOP_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext())
            rows << rs->Fields("T").Value().toString() + "/" + rs->Fields("A").Value().toString() + "/"
                        + rs->Fields("M").Value().toString();
        return rows;
    }

    QString file_;
};

TEST_F(NotePresetsTest, EntriesBecomePresetsWithTheirKindsAndMode)
{
    // Line ends are mixed on purpose: CR LF, a lone LF and a lone CR each end an entry. The
    // entries up to "Lower case" give no preset, because none has a field that is exactly one
    // capital kind letter; "CE" in one field does not count.
    writePresetFile(
        "# comment line\r\n"
        "\r\n"
        "   \r\n"
        "Text alone\r\n"
        "Empty field|\r\n"
        "No kinds|1|x|CE\r\n"
        "Lower case|c\r\n"
        "Heading| S |C|2\r\n"
        "Before comma, after words | C\n"
        "Last mode wins|1|E|2|W\r"
        "Twice|C|C\r\n"
        "|C\r\n"
        "  \"Quoted|N\"  \r\n"
        "Technician's note|L\r\n"
        "Câble posé|C\r\n"
        "Thirty characters and then more words|E\r\n"
        "Thirty characters and then more things|C|1\r\n"
        "HEADING|E");

    ASSERT_TRUE(NI_InitPst(file_)) << gErrRec.Description.toStdString();

    // Kind letters keep their file order and repeats, and the last mode wins: "1|E|2|W" gives
    // "EW/2". Only the text after a comma is kept. Texts are cut to 30 characters before the
    // duplicate check, so the second "Thirty characters" entry matches the first and is dropped,
    // as is "HEADING" against "Heading".
    EXPECT_THAT(presets(),
                ElementsAre("Heading/SC/2", "after words/C/", "Last mode wins/EW/2", "Twice/CC/", "Quoted/N/",
                            "Technician's note/L/", "Câble posé/C/", "Thirty characters and then mor/E/"));
    EXPECT_THAT(logLines(), IsEmpty());
}

TEST_F(NotePresetsTest, OnlyMissingPresetsAreAdded)
{
    {
        auto db = open("notes.CLD");
        db->Execute("INSERT INTO NOP_ (T, A, M) VALUES ('to do', 'N', '')", dao::dbFailOnError);
    }
    // "To Do" matches the stored "to do" regardless of case, and the existing row keeps its N
    // instead of taking the C.
    writePresetFile("To Do|C\r\nChecked|C|E\r\n");

    ASSERT_TRUE(NI_InitPst(file_));
    // The second load finds both texts present and must add nothing.
    ASSERT_TRUE(NI_InitPst(file_));
    EXPECT_THAT(presets(), ElementsAre("to do/N/", "Checked/CE/"));
}

TEST_F(NotePresetsTest, FileWithoutPresetsLoadsNothing)
{
    // A missing file counts as nothing to load, so the result is still true and nothing is logged.
    QFile::remove(SysAppFile("SorvatQZF2011_nopst._aw"));
    EXPECT_TRUE(NI_InitPst(file_));
    writePresetFile("# nothing but comments\r\n\r\n# and blanks\r\n");
    EXPECT_TRUE(NI_InitPst(file_));
    EXPECT_THAT(presets(), IsEmpty());
    EXPECT_THAT(logLines(), IsEmpty());
}

TEST_F(NotePresetsTest, FailedLoadLeavesThePresetsAsTheyWereAndIsLogged)
{
    // Kind letters that do not fit their field stop the load at the third entry.
    {
        auto db = open("notes.CLD");
        db->Execute("DROP TABLE NOP_", dao::dbFailOnError);
    }
    ASSERT_TRUE(DBTableCreate(file_, "NOP_"));
    // Column A gets room for two letters only. The first element spells out std::pair so that the
    // plain braces after it can convert to the same type.
    for (const auto& [column, size] : {std::pair{"T", 30}, {"A", 2}, {"M", 30}})
        ASSERT_TRUE(DBFieldCreate(file_, "NOP_", column, dao::dbText, qint16(size), ""));
    // "C" and "CE" fit into A, but "CSE" or any other three letters do not, so the failure comes
    // after two good entries. The empty table below shows that those two were undone as well.
    writePresetFile("One|C\r\nTwo|C|E\r\nThree|C|E|S\r\n");

    EXPECT_FALSE(NI_InitPst(file_));
    // 3163 is the DAO error for data too large for its field.
    EXPECT_EQ(gErrRec.Number, 3163);
    EXPECT_EQ(gErrRec.Source, "NI_InitPst");
    EXPECT_THAT(presets(), IsEmpty());
    EXPECT_EQ(logLines().size(), 1);

    EXPECT_FALSE(NI_InitPst(path("missing.CLD")));
    EXPECT_EQ(gErrRec.Source, "NI_InitPst");
}

TEST_F(NotePresetsTest, ShippedFileLoadsOnlyValidPresets)
{
    // The program folder holds the shipped preset file.
    ASSERT_TRUE(XFileExists(SysAppFile("SorvatQZF2011_nopst._aw")));
    ASSERT_TRUE(NI_InitPst(file_));
    const QStringList rows = presets();
    EXPECT_GE(rows.size(), 10);
    // The pattern wants a text of 1 to 30 characters without a slash, at least one kind letter,
    // and a mode that is 1, 2 or empty.
    for (const QString& row : rows)
        EXPECT_THAT(row.toStdString(), ::testing::MatchesRegex("[^/]{1,30}/[CLSEWN]+/[12]?")) << row.toStdString();
    EXPECT_THAT(logLines(), IsEmpty());
}

}  // namespace
