/*
 * Tests the import of distribution-format files from raw bytes to rows in the Temp Store.
 * EncodeLine and LabelFields build encoded lines, which the format tests pass to the line, field
 * and label decoders. The CLDFTest ones import into a Temp Store copied from a slot database,
 * through CLDFImport or the window, and compare its label count with the one taken in SetUp. The
 * last test repeats the import under kills and failing disks.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/ChildFrame.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "core/data/M_System.h"
#include "import/F_ImportCLDF.h"
#include "import/ImportRun.h"
#include "import/M_ImportCLDF.h"
#include "platform/dao/DaoConstants.h"
#include "platform/vb/Cp1252.h"
#include "shell/F_Main.h"
#include "shell/ImportWindows.h"
#include "support/FailingWrites.h"
#include "support/KillSwitch.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"

namespace {

// A line of a distribution file: delimiter, key, one unread character, the fields each closed by
// the delimiter, and the line end.  The delimiter is a control character, which no displaced
// character of a text can equal.
QByteArray EncodeLine(const QStringList& fields, char delimiter = '\x1f', int key = 3)
{
    QByteArray line;
    line += delimiter;
    // The key is a single digit, so it must lie between 0 and 9.
    line += char('0' + key);
    line += ' ';
    for (const QString& field : fields) {
        // The shift depends on the key and on the character's place, counted from 0 again in each
        // field. Decoding therefore has to restart its count at every delimiter.
        for (int at = 0; at < field.size(); ++at)
            line += char(Cp1252Code(field.at(at)) + CLDFShift(key, at));
        line += delimiter;
    }
    return line + "\r\n";
}

// The 34 fields of a label line (0 to 33) with the given ones set.
QStringList LabelFields(std::initializer_list<std::pair<int, QString>> set)
{
    // Fields not set stay empty and are encoded as two delimiters in a row, so the later ones keep
    // their numbers.
    QStringList fields(34);
    for (const auto& [field, value] : set)
        fields[field] = value;
    return fields;
}

// Gives each test a Temp Store that is a copy of a fresh slot database, with a connection of its
// own for looking at the result.
class CLDFTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("slot.CLD", 0, false);
        // QFile::copy does not overwrite, so a Temp Store already in place fails the test here.
        // The copy has to exist before the connection below is opened.
        EXPECT_TRUE(QFile::copy(file, ImportDestinationPath(kTempStoreSlot)));
        temp = FileConnection(ImportDestinationPath(kTempStoreSlot));
        // Tests compare against this count, so they need not assume that the copied database has
        // no labels.
        before = count();
    }
    qint32 count() { return scalar(*temp, "SELECT COUNT(*) FROM A").toInt(); }
    // Reads a column of the label with the highest G_TZZPC, taken as the one added last. The
    // column name goes into the SQL as it is.
    QVariant newest(const QString& column)
    {
        return scalar(*temp, "SELECT " + column + " FROM A ORDER BY G_TZZPC DESC LIMIT 1");
    }
    dao::DatabasePtr temp;
    qint32 before = 0;
};

}  // namespace

TEST(CLDFFormat, LinesEndOnceBothLineEndCharactersWereRead)
{
    // The two characters may come in either order. The one that completes the pair is dropped and
    // the other stays in the line, so "ab\r\n" gives "ab\r". Text after the last complete pair is
    // lost, which leaves "no end" without a line.
    EXPECT_EQ(CLDFLines("ab\r\ncd\n\rrest"), QStringList({"ab\r", "cd\n"}));
    EXPECT_EQ(CLDFLines("no end"), QStringList());
    EXPECT_EQ(CLDFLines("a\rb\r\n"), QStringList({"a\rb\r"}));
}

TEST(CLDFFormat, FieldsAreRestoredAndAnUnclosedLastFieldIsLost)
{
    const QByteArray line = EncodeLine({"zero", "one", "", "caf\u00e9"}).chopped(2);
    // Blanks before the first delimiter are skipped. "lost" has no delimiter after it and is
    // dropped, while the empty third field is closed and kept.
    EXPECT_EQ(CLDFDecodeLine(QString::fromLatin1("  " + line + "lost" + "\r")),
              QStringList({"zero", "one", "", QString::fromUtf8("caf\u00e9")}));
    EXPECT_FALSE(CLDFDecodeLine("|x"));
    EXPECT_FALSE(CLDFDecodeLine("|x abc|\r"));                        // the key is no digit
    EXPECT_FALSE(CLDFDecodeLine(QString("|9 ") + QChar(3) + "|\r"));  // restored below 0
    // The header text is field 1; field 0 is left empty here.
    EXPECT_EQ(CLDFHeader(CLDFLines(EncodeLine({"", "Site A labels"})).at(0)), "Site A labels");
}

// Follows one label line into its columns. The 40 characters of field 1 are cut to 30 and the ten
// digits of field 15 to nine. The cable ID is then composed as TX, 123456789 and B from fields 14,
// 15 and 16, not taken from field 12. The date loses the text after it.
TEST(CLDFFormat, LabelFieldsAndTheComposedCableID)
{
    const NewLabelRow row = CLDFLabel(LabelFields({{1, QString(40, 't')},
                                                   {4, "note"},
                                                   {7, "EQB"},
                                                   {12, "OLD ID"},
                                                   {13, "1"},
                                                   {14, "TX"},
                                                   {15, "1234567890"},
                                                   {16, "B"},
                                                   {17, "2"},
                                                   {25, "2024-01-02 extra"},
                                                   {27, "true"},
                                                   {28, "x"},
                                                   {33, "5"}}));
    EXPECT_EQ(row.value("LZZAD").toString(), QString(30, 't'));
    EXPECT_EQ(row.value("LZZIN").toInt(), 123456789);
    EXPECT_EQ(row.value("LZZIC").toString(), "TX123456789B");
    EXPECT_EQ(row.value("LZZDA").toString(), "2024-01-02");
    // "true" is stored as -1, the Basic value for True; "x" and an empty field both give 0.
    EXPECT_EQ(row.value("LZZPR").toInt(), -1);
    EXPECT_EQ(row.value("LZZRE").toInt(), 0);
    EXPECT_EQ(row.value("LZZUN").toInt(), 0);
    // These columns must equal those of a fresh row, although the line has values in fields 4, 7
    // and 33.
    const NewLabelRow defaults;
    for (const char* untouched : {"LZZAPNO", "LZZPDIR", "LZZST", "LZZBPPI", "LZZAPPI"})
        EXPECT_EQ(row.value(untouched), defaults.value(untouched)) << untouched;
}

TEST_F(CLDFTest, LabelsGoToTheTempStoreUpToALineThatCannotBeRead)
{
    SyncCounters start;
    SYNC_GetAll(kTempStoreSlot, start);
    const QStringList lines =
        CLDFLines(EncodeLine({"", "header"}) + EncodeLine(LabelFields({{18, "first"}}))
                  + EncodeLine(LabelFields({{18, "second"}})) + "\r\n" + EncodeLine(LabelFields({{18, "after"}})));
    const CLDFImportResult result = CLDFImport(lines);
    EXPECT_EQ(result.Imported, 2);
    EXPECT_EQ(result.StoppedAtLine, 4);
    EXPECT_EQ(count(), before + 2);
    EXPECT_EQ(newest("LZZC1").toString(), "second");
    SyncCounters end;
    SYNC_GetAll(kTempStoreSlot, end);
    // The counter goes up by one for each imported label, so it is read before and after the
    // import.
    EXPECT_EQ(end.C[2], start.C[2] + 2);
}

TEST_F(CLDFTest, TheWindowLoadsShowsTheHeaderAndImportsOnce)
{
    const QString file = path("labels.CLD-DF");
    // "unfinished" has no line end and is dropped. The window then counts two records, the header
    // and one label, but imports one label.
    writeFile(file, EncodeLine({"", "Plant room"}) + EncodeLine(LabelFields({{13, "3"}, {15, "42"}, {17, "0"}}))
                        + "unfinished");
    ScriptedResponder prompts;
    F_ImportCLDF window;
    EXPECT_FALSE(window.Cmd_Action[1]->isEnabled());
    // The answer must be queued before the click, because the click itself asks for the file.
    prompts.expectFile(file);
    window.Cmd_Action[0]->click();
    EXPECT_EQ(window.Lbl_ImportFile->text(), "labels.CLD-DF");
    EXPECT_EQ(window.Txt_Status->toPlainText(), file + "\n2 Records Loaded\nPlant room\n");
    ASSERT_TRUE(window.Cmd_Action[1]->isEnabled());
    window.Cmd_Action[1]->click();
    // Import is disabled once it has run, so the same lines cannot be added twice without loading
    // again.
    EXPECT_FALSE(window.Cmd_Action[1]->isEnabled());
    EXPECT_TRUE(window.Txt_Status->toPlainText().endsWith("1 Labels Imported into Temp Store\n"));
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(newest("LZZIC").toString(), "42");

    // No file chosen: the window clears the earlier load's status and leaves Import disabled.
    prompts.expectFile(std::nullopt);
    window.Cmd_Action[0]->click();
    EXPECT_EQ(window.Txt_Status->toPlainText(), "");
    EXPECT_FALSE(window.Cmd_Action[1]->isEnabled());
    prompts.verifyAllShown();
}

// The distribution-format window keeps its size: its frame offers neither minimise nor maximise, nor a
// border to drag.
TEST_F(CLDFTest, TheWindowOpensInAFixedFrameWithoutMinimiseOrMaximise)
{
    ImportCLDFShow();
    QApplication::processEvents();
    QMdiSubWindow* frame = nullptr;
    // The window sits inside a QMdiSubWindow, and the buttons and border belong to that frame, so
    // its flags are the ones to test.
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
        if (qobject_cast<F_ImportCLDF*>(sub->widget()))
            frame = sub;
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    // testFlag asks for all bits of kFixedChildBorder, where a plain & would pass on one of them.
    EXPECT_TRUE(frame->windowFlags().testFlag(kFixedChildBorder)) << "the user can resize the frame";
    frame->close();
}

// A distribution import killed at any write, or on a disk that fails part-way, leaves the Temp
// Store sound with all of its labels or none; one that raised wrote nothing.
TEST_F(CLDFTest, AnImportKilledOrOnAFailingDiskKeepsAllItsLabelsOrNone)
{
    QByteArray text = EncodeLine({"", "header"});
    for (int label = 0; label < 40; ++label)
        text += EncodeLine(LabelFields({{18, QString("label %1").arg(label)}}));
    const QStringList lines = CLDFLines(text);
    const auto import = [&lines] { CLDFImport(lines); };
    // With 0 as the kill point the import runs to its end, and the result is the number of writes
    // from which the kill points are chosen. The check for all 40 labels below confirms that it
    // finished.
    const qint64 total = RunInChild([] {}, import, 0);
    ASSERT_GT(total, 0);
    const auto expectAllOrNone = [this](bool imported) {
        EXPECT_EQ(scalar(*temp, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(count(), imported ? before + 40 : before);
        // Removes "label 0" to "label 39" again, so that the next round starts from the count in
        // before.
        temp->Execute("DELETE FROM A WHERE LZZC1 LIKE 'label *'", dao::dbFailOnError);
    };
    expectAllOrNone(true);
    for (qint64 killAt : KillPoints(total, 12)) {
        SCOPED_TRACE(killAt);
        RunInChild([] {}, import, killAt);
        // A kill may fall before or after the labels are committed, so both outcomes are allowed.
        // A partial import still fails: with 17 labels added the argument is false, and the count
        // is then expected to equal before.
        expectAllOrNone(count() == before + 40);
    }
    // Here the import reports its own outcome, so the store is checked against that and not
    // against its own count.
    RunOnFailingDisks(
        KillPoints(total, 12), [&lines] { return CLDFImport(lines).Imported == 40; }, expectAllOrNone);
}
