/*
 * Checks what label printing keeps between runs: the form sizes with their page options file, and
 * the settings read at start-up and written at exit. Form tests load the defaults with
 * LPB_Forms_Create_Init, change the table or the file, and compare what GetUserCustomPages brings
 * back. The tables and records they use, gLabForms, gLabPrtSaved and gErrRec, are global, so
 * values left by one step are seen by the next.
 */
#include "PrintQueueFixture.h"

#include "core/data/M_Misc.h"
#include "core/M_XScreen.h"
#include "support/FileSizeLimit.h"

namespace {

// Sizes are in thousandths of a millimetre, 200000 being 200 mm. The file's lines put the length
// before the width, the reverse of the fields here.
struct PrinterSettingsCase {
    const char* name;
    QByteArray lines;
    bool read;
    qint32 width, length;  // of form 0 afterwards
};

using PrinterSettings = PrintQueueTest;

QString PageOptionsFile() { return SysDataFile(kPageOptionsFile); }

void WritePageOptions(const QByteArray& lines)
{
    QFile file(PageOptionsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#notice\r\n#written by the system\r\nThe contents are not carefully checked when read!\r\n" + lines);
}

// Passing -1 first makes Forms_SizeGetSet copy the entry out into the arguments; the tests pass 0
// to store one.
FormInfo Form(int index)
{
    FormInfo form;
    Forms_SizeGetSet(-1, index, form.Name, form.Width, form.Length);
    return form;
}

}  // namespace

TEST_F(PrinterSettings, TheDefaultPagesComeFromTheStockAndTheFileReproducesAChangedTable)
{
    LPB_Forms_Create_Init(0);
    EXPECT_EQ(Form(0).Name, "CLCUSTPKT7A2001");
    EXPECT_EQ(Form(0).Width, 200000);
    EXPECT_EQ(Form(0).Length, 63530);
    EXPECT_EQ(Form(6).Length, 4 * 63530) << "type B forms take four type A rows";
    EXPECT_EQ(Form(7).Width, 210000);
    EXPECT_EQ(Form(7).Length, 297000);

    for (qint32 i = 0; i < kLabFormCount; ++i) {
        // Left empty on purpose: storing a size keeps the form's own name, as the dumped line
        // below shows.
        QString name;
        // Each form gets its own pair, such as 150002 by 70006 for form 2, so swapped forms or
        // swapped fields would show.
        qint32 width = 150000 + i;
        qint32 length = 70000 + 3 * i;
        Forms_SizeGetSet(0, i, name, width, length);
    }
    const auto changed = gLabForms;
    LPB_FormDumpToDisk();
    const QByteArray text = contents(PageOptionsFile());
    EXPECT_TRUE(
        text.contains("\r\nThe contents are not carefully checked when read!\r\nCLCUSTPKT7A2001|70000|150000\r\n"));
    // Back to the defaults, so that the changed sizes can only come from the file.
    LPB_Forms_Create_Init(0);
    ASSERT_EQ(Form(0).Width, 200000);
    ASSERT_TRUE(GetUserCustomPages());
    for (int i = 0; i < kLabFormCount; ++i) {
        EXPECT_EQ(gLabForms[std::size_t(i)].Name, changed[std::size_t(i)].Name);
        EXPECT_EQ(gLabForms[std::size_t(i)].Width, changed[std::size_t(i)].Width);
        EXPECT_EQ(gLabForms[std::size_t(i)].Length, changed[std::size_t(i)].Length);
    }
}

// A page options file that cannot be written whole, on a full disk or stopped part-way, keeps
// the sizes it held, and the failure is told.
TEST_F(PrinterSettings, APageOptionsFileThatCannotBeWrittenWholeKeepsItsSizes)
{
    LPB_Forms_Create_Init(0);
    ASSERT_TRUE(LPB_FormDumpToDisk());
    const QByteArray earlier = contents(PageOptionsFile());
    QString name;
    qint32 width = 150000;
    qint32 length = 70000;
    // The table must now differ from the file, or an overwritten file would look the same as a
    // kept one.
    Forms_SizeGetSet(0, 0, name, width, length);
    {
        // The notice line and the first form line take 51 and 30 bytes, so a whole file cannot fit
        // in 64. The limit ends with this block.
        const FileSizeLimit fullDisk(64);
        gErrRec = {};
        EXPECT_FALSE(LPB_FormDumpToDisk());
        EXPECT_EQ(gErrRec.Source, "LPB_FormDumpToDisk");
    }
    EXPECT_EQ(contents(PageOptionsFile()), earlier);
    EXPECT_TRUE(KilledAtFileSize(64, [] { LPB_FormDumpToDisk(); }));
    EXPECT_EQ(contents(PageOptionsFile()), earlier);
}

TEST_F(PrinterSettings, ThePageOptionsReaderTakesOnlyWhatItsRulesAllow)
{
    // An empty length takes the one read before it: after 80000 for another form, form 0 becomes
    // 210000 by 80000, while on the first line there is none to take and the default stays.
    // Letters make the reader return false, but lines already read keep their effect.
    const PrinterSettingsCase cases[] = {
        {"a valid line", "CLCUSTPKT7A2001|70000|210000\r\n", true, 210000, 70000},
        {"a lower-case name", "clcustpkt7a2001|70000|210000\r\n", true, 200000, 63530},
        {"a length of 0", "CLCUSTPKT7A2001|0|210000\r\n", true, 200000, 63530},
        {"a negative length", "CLCUSTPKT7A2001|-5|210000\r\n", true, 200000, 63530},
        {"an empty length first", "CLCUSTPKT7A2001||210000\r\n", true, 200000, 63530},
        {"an empty length after a valid line", "CLCUSTPKT7A4001|80000|190000\r\nCLCUSTPKT7A2001||210000\r\n", true,
         210000, 80000},
        {"a fourth field", "CLCUSTPKT7A2001|70000|210000|1\r\n", true, 200000, 63530},
        {"a comma splits the line", "CLCUSTPKT7A2001|70000|210000,x\r\n", true, 210000, 70000},
        {"letters stop the reading", "CLCUSTPKT7A2001|70000|210000\r\nCLCUSTPKT7A4001|abc|1\r\n", false, 210000, 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, a size taken in one case could pass for the result of the next.
        LPB_Forms_Create_Init(0);
        WritePageOptions(c.lines);
        EXPECT_EQ(GetUserCustomPages(), c.read);
        EXPECT_EQ(Form(0).Width, c.width);
        EXPECT_EQ(Form(0).Length, c.length);
    }
    // The letters case comes last and is the only one that fails, so the error record is its own.
    EXPECT_EQ(gErrRec.Source, "GetUserCustomPages");
    EXPECT_EQ(gErrRec.Number, 13) << "the letters are a type mismatch";
}

TEST_F(PrinterSettings, StartUpEmptiesTheQueueAndReadsTheSettingsWithinTheirRanges)
{
    dao::DatabasePtr db = queue();
    addLabel(*db, "Q1");
    addEquipment(*db, "Rack");
    db->Close();
    ASSERT_EQ(queueCount("A"), 1);

    // A value out of range falls back to its default, not to the nearest limit: 1000 copies give 2
    // rather than 999, page type 8 gives 0 and a 120 mm offset gives 0. The -10 mm offset is
    // within range and is kept.
    XSettingSave("lpco", qint32(1000));
    XSettingSave("lpps", qint32(8));
    XSettingSave("lpho", XMMToTwips(120));
    XSettingSave("lpvo", XMMToTwips(-10));
    XSettingSave("lpst", false);
    ASSERT_TRUE(LPB_Init(gPrintQueuePath));
    EXPECT_EQ(queueCount("A"), 0);
    EXPECT_EQ(queueCount("B"), 0);
    EXPECT_EQ(queueCount("TEQ"), 0);
    EXPECT_EQ(gLabPrtSaved.Copies, 2);
    EXPECT_EQ(gLabPrtSaved.PageType, 0);
    EXPECT_EQ(gLabPrtSaved.SelectMode, 0);
    EXPECT_TRUE(gLabPrtSaved.SizeWarn);
    EXPECT_FALSE(gLabPrtSaved.ColourWarn);
    EXPECT_EQ(gLabPrtSaved.OffsetX, 0);
    EXPECT_FLOAT_EQ(gLabPrtSaved.OffsetY, XMMToTwips(-10));
}

TEST_F(PrinterSettings, ExitWritesTheSettingsAndAsksOnlyWhenLabelsAreQueued)
{
    ScriptedResponder responder;
    gLabPrtSaved.Copies = 5;
    // Starts true so that the call itself has to clear it when the queue is empty.
    bool cancel = true;
    ASSERT_TRUE(LPB_InitDe(cancel));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(responder.shown.empty());

    addLabel(*queue(), "Q1");
    // Differs from the 5 of the first exit, so finding 7 stored proves that the second call wrote
    // it although the exit was cancelled.
    gLabPrtSaved.Copies = 7;
    responder.expectMessage("will be LOST if you Exit now", vb::vbNo);
    ASSERT_TRUE(LPB_InitDe(cancel));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(XSettingGet("lpco", qint16(2), 0, 999), 7) << "written before the question";
    responder.verifyAllShown();
}
