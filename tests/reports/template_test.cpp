/*
 * Checks how a report model is saved to a template file and loaded back. The tests fill the
 * fixture's model, write it with ReportWrite, then compare the raw lines or bytes, or load the
 * file into a second ReportModel that was first given the definition file by Reset. Hand-written
 * files from WriteLines probe the reader with records that ReportWrite would not produce. Files
 * that a test writes go into the fixture's data folder, and gErrRec is the shared record through
 * which failed loads and saves are checked.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "core/data/M_ErrorLog.h"
#include "platform/vb/Cp1252.h"
#include "reports/ReportTemplate.h"
#include "support/FileSizeLimit.h"
#include "support/TestPaths.h"

namespace {

// The spoil function puts one unsavable text into the model, and `named` is that text as it must
// appear in the model's complaint.
struct SpoilCase {
    const char* name;
    std::function<void()> spoil;
    QString named;
};

// `goesOn` tells whether the reader still applies the records that follow `record`.
struct RecordCountCase {
    const char* record;
    bool goesOn;
};

struct FailureCase {
    QStringList lines;
};

// Every line gets a CRLF, the last one too, because ReadLines expects the file to end with one. A
// failed ASSERT here leaves only this helper, not the calling test.
void WriteLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Cp1252Encode(lines.join("\r\n") + "\r\n"));
}

// The final CRLF is cut off before splitting, otherwise the list would end with an empty line. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value.
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = Cp1252Decode(file.readAll());
    EXPECT_TRUE(text.endsWith("\r\n"));
    return text.chopped(2).split("\r\n");
}

}  // namespace

class ReportTemplateTest : public ReportModelTest {
protected:
    QString file(const QString& name) const { return dataDir() + "/" + name; }

    // A report of eight row pairs with headings, fields and formats, a two-line title, a
    // resized 16:9 picture and changed page choices.
    void designReport()
    {
        ReportColumnList& columns = model.Columns;
        columns.Resize(8, 8);
        // Bands count from 0 and columns from 1, while the heading text counts both from 1: band
        // 1, column 3 gets "Head 2.3". Headings and fields differ from column to column, so
        // swapped cells show up in a comparison.
        for (int band = 0; band < 8; ++band) {
            for (int col = 1; col <= 8; ++col) {
                columns.SetText(band, col, ReportColumnPart::Heading, QString("Head %1.%2").arg(band + 1).arg(col));
                columns.SetText(band, col, ReportColumnPart::Caption, QString("Caption %1").arg(col));
                columns.SetText(band, col, ReportColumnPart::Format, "1^Arial^9^0^0^0^0^7");
                columns.SetText(band, col, ReportColumnPart::Field, QString("[LZZC%1]").arg(col));
            }
        }
        int section = 0;
        int index = 0;
        ASSERT_TRUE(model.FindReportTag("H06", section, index));
        // The line break cannot stand in a file of one record per line; the saved record carries
        // it as "(--CRLF--)".
        model.UsrTextStringPut(section, index, "Cable List\r\nPlant Room (--SYSTEM DATE--)");
        ReportField& title = *model.Field(section, index);
        // The single false flag is the third of four here but the second in the saved "1^0^1^1",
        // so the file keeps the flags in another order than the initializer.
        title.Font = {"Times New Roman", 8.25, true, true, false, true};
        title.Align = rptAlignRightBottom;
        tagged("H03").Visible = false;
        tagged("F07").Visible = false;

        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The picture must exist on disk, since loading drops the path of a missing one and hides
        // its field.
        ASSERT_TRUE(picture.save(file("logo.bmp")));
        // Slot 0 belongs to H01. The path goes into the H01 record and the two other values into
        // "H11|1|1".
        model.RptImages[0] = {file("logo.bmp"), true, 1};
        tagged("H01").Picture = file("logo.bmp");
        // Slot 2 belongs to F01. The field is hidden below yet keeps its picture, which is saved
        // as "F01|0|" and the path.
        model.RptImages[2] = {file("logo.bmp"), false, 0};
        tagged("F01").Picture = file("logo.bmp");
        tagged("F01").Visible = false;
        // Image fields without a picture read back hidden.
        tagged("H02").Visible = false;
        tagged("F02").Visible = false;
        model.RptTemplateFlag = true;
        model.SetPageData(0, 1);
        model.SetPageData(1, 1);
        // Lists 2 to 5 get the distinct values 5 to 8, which appear in that order in
        // "G02|5|6|7|8".
        for (int list = 2; list < 6; ++list)
            model.SetPageData(list, list + 3);
    }
};

TEST_F(ReportTemplateTest, ASavedTemplateReadsBackIntoAnEqualModel)
{
    designReport();
    ASSERT_TRUE(ReportWrite(model, 0, file("plan._rl")));

    const QStringList lines = ReadLines(file("plan._rl"));
    EXPECT_TRUE(lines[0].startsWith("#"));
    EXPECT_EQ(lines[1],
              "#This file is created by the system and NOT checked when read back!! So hacking it is "
              "likely to be very bad");
    // I01 holds the kind passed to ReportWrite and I02 the template flag. D00 gives the grid size:
    // one top row plus two rows for each of eight bands is 17, and one label column plus eight
    // columns is 9.
    EXPECT_EQ(lines.mid(2, 7), QStringList({"I01|0", "I02|1", "I03|1", "G00|1", "G01|1", "G02|5|6|7|8", "D00|17|9"}));
    EXPECT_EQ(lines[9], "R00||1|2|3|4|5|6|7|8");
    EXPECT_EQ(lines[25], "R16|Data 8|Caption 1|Caption 2|Caption 3|Caption 4|Caption 5|Caption 6|Caption 7|Caption 8");
    EXPECT_EQ(lines[42], "r16|Data 8|[LZZC1]|[LZZC2]|[LZZC3]|[LZZC4]|[LZZC5]|[LZZC6]|[LZZC7]|[LZZC8]");
    EXPECT_EQ(lines[43], "H01|1|" + file("logo.bmp"));
    EXPECT_EQ(lines[44], "H11|1|1");
    EXPECT_EQ(lines[47],
              "H06|1|Times New Roman^8.25^1^0^1^1|8|100|0|10772|500|Cable List(--CRLF--)Plant Room "
              "(--SYSTEM DATE--)");
    EXPECT_TRUE(lines.contains("H03|0"));
    EXPECT_TRUE(lines.contains("F01|0|" + file("logo.bmp")));

    ReportModel reloaded;
    reloaded.Reset(definitionFile());
    ASSERT_TRUE(ReportLoad(reloaded, file("plan._rl")));
    EXPECT_EQ(reloaded.Columns.All(), model.Columns.All());
    EXPECT_EQ(reloaded.UsrTextTable, model.UsrTextTable);
    EXPECT_EQ(reloaded.RptImages, model.RptImages);
    EXPECT_EQ(reloaded.PageData, model.PageData);
    EXPECT_EQ(reloaded.Report.Layout, model.Report.Layout);
    // Fields are compared one at a time so that a failure prints the field's name. The index
    // reaches into both models, which relies on both having the same fields in the same order.
    for (int section = 0; section < ReportSectionCount; ++section) {
        const auto& fields = model.Report.Sections[size_t(section)].Fields;
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(reloaded.Report.Sections[size_t(section)].Fields[i], fields[i]) << fields[i].Name.toStdString();
    }
    EXPECT_EQ(reloaded.Report.Groups, model.Report.Groups);
    EXPECT_EQ(reloaded.RptTemplateVersion, 1);
    EXPECT_TRUE(reloaded.RptTemplateFlag);
}

// A template read and written again is the same file, byte for byte; an edited column changes
// the records of its own rows alone.
TEST_F(ReportTemplateTest, ATemplateReadAndWrittenAgainIsTheSameFileAndAnEditChangesItsRowsAlone)
{
    designReport();
    ASSERT_TRUE(ReportWrite(model, 0, file("plan._rl")));
    ReportModel reloaded;
    reloaded.Reset(definitionFile());
    ASSERT_TRUE(ReportLoad(reloaded, file("plan._rl")));
    ASSERT_TRUE(ReportWrite(reloaded, 0, file("again._rl")));
    // Whole files are compared raw, so line endings count as well.
    const auto bytes = [](const QString& path) {
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    };
    EXPECT_EQ(bytes(file("again._rl")), bytes(file("plan._rl")));

    // Eight bands: the second band's text rows are "R02" and "r02", its field rows "R10" and "r10".
    reloaded.Columns.SetFieldChoices({"Equipment"}, {"[LZZEQ]"});
    // Band 1 is the second band. The pick replaces the heading, caption and field of column 3 and
    // leaves its format string as it was.
    ASSERT_TRUE(reloaded.Columns.PickField(1, 3, 0));
    DetailFormat format;
    // The format is parsed, changed and put back, so only the bold part moves:
    // "1^Arial^9^0^0^0^0^7" becomes "1^Arial^9^1^0^0^0^7".
    UsrStringToDetail(reloaded.ColumnFormat(1, 3), format);
    format.Bold = true;
    reloaded.SetColumnFormat(1, 3, format);
    ASSERT_TRUE(ReportWrite(reloaded, 0, file("edited._rl")));
    const QStringList before = ReadLines(file("plan._rl"));
    const QStringList after = ReadLines(file("edited._rl"));
    // The loop below indexes both lists by the same line number, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(after.size(), before.size());
    QStringList changed;
    for (int line = 0; line < before.size(); ++line) {
        if (after[line] != before[line])
            changed << after[line];
    }
    EXPECT_EQ(
        changed,
        QStringList({"R02|Header 2|Head 2.1|Head 2.2|Equipment|Head 2.4|Head 2.5|Head 2.6|Head 2.7|Head 2.8",
                     "R10|Data 2|Caption 1|Caption 2|Equipment|Caption 4|Caption 5|Caption 6|Caption 7|Caption 8",
                     "r02|Header 2|1^Arial^9^0^0^0^0^7|1^Arial^9^0^0^0^0^7|1^Arial^9^1^0^0^0^7|1^Arial^9^0^0^0^0^7|"
                     "1^Arial^9^0^0^0^0^7|1^Arial^9^0^0^0^0^7|1^Arial^9^0^0^0^0^7|1^Arial^9^0^0^0^0^7",
                     "r10|Data 2|[LZZC1]|[LZZC2]|[LZZEQ]|[LZZC4]|[LZZC5]|[LZZC6]|[LZZC7]|[LZZC8]"}));
}

// Templates that the designer wrote when it kept its columns in grids (a report of eight bands
// with a column inserted and a field picked; a new report of the kind's first fields) read and
// write again byte for byte, and the same reports designed again write the same files.
TEST_F(ReportTemplateTest, TemplatesOfEarlierDesignersReadAndWriteAgainByteForByte)
{
    // The bytes as lines, each with its CR, so that a difference names its line.
    const auto bytes = [](const QString& path) {
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        // Latin-1 maps each byte to one character and back, so no byte is lost or merged in the
        // comparison, whatever the code page.
        return QString::fromLatin1(in.readAll()).split(u'\n');
    };
    const auto designed = [this] {
        designReport();
        // The column is inserted before the pick, so the pick and the format below address column
        // 3 of the widened grid.
        ASSERT_TRUE(model.Columns.InsertColumn(3));
        model.Columns.SetFieldChoices({"Equipment"}, {"[LZZEQ]"});
        ASSERT_TRUE(model.Columns.PickField(1, 3, 0));
        DetailFormat format;
        UsrStringToDetail(model.ColumnFormat(1, 3), format);
        format.Bold = true;
        format.Alignment = rptAlignRightBottom;
        model.SetColumnFormat(1, 3, format);
    };
    const auto fresh = [this] {
        model.Reset(definitionFile());
        model.Columns.SetFieldChoices({"Cable ID", "From", "To"}, {"[CID]", "[RE]", "[OE]"});
        model.Columns.LayOutFields(2);
    };
    const struct {
        const char* name;
        qint16 kind;
        std::function<void()> design;
        // A new report's picture fields without a picture read back hidden.
        bool readsBackWhole;
    } cases[] = {{"designed._rl", 0, designed, true}, {"new._rw", 3, fresh, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model keeps the pictures, page choices and columns of the previous case out of
        // this one.
        model = ReportModel();
        model.Reset(definitionFile());
        c.design();
        // Picture paths are saved in full and depend on the data folder, so the stored file has
        // "<DATA>" in their place.
        const QStringList earlier = bytes(FixturesDir() + "/reports/" + c.name).replaceInStrings("<DATA>", dataDir());
        ASSERT_TRUE(ReportWrite(model, c.kind, file("designed")));
        EXPECT_EQ(bytes(file("designed")), earlier) << "designed again";

        QFile copy(file(c.name));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(earlier.join(u'\n').toLatin1());
        copy.close();
        ReportModel read;
        read.Reset(definitionFile());
        int heard = 0;
        // A change of the whole grid arrives with a negative band and counts 1, any other change
        // counts 100. One whole change followed by two cell changes would give 201, so exactly 1
        // means a single whole change and nothing else.
        read.Columns.Watch([&heard](int band, int) { heard += band < 0 ? 1 : 100; });
        ASSERT_TRUE(ReportLoad(read, file(c.name)));
        EXPECT_EQ(heard, 1) << "a watcher hears of the columns once, whole";
        EXPECT_EQ(read.Columns.All(), model.Columns.All());
        ASSERT_TRUE(ReportWrite(read, c.kind, file("again")));
        if (c.readsBackWhole) {
            EXPECT_EQ(bytes(file("again")), earlier) << "read and written again";
        }
    }
}

// A text that the template file could not keep is named before anything is written, so that no
// template is saved that its reader refuses.
TEST_F(ReportTemplateTest, TextsTheFileCannotKeepAreNamedBeforeSaving)
{
    designReport();
    // The unspoiled report must give an empty answer; otherwise a complaint below could come from
    // the design itself.
    EXPECT_EQ(model.TemplateUnsavableText(), "");
    const SpoilCase cases[] = {
        {"heading", [&] { model.Columns.SetText(1, 3, ReportColumnPart::Heading, "Cable|ID"); }, "Cable|ID"},
        {"line break", [&] { model.Columns.SetText(1, 3, ReportColumnPart::Caption, "Cable\r\nID"); }, "Cable\r\nID"},
        {"field", [&] { model.Columns.SetText(0, 1, ReportColumnPart::Field, "[A|B]"); }, "[A|B]"},
        {"font name", [&] { tagged("H06").Font.Name = "Ari^al"; }, "Ari^al"},
        {"picture", [&] { model.RptImages[0].ImgPath = "/pictures/a|b.bmp"; }, "/pictures/a|b.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Designing again overwrites each place that a case spoils, so only the current text can
        // be the one complained of. The spoiled texts hold characters that structure the file: "|"
        // parts the fields of a record, "^" the parts of a font, and a line break ends a record.
        designReport();
        c.spoil();
        EXPECT_TRUE(model.TemplateUnsavableText().contains(c.named)) << model.TemplateUnsavableText().toStdString();
    }
}

// A wrong field count is no failure: ReportLoad still returns true and what was read before stays
// applied. Grid sizes follow the same rule. Eight bands and 20 columns give 2 * 8 + 1 = 17 rows
// and 21 columns, which pass; 19 rows or 22 columns end the reading.
TEST_F(ReportTemplateTest, ARecordWithAWrongFieldCountEndsTheReadingThere)
{
    // Each case is followed by "I02|1", which is applied only when the reading went on.
    const RecordCountCase cases[] = {
        {"G00|1|2", false},
        {"G00|3", true},  // beyond the paper list: ignored
        {"I03", true},    // one field: skipped
        {"D00|0|9", false},
        {"D00|3", false},
        {"D00|17|21", true},  // the largest grids the designer makes
        {"D00|19|21", false},
        {"D00|17|22", false},
        {"D00|3000|3000", false},
        {"G02|1|2|3", false},
        {"H01|1", false},
        {"H11|1", false},
        {"H06|1|Arial^10^0^0^0|6|0|0|0|0|text", false},
        {"F08|1|Arial|6|0|0|0|0|text", true},  // no field carries the tag: skipped
        {"Z00|whatever", true},
        {"# a comment", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        WriteLines(file("case._rl"), {"I03|1", "G01|1", c.record, "I02|1"});
        ReportModel read;
        read.Reset(definitionFile());
        ASSERT_TRUE(ReportLoad(read, file("case._rl")));
        EXPECT_EQ(read.RptTemplateVersion, 1);
        // Landscape comes from "G01|1", which stands before the tested record and so must hold in
        // every case.
        EXPECT_EQ(read.Report.Layout.Orientation, rptLandscape);
        EXPECT_EQ(read.RptTemplateFlag, c.goesOn);
        // The paper stays A4 in all cases, also after "G00|1|2" and "G00|3", so a refused or
        // ignored choice leaves no trace.
        EXPECT_EQ(read.Report.Layout.PaperSize, rptPaperA4);
    }
}

TEST_F(ReportTemplateTest, PicturesThatAreGoneOrUnnamedLoadAsHiddenEmptySlots)
{
    // A file in the current folder must not make an empty path count as a picture.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dataDir());
    // All three slots are marked visible in the file, so the hidden fields below are the loader's
    // doing. H12 comes before H02 to show that its settings outlast the missing picture.
    WriteLines(file("pictures._rl"), {"I03|1", "H01|1|", "H12|1|1", "H02|1|" + file("gone.bmp")});
    ReportModel read;
    read.Reset(definitionFile());
    ASSERT_TRUE(ReportLoad(read, file("pictures._rl")));
    QDir::setCurrent(previous);
    EXPECT_EQ(read.RptImages[0], RptImage{});
    // Only the path is dropped; the resize settings from "H12|1|1" remain in the slot.
    EXPECT_EQ(read.RptImages[1], (RptImage{"", true, 1}));
    int section = 0;
    int index = 0;
    ASSERT_TRUE(read.FindReportTag("H01", section, index));
    EXPECT_FALSE(read.Field(section, index)->Visible);
    ASSERT_TRUE(read.FindReportTag("H02", section, index));
    EXPECT_FALSE(read.Field(section, index)->Visible);
}

// Unlike a wrong field count, these contents make ReportLoad return false and fill gErrRec. A grid
// of three rows has rows 0 to 2, so "R03" lies outside it.
TEST_F(ReportTemplateTest, RunTimeFailuresAreLoggedAndReported)
{
    const FailureCase cases[] = {
        {{"D00|3|9", "R03|a|b"}},    // a row beyond the grid
        {{"D00|3|2", "R01|a|b|c"}},  // more cells than columns
        {{"I03|one"}},               // no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(" ").toStdString());
        WriteLines(file("bad._rl"), c.lines);
        // Cleared for each case, so that the source checked below cannot be left over from the
        // case before.
        gErrRec = {};
        EXPECT_FALSE(ReportLoad(model, file("bad._rl")));
        EXPECT_EQ(gErrRec.Source, "ReportGen ReportLoad");
    }
    gErrRec = {};
    EXPECT_FALSE(ReportLoad(model, file("missing._rl")));
    EXPECT_EQ(gErrRec.Source, "ReportGen ReportLoad");
    EXPECT_FALSE(ReportWrite(model, 0, dataDir() + "/no/such/folder/x._rl"));
    // Save failures carry another source than load failures, so the record left by the failed load
    // above cannot satisfy this check.
    EXPECT_EQ(gErrRec.Source, "ReportGen ReportSave");
}

TEST_F(ReportTemplateTest, ASaveThatFailsOrIsStoppedPartWayKeepsTheEarlierTemplate)
{
    ASSERT_TRUE(ReportWrite(model, 0, file("plan._rl")));
    const QByteArray earlier = ReadLines(file("plan._rl")).join("\r\n").toLatin1();
    // The model now differs from the saved file, so a save that got through, even in part, would
    // change what is read back.
    designReport();
    {
        // The limit must be smaller than the designed template. Its eight format rows alone take
        // over 1300 bytes, at 172 characters each, so writing cannot finish within 1024.
        const FileSizeLimit fullDisk(1024);
        gErrRec = {};
        EXPECT_FALSE(ReportWrite(model, 0, file("plan._rl"))) << "a save on a full disk is no save";
        EXPECT_EQ(gErrRec.Source, "ReportGen ReportSave");
    }
    EXPECT_EQ(ReadLines(file("plan._rl")).join("\r\n").toLatin1(), earlier);
    // A limit of 0 stops the save before its first byte, 1024 stops it part way through.
    for (const rlim_t killedAt : {rlim_t(0), rlim_t(1024)}) {
        SCOPED_TRACE(killedAt);
        EXPECT_TRUE(KilledAtFileSize(killedAt, [this] { ReportWrite(model, 0, file("plan._rl")); }));
        EXPECT_EQ(ReadLines(file("plan._rl")).join("\r\n").toLatin1(), earlier);
    }
    // Hidden files are listed too, so a leftover working file with "plan" in its name would be
    // found. The filter keeps out the design's logo.bmp.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden).filter("plan"), QStringList{"plan._rl"})
        << "nothing left beside it";
}

// The kind is taken from the I01 record, which may follow other lines and have spaces around it. A
// file of another kind, without I01 or with another extension is left out.
TEST_F(ReportTemplateTest, OnlyFilesOfTheKindAreListed)
{
    WriteLines(file("b-labels._rl"), {"#", "I01|0"});
    WriteLines(file("a-wiring._rl"), {"I01|3"});
    WriteLines(file("C-labels._RL"), {"  I01|0  ", "I02|1"});
    WriteLines(file("d-none._rl"), {"I02|0"});
    WriteLines(file("e-labels._ro"), {"I01|0"});
    std::vector<ReportTemplateEntry> entries;
    ASSERT_TRUE(ListReportTemplates(dataDir(), "_rl", 0, entries));
    ASSERT_EQ(entries.size(), 2u);
    // The order ignores case, since plain character order would put "C" before "b". Positions
    // count from 1 over the listed files only, so "a-wiring._rl" takes no number.
    EXPECT_EQ(entries[0].FileName, "b-labels._rl");
    EXPECT_EQ(entries[0].Position, 1);
    EXPECT_EQ(entries[1].FileName, "C-labels._RL");
    EXPECT_EQ(entries[1].Position, 2);
    // The only "_ro" file is of kind 0, so asking for kind 1 finds nothing. That still counts as
    // success, and the two entries of the earlier call are cleared.
    ASSERT_TRUE(ListReportTemplates(dataDir(), "_ro", 1, entries));
    EXPECT_TRUE(entries.empty());
}
