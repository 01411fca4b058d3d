/*
 * Builds DOS label files byte by byte in memory and checks two stages on them. The first tests
 * pass the bytes straight to the record reader and the file splitter; the later ones write them to
 * disk and run the whole conversion, with a scripted responder supplying the file choices and
 * expected messages in the order they come up. Those runs are judged by the rows of the new
 * database, the files left in the test's folder, the shared error record and the status texts.
 * Prompts must be scripted before the conversion starts, because it runs to its end within the
 * call.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "conversion/CW1Utils.h"
#include "conversion/DosLabelFile.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "conversion/ConversionKills.h"
#include "support/FailingRenames.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"
#include "support/StatusRecorder.h"

namespace {

struct CableIdCase {
    QByteArray cableID;
    QString text1;
    qint32 number;
};

// A record of the DOS label file with the texts given at their length bytes.
class DosRecord {
public:
    // All bytes start as zero, so a field that no test sets has a length byte of 0 and reads as
    // empty, and the deleted flag is off.
    DosRecord() : bytes_(kDosRecordSize, '\0') {}
    // Writes a length byte at `offset` and the characters right after it. A `length` of its own
    // lets the byte claim more than the text holds, which is how the tests make a damaged record;
    // left at -1, it is the size of the text.
    DosRecord& text(int offset, const QByteArray& text, int length = -1)
    {
        bytes_[offset] = char(length < 0 ? text.size() : length);
        // Replaces as many bytes as it inserts, so the record keeps its size and the later fields
        // keep their offsets, provided the text ends within the record.
        bytes_.replace(offset + 1, text.size(), text);
        return *this;
    }
    DosRecord& deleted(char flag)
    {
        bytes_[237] = flag;
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Puts the records after a header of filler bytes, then `trailing` more bytes that stand for an
// incomplete last record. The filler is not zero, so a reader starting at a wrong offset would
// pick up H or T characters.
QByteArray DosFile(const std::vector<DosRecord>& records, int trailing = 0)
{
    QByteArray file(kDosHeaderSize, 'H');
    for (const DosRecord& record : records)
        file += record.bytes();
    return file + QByteArray(trailing, 'T');
}

TEST(DosLabelFile, CableIDSplitsIntoTextAndTheNumberOfItsLastSixCharacters)
{
    // KX000123 splits before its last six characters into KX and 000123, which gives 123. An ID of
    // six characters or fewer leaves no text, so 42 is all number. In CABLE-A the last six are
    // ABLE-A, which is no number and gives 0, with C left as the text. The last case shows that
    // blanks around either part are dropped.
    for (const CableIdCase& split :
         {CableIdCase{"KX000123", "KX", 123}, CableIdCase{"123456", "", 123456}, CableIdCase{"42", "", 42},
          CableIdCase{"", "", 0}, CableIdCase{"CABLE-A", "C", 0}, CableIdCase{"AB  12345 ", "AB", 12345}}) {
        const DosLabel label = DosLabelRead(DosRecord().text(0, split.cableID).bytes());
        EXPECT_EQ(label.CableID, QString(split.cableID).trimmed()) << split.cableID.constData();
        EXPECT_EQ(label.Text1, split.text1) << split.cableID.constData();
        EXPECT_EQ(label.Number, split.number) << split.cableID.constData();
    }
}

TEST(DosLabelFile, TextsAreTrimmedCp1252AndALongLengthReadsOn)
{
    const DosLabel label = DosLabelRead(DosRecord()
                                            .text(26, "  Rack 1 \xE9  ")
                                            .text(52, "End B")
                                            .text(156, "Comment four")
                                            .text(208, "12m")
                                            .text(219, "01/02/95")
                                            .deleted(1)
                                            .bytes());
    EXPECT_EQ(label.EndA, QString::fromUtf8("Rack 1 é"));
    EXPECT_EQ(label.EndB, "End B");
    EXPECT_EQ(label.Comments[3], "Comment four");
    EXPECT_EQ(label.CableLength, "12m");
    EXPECT_EQ(label.Date, "01/02/95");
    EXPECT_TRUE(label.Deleted);
    EXPECT_FALSE(DosLabelRead(DosRecord().bytes()).Deleted);

    // A length beyond the field takes the next field's length byte and text with it.
    const DosLabel over = DosLabelRead(DosRecord().text(26, "A", 30).text(52, "B").bytes());
    // The text of End A starts at byte 27 and End B's length byte is at 52, so character 25 is
    // that length, 1, and character 26 is the B. The zero bytes between and after are not white
    // space, so trimming leaves all 30 characters.
    EXPECT_EQ(over.EndA.size(), 30);
    EXPECT_EQ(over.EndA.mid(25, 2), QChar(1) + QString("B"));
}

TEST(DosLabelFile, RecordsRunToTheEndOfTheFileAndAShortPieceIsNone)
{
    const std::vector<DosRecord> three(3);
    EXPECT_EQ(DosLabelRecords(DosFile(three)).size(), 3u);
    EXPECT_EQ(DosLabelRecords(DosFile(three, 1)).size(), 3u);
    // One byte short of a fourth record is the longest piece that must still be dropped.
    EXPECT_EQ(DosLabelRecords(DosFile(three, kDosRecordSize - 1)).size(), 3u);
    EXPECT_TRUE(DosLabelRecords(QByteArray(300, 'x')).empty());
}

class DosConversion : public LabelDatabaseTest {
protected:
    // Each call overwrites the same SITE.LDF, so a path returned earlier then leads to the new
    // bytes.
    QString dosFile(const QByteArray& bytes)
    {
        writeFile(path("SITE.LDF"), bytes);
        return path("SITE.LDF");
    }
    // Returns the chosen columns of table A, one list per row in the order of G_TZZPC. The tests
    // match rows to DOS records by position, so they depend on this ordering.
    QList<QVariantList> labels(const QString& file, const QString& columns)
    {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(file, false);
        dao::RecordsetPtr rs = db->OpenRecordset("SELECT " + columns + " FROM A ORDER BY G_TZZPC");
        QList<QVariantList> rows;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QVariantList row;
            for (int field = 0; field < rs->Fields().Count(); ++field)
                row << rs->Fields(field).Value();
            rows << row;
        }
        return rows;
    }
};

TEST_F(DosConversion, EachRecordBecomesALabelOfANewDatabase)
{
    // The third record is blank and still has to become a label, while the 17 bytes after it must
    // not.
    const QString dos = dosFile(DosFile({DosRecord().text(0, "KX000123").text(26, "Rack 1").text(228, "10:15"),
                                         DosRecord().text(0, "42").deleted(1), DosRecord()},
                                        17));
    const QByteArray before = contents(dos);
    writeFile(path("Taken.CLD"), "x");
    ScriptedResponder prompts;
    // The taken name is refused with a message and the target is asked for again; the second
    // answer has no extension, and the database is expected with .CLD added.
    prompts.expectFile(dos)
        .expectFile(path("Taken.CLD"))
        .expectMessage("This Database already Exists\r\n" + path("Taken.CLD"));
    prompts.expectFile(path("NewSite"));
    ASSERT_TRUE(CW1Utils().DOStoW2_DBConvert()) << gErrRec.Description.toStdString() << gErrRec.Source.toStdString();
    prompts.verifyAllShown();

    const QList<QVariantList> rows =
        labels(path("NewSite.CLD"), "LZZIC, LZZIT1, LZZIN, LZZIM, LZZINZ, LZZIT2, LZZAD, LZZTI, LZZDE, LZZUN");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QVariantList{"KX000123", "KX", 123, 0, 6, " ", "Rack 1", "10:15", 0, 0}));
    EXPECT_EQ(rows[1][0], "42");
    EXPECT_EQ(rows[1][2], 42);
    EXPECT_EQ(rows[1][8], -1) << "marked deleted";
    EXPECT_EQ(rows[2][0], "");
    EXPECT_EQ(contents(dos), before) << "the DOS file is only read";
}

TEST_F(DosConversion, AnEmptyFileOrACancelMakesNoDatabase)
{
    const QString dos = dosFile({});
    {
        ScriptedResponder prompts;
        prompts.expectFile(dos).expectMessage("This Dos Database is empty\r\n" + dos);
        // An empty file counts as handled: the call returns true after its message, with no target
        // asked for. A cancel, below, returns false.
        EXPECT_TRUE(CW1Utils().DOStoW2_DBConvert());
        prompts.verifyAllShown();
    }
    // Rewrites the file that `dos` names, so the cancelled runs have a record to convert and
    // cannot end at the message for an empty file.
    dosFile(DosFile({DosRecord()}));
    for (bool cancelFirst : {true, false}) {
        ScriptedResponder prompts;
        // The first round cancels the choice of the DOS file, the second accepts it and cancels
        // the choice of the target.
        prompts.expectFile(cancelFirst ? std::nullopt : std::optional<QString>(dos));
        if (!cancelFirst)
            prompts.expectFile(std::nullopt);
        EXPECT_FALSE(CW1Utils().DOStoW2_DBConvert());
        prompts.verifyAllShown();
    }
    EXPECT_EQ(QDir(appDir()).entryList({"*.CLD"}, QDir::Files), QStringList{});
}

TEST_F(DosConversion, AFailingRecordLeavesNoHalfFilledDatabase)
{
    // A date longer than its field can hold, in the second of two labels.
    const QString dos = dosFile(DosFile({DosRecord().text(0, "A1"), DosRecord().text(219, "01/02/95", 40)}));
    StatusRecorder status;
    XSetMainServices(&status);
    ScriptedResponder prompts;
    prompts.expectFile(dos).expectFile(path("New.CLD"));
    gErrRec.Source = "PrinterMinPageSize";  // an earlier failure, not this run's
    EXPECT_FALSE(CW1Utils().DOStoW2_DBConvert());
    XSetMainServices(nullptr);
    prompts.verifyAllShown();
    EXPECT_FALSE(QFile::exists(path("New.CLD")));
    // The pattern also catches a working file or journal whose name begins with that of the
    // database.
    EXPECT_EQ(QDir(appDir()).entryList({"New*"}, QDir::Files), QStringList{});
    EXPECT_EQ(gErrRec.Number, 3163);
    EXPECT_EQ(gErrRec.Source, "DOStoW2_DBConvert");
    const QString failed = "Conversion Failed: " + path("New.CLD") + " was not created";
    EXPECT_EQ(status.texts.last(), failed);
    const QStringList log = logLines();
    ASSERT_GE(log.size(), 2);
    // The error is logged first and the closing status text after it, so they are the last two
    // lines.
    EXPECT_TRUE(log[log.size() - 2].contains("DOStoW2_DBConvert"));
    EXPECT_TRUE(log.last().endsWith(failed)) << log.last().toStdString();
}

// A converted database that cannot take its name by the system's rename is not copied there: the
// conversion fails with the system's reason, nothing stands under the name or beside it, and the
// name is free for the next try.
TEST_F(DosConversion, AConversionWhoseRenameFailsLeavesNothingUnderTheName)
{
    const QString dos = dosFile(DosFile({DosRecord().text(0, "A1")}));
    StatusRecorder status;
    XSetMainServices(&status);
    {
        ScriptedResponder prompts;
        prompts.expectFile(dos).expectFile(path("New.CLD"));
        failing_renames::gError = ENOSPC;
        failing_renames::gOnto = "/New.CLD";
        EXPECT_FALSE(CW1Utils().DOStoW2_DBConvert());
        // These settings are global and outlast the block; the second conversion below would fail
        // too if they were not reset here.
        failing_renames::gError = 0;
        failing_renames::gOnto = nullptr;
        prompts.verifyAllShown();
    }
    // Hidden files are listed as well, so a leftover whose name starts with New is found even if
    // the system hides it.
    EXPECT_EQ(QDir(appDir()).entryList({"New*"}, QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_TRUE(gErrRec.Description.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << gErrRec.Description.toStdString();
    EXPECT_EQ(status.texts.last(), "Conversion Failed: " + path("New.CLD") + " was not created");

    ScriptedResponder prompts;
    prompts.expectFile(dos).expectFile(path("New.CLD"));
    EXPECT_TRUE(CW1Utils().DOStoW2_DBConvert());
    XSetMainServices(nullptr);
    prompts.verifyAllShown();
    EXPECT_EQ(labels(path("New.CLD"), "LZZIC"), (QList<QVariantList>{{"A1"}}));
}

// A conversion killed at any write leaves no database under the new name but a whole one, and
// what it left is gone at the next start, so that the name is free again.
TEST_F(DosConversion, KilledAtAnyWriteLeavesNoDatabaseButAWholeOne)
{
    constexpr int kLabels = 300;
    std::vector<DosRecord> records(kLabels);
    // Numbers from 100000 to 100299 give each label a distinct ID with six digits.
    for (int n = 0; n < kLabels; ++n)
        records[n].text(0, "KX" + QByteArray::number(100000 + n));
    const QString dos = dosFile(DosFile(records));
    const QString file = path("New.CLD");
    ExpectEveryKillLeavesNoDatabaseButAWholeOne(
        file, kLabels,
        [&] {
            // Each run needs a responder of its own, since a run uses up the scripted answers.
            ScriptedResponder prompts;
            prompts.expectFile(dos).expectFile(file);
            CW1Utils().DOStoW2_DBConvert();
        },
        [this](const QString& converted) { return int(labels(converted, "LZZIC").size()); });
}

}  // namespace
