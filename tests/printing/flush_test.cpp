/*
 * Exercises LPB_Flush from the spooled queue to the printed page. queueLabels() fills a label
 * database, commits the print settings and spools the labels into the queue, where table A holds
 * the labels and B a layout row for each. The flush then draws them on the current printer, either
 * a recording one, whose pages and jobs are counted here, or a PDF file. The rule behind most
 * tests is that a label leaves the queue only with a job the printer took. Settings changed by a
 * test must follow queueLabels(), which commits its own.
 */
#include "PrintQueueFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <gmock/gmock.h>
#include <sqlite3.h>

#include "printing/M_LabFlush.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabSpool.h"
#include "support/FailingWrites.h"
#include "support/StatusRecorder.h"

namespace {

// A way for a job to fail at its end. The case with `deleteFails` has to stay last, since the
// trigger it adds remains in the queue file.
struct RefusedJobCase {
    const char* printer;
    int refusedJob;  // of the recording printer; 0: a PDF file
    const char* pdf;
    bool deleteFails;  // the queue refuses to give up its rows (last: it stays so)
};

class Flush : public PrintQueueTest {
protected:
    // Spools `count` labels "C1" ..., the label database's only ones, `copies` each, for page type `pageType`.
    void queueLabels(int count, qint16 pageType, qint16 copies = 1)
    {
        dao::DatabasePtr labels = open("labels.cld");
        // One transaction around the inserts, as some tests add tens of thousands of labels and a
        // commit for each would be slow.
        labels->BeginTrans();
        // Removes the labels of an earlier call, so the IDs start at C1 again. The layouts in B
        // are kept, and so is what already waits in the print queue.
        labels->Execute("DELETE * FROM A", dao::dbFailOnError);
        for (int i = 1; i <= count; ++i)
            addLabel(*labels, QString("C%1").arg(i));
        labels->CommitTrans();
        commitSettings(pageType, copies);
        FakeLabelWindow view(labels);
        view.RecordSelStatusSet(true);
        ASSERT_TRUE(LabelsPrintSpool(view, run));
    }
    // The cable IDs printed on a page, in the order drawn.
    static QStringList cableIds(const RecordingPrinter::Page& page)
    {
        // Cable IDs are told from the other texts by their leading C and the lack of a space, so
        // the IDs of the tests have to keep to the form "C12".
        QStringList ids;
        for (const RecordingPrinter::Text& text : page.texts)
            if (text.text.startsWith('C') && !text.text.contains(' '))
                ids << text.text;
        return ids;
    }
    // Makes every delete from `table` of the database file fail.
    static void refuseDeletes(const QString& file, const QString& table)
    {
        // Goes to the file through SQLite itself. The trigger is stored in the database, so it
        // also acts on the connection that the flush uses.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = "CREATE TRIGGER refuse_deletes BEFORE DELETE ON " + table.toUtf8()
                               + " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    QString queuedIds() { return scalar(*queue(), "SELECT group_concat(LZZIC, ' ') FROM A").toString(); }
    // How far end A is drawn below the Cable ID `id` of the same label on `page`.
    static qreal endABelowCableId(const RecordingPrinter::Page& page, const QString& id)
    {
        // A search for the ID can also return longer texts that contain it, such as an end's "From
        // C1", so the exact text is picked out. The ID must have been drawn on the page.
        const QList<RecordingPrinter::Text> ids = page.find(id);
        const auto cableId = std::find_if(ids.begin(), ids.end(), [&](const auto& text) { return text.text == id; });
        return page.find("From " + id).first().at.y() - cableId->at.y();
    }
    int pagesOfJob(int job) const
    {
        return int(std::count_if(recorder->pages.begin(), recorder->pages.end(),
                                 [job](const RecordingPrinter::Page& page) { return page.job == job; }));
    }
};

}  // namespace

TEST_F(Flush, FullPagesPrintAndThePartPageOnlyWhenAskedFor)
{
    // Page type 1 takes four labels, so five make one full page and a part page of one.
    queueLabels(5, 1);
    ASSERT_TRUE(LPB_Flush(false, run));
    ASSERT_EQ(recorder->pages.size(), 1);
    EXPECT_EQ(cableIds(recorder->pages[0]), (QStringList{"C1", "C2", "C3", "C4"}));
    EXPECT_EQ(queuedIds(), "C5");
    EXPECT_EQ(queueCount("B"), 1);
    EXPECT_EQ(recorder->pages[0].paperSize, vbPrinter::PaperUser);
    // The page is as long as two rows of labels at 63.53 mm each.
    EXPECT_NEAR(recorder->pages[0].height, 2 * XMMToTwips(63.53f), 1);
    EXPECT_EQ(recorder->PaperSize(), vbPrinter::PaperA4) << "the printer's page given back";

    ASSERT_TRUE(LPB_Flush(true, run));
    ASSERT_EQ(recorder->pages.size(), 2);
    EXPECT_EQ(cableIds(recorder->pages[1]), QStringList{"C5"});
    float x = 0;
    float y = 0;
    ASSERT_TRUE(GetLabWritingPosn(gLabPrtSaved, 0, x, y));
    // The Cable ID is drawn 28 twips right of the writing position. Finding it there shows that
    // the part page begins again at the first slot and does not follow on from the full page.
    EXPECT_NEAR(recorder->pages[1].find("C5").first().at.x(), x + 28, 1) << "in slot 0";
    EXPECT_EQ(queueCount("A"), 0);
    EXPECT_EQ(queueCount("B"), 0);
    for (const RecordingPrinter::Page& page : recorder->pages) {
        const QList<RecordingPrinter::Text> dots = page.find(".");
        ASSERT_EQ(dots.size(), 1) << "one dot at every page's left edge";
        EXPECT_EQ(dots[0].at.x(), 0);
    }
    EXPECT_FALSE(run.running());
}

TEST_F(Flush, AJobEndsAfterThePageThatTakesItToAHundredLabels)
{
    for (const bool partial : {true, false}) {
        SCOPED_TRACE(partial ? "with the part page" : "full pages only");
        // Starts each pass with an empty queue; the recorder is cleared as well, since its pages
        // and job count would otherwise add up.
        ASSERT_TRUE(LPB_Init(gPrintQueuePath));
        recorder->pages.clear();
        recorder->jobs = 0;
        queueLabels(150, 3);
        ASSERT_TRUE(LPB_Flush(partial, run)) << logLines().join("\n").toStdString();
        EXPECT_EQ(recorder->jobs, 2);
        // Twelve pages of eight are 96 labels, still under a hundred, so the job ends after the
        // thirteenth, with 104.
        EXPECT_EQ(pagesOfJob(1), 13);
        int secondJob = 0;
        for (const RecordingPrinter::Page& page : recorder->pages)
            if (page.job == 2)
                secondJob += int(cableIds(page).size());
        // 150 less 104 leaves 46: five full pages with 40 labels, and 6 for the part page. Without
        // the part page those 6 stay queued.
        EXPECT_EQ(secondJob, partial ? 46 : 40);
        EXPECT_EQ(queueCount("A"), partial ? 0 : 6);
    }
}

TEST_F(Flush, ALongQueuePrintsEachLabelOnceInQueueOrderWhileItsJobsLeaveTheQueue)
{
    queueLabels(600, 3);
    ASSERT_TRUE(LPB_Flush(true, run)) << logLines().join("\n").toStdString();
    QStringList printed;
    for (const RecordingPrinter::Page& page : recorder->pages)
        printed << cableIds(page);
    QStringList queued;
    for (int i = 1; i <= 600; ++i)
        queued << QString("C%1").arg(i);
    // Comparing the whole lists catches a label that is missing, printed twice or out of order.
    EXPECT_EQ(printed, queued);
    // Five jobs of 104 labels make 520, and the sixth takes the remaining 80.
    EXPECT_EQ(recorder->jobs, 6);
    EXPECT_EQ(queueCount("A"), 0);
    EXPECT_EQ(queueCount("B"), 0);
}

TEST_F(Flush, OddCopiesDrawTheToggledElementsWithThePartnersRecord)
{
    {
        // The inner block closes the recordset and the database before queueLabels() opens the
        // same file.
        dao::DatabasePtr labels = open("labels.cld");
        dao::RecordsetPtr layout = labels->OpenRecordset("SELECT * FROM B WHERE YZZNA = 'CLASSIC'", dao::dbOpenDynaset);
        LayoutLine endA;
        LayoutLine endB;
        ASSERT_TRUE(LayLineGet(*layout, 1, endA));
        ASSERT_TRUE(LayLineGet(*layout, 7, endB));
        // Each line names the other by its number, 1 and 7, so the pair swaps places in both
        // directions.
        endA.Flags.ToggleWith = 7;
        endB.Flags.ToggleWith = 1;
        layout->Edit();
        ASSERT_TRUE(LayLinePut(*layout, 1, endA));
        ASSERT_TRUE(LayLinePut(*layout, 7, endB));
        layout->Update();
    }
    // One label in two copies on a page for two: copy 0 is drawn as laid out and copy 1 with the
    // toggled elements, side by side.
    queueLabels(1, 0, 2);
    ASSERT_TRUE(LPB_Flush(false, run));
    ASSERT_EQ(recorder->pages.size(), 1);
    const RecordingPrinter::Page& page = recorder->pages[0];
    // CLASSIC: end A at 28 twips with a right arrow, end B at 195 with a left arrow.
    const QList<RecordingPrinter::Text> from = page.find("From C1");
    const QList<RecordingPrinter::Text> to = page.find("To C1");
    ASSERT_EQ(from.size(), 2);
    ASSERT_EQ(to.size(), 2);
    EXPECT_EQ(from[0].text, "From C1->");
    EXPECT_EQ(to[0].text, "<-To C1");
    EXPECT_EQ(from[1].text, "From C1->") << "the text takes its partner's place with its own arrows (option 0)";
    EXPECT_EQ(to[1].text, "<-To C1");
    // In the second copy end A moves down by 195 - 28 = 167 twips and end B up by the same amount.
    EXPECT_NEAR(from[1].at.y() - from[0].at.y(), 195 - 28, 1);
    EXPECT_NEAR(to[0].at.y() - to[1].at.y(), 195 - 28, 1);
    const float pitch = XMMToTwips(3.1f) + XMMToTwips(40.5f);
    EXPECT_NEAR(page.find("C1").last().at.x() - page.find("C1").first().at.x(), pitch, 1) << "copy 1 in slot 1";
}

TEST_F(Flush, ALabelWithoutItsLayoutIsAskedAboutOnceAndStaysQueued)
{
    queueLabels(9, 1);
    // Takes away the layout of the label after the first one, C2. The spooled keys follow one
    // another, so the smallest key plus one finds it.
    queue()->Execute("DELETE * FROM B WHERE YZZLI = (SELECT min(G_TZZPC) + 1 FROM A)", dao::dbFailOnError);
    ScriptedResponder responder;
    // Only one message is expected, although the flush goes on to print two pages after it.
    responder.expectMessage("unknown Vosta Label Layout", vb::vbOK);
    ASSERT_TRUE(LPB_Flush(true, run));
    responder.verifyAllShown();
    EXPECT_TRUE(responder.shown[0].text.contains("Cable ID: C2.\r\n\r\nIt occurs at position 2 in the Print Queue."));
    // The eight labels left fill two pages exactly, because C5 moves up into the place C2 would
    // have had.
    ASSERT_EQ(recorder->pages.size(), 2);
    EXPECT_EQ(cableIds(recorder->pages[0]), (QStringList{"C1", "C3", "C4", "C5"}));
    EXPECT_EQ(cableIds(recorder->pages[1]), (QStringList{"C6", "C7", "C8", "C9"}));
    EXPECT_EQ(queuedIds(), "C2");
}

TEST_F(Flush, AnEmptyQueueDropsLeftOverLayoutsAndABadPageCountPrintsNothing)
{
    queueLabels(2, 1);
    // Leaves two layout rows without labels, which a flush of the empty queue has to clear away.
    queue()->Execute("DELETE * FROM A", dao::dbFailOnError);
    ASSERT_TRUE(LPB_Flush(true, run));
    EXPECT_EQ(queueCount("B"), 0);

    queueLabels(2, 1);
    // LabsPerPage0 is one less than the labels on a page. Zero would mean a single label, which is
    // why the logged message names 1.
    gLabPrtSaved.LabsPerPage0 = 0;
    EXPECT_FALSE(LPB_Flush(true, run));
    EXPECT_TRUE(recorder->pages.isEmpty());
    EXPECT_EQ(queueCount("A"), 2);
    EXPECT_TRUE(logLines().last().contains("Labs Per Page incorrect: 1"));
}

TEST_F(Flush, TheStartSlotAppliesToTheFirstPageOnly)
{
    queueLabels(5, 1);
    // Slot 3 is the last of the four, so the first page has room for one label. The other four
    // then make a full page, and nothing is left for a part page.
    gLabPrtSaved.StartSlot = 3;
    ASSERT_TRUE(LPB_Flush(false, run));
    ASSERT_EQ(recorder->pages.size(), 2);
    EXPECT_EQ(cableIds(recorder->pages[0]), QStringList{"C1"});
    EXPECT_EQ(cableIds(recorder->pages[1]), (QStringList{"C2", "C3", "C4", "C5"}));
    float x = 0;
    float y = 0;
    ASSERT_TRUE(GetLabWritingPosn(gLabPrtSaved, 3, x, y));
    EXPECT_NEAR(recorder->pages[0].find("C1").first().at.x(), x + 28, 1);
}

TEST_F(Flush, EachLabelPrintsWithItsOwnLayoutRowAlsoWhenOneOfThemWasChanged)
{
    queueLabels(4, 1);
    // Moves end A down by 300 twips in the layout row of C3 alone, in the queue and not in the
    // label database.
    queue()->Execute("UPDATE B SET YZZAPT = YZZAPT + 300 WHERE YZZLI = (SELECT G_TZZPC FROM A WHERE LZZIC = 'C3')",
                     dao::dbFailOnError);
    ASSERT_TRUE(LPB_Flush(false, run));
    ASSERT_EQ(recorder->pages.size(), 1);
    const RecordingPrinter::Page& page = recorder->pages[0];
    const qreal asLaidOut = endABelowCableId(page, "C1");
    EXPECT_NEAR(endABelowCableId(page, "C2"), asLaidOut, 1);
    EXPECT_NEAR(endABelowCableId(page, "C3"), asLaidOut + 300, 1) << "the changed row";
    // The label after the changed one counts most here: a layout kept from C3 would show up as 300
    // twips too many.
    EXPECT_NEAR(endABelowCableId(page, "C4"), asLaidOut, 1) << "the rows as they were again";
}

TEST_F(Flush, APrintAfterTheLayoutWasChangedDrawsTheChangedLayout)
{
    queueLabels(2, 0);
    ASSERT_TRUE(LPB_Flush(false, run));
    ASSERT_EQ(recorder->pages.size(), 1);
    const qreal asLaidOut = endABelowCableId(recorder->pages[0], "C1");
    // This time the change is made in the label database. Spooling again carries it into the
    // queue, and the second flush must not draw with anything remembered from the first.
    open("labels.cld")->Execute("UPDATE B SET YZZAPT = YZZAPT + 300", dao::dbFailOnError);
    queueLabels(2, 0);
    ASSERT_TRUE(LPB_Flush(false, run));
    ASSERT_EQ(recorder->pages.size(), 2);
    EXPECT_NEAR(endABelowCableId(recorder->pages[1], "C1"), asLaidOut + 300, 1);
    EXPECT_NEAR(endABelowCableId(recorder->pages[1], "C2"), asLaidOut + 300, 1);
}

TEST_F(Flush, AJobThePrinterDoesNotTakeKeepsItsLabelsQueuedAndSaysSo)
{
    const RefusedJobCase cases[] = {{"a print server that refuses the job", 1, "", false},
                                    {"a PDF file that cannot be written", 0, "no such folder/labels.pdf", false},
                                    {"a queue whose printed labels cannot be deleted", 0, "labels.pdf", true}};
    for (const RefusedJobCase& c : cases) {
        SCOPED_TRACE(c.printer);
        // Empties the queue of the labels that the case before left in it; otherwise the IDs would
        // appear twice.
        ASSERT_TRUE(LPB_Init(gPrintQueuePath));
        queueLabels(5, 1);
        if (c.refusedJob > 0) {
            auto printer = std::make_unique<RecordingPrinter>();
            printer->refusedJob = c.refusedJob;
            // Taken before the move, since the unique_ptr no longer holds the device once
            // XPrinterSet has it.
            recorder = printer.get();
            XPrinterSet(std::move(printer));
        } else {
            XPrinterSet(QtPrinterDevice::PdfFile(path(c.pdf)));
        }
        // Added after spooling, so that the first thing to fail is the delete at the end of the
        // flush.
        if (c.deleteFails)
            refuseDeletes(gPrintQueuePath, "A");
        ScriptedResponder prompts;
        prompts.expectMessage("The Print Job did not reach the Printer", vb::vbOK);
        EXPECT_FALSE(LPB_Flush(true, run));
        prompts.verifyAllShown();
        EXPECT_EQ(queuedIds(), "C1 C2 C3 C4 C5");
        EXPECT_EQ(queueCount("B"), 5) << "every queued label keeps its layout";
        EXPECT_TRUE(logLines().join('\n').contains("Its Vosta Labels stay in the Print Queue."));
        EXPECT_FALSE(run.running());
        if (c.refusedJob == 0) {
            // Holds for the last case too, where the file itself could be written: labels that
            // stay queued must not be on paper as well.
            EXPECT_FALSE(QFile::exists(path(c.pdf))) << "nothing of the job is printed";
        }
    }
}

TEST_F(Flush, EachJobThePrinterTookLeavesTheQueueAndARefusedOneStays)
{
    // Jobs are counted from 1, so the first is taken and the second is turned away.
    recorder->refusedJob = 2;
    queueLabels(150, 3);
    ScriptedResponder prompts;
    prompts.expectMessage("The Print Job did not reach the Printer", vb::vbOK);
    EXPECT_FALSE(LPB_Flush(true, run));
    prompts.verifyAllShown();
    EXPECT_EQ(recorder->jobs, 2);
    // The first job's 104 labels are gone; the 46 drawn into the refused job wait for the next flush.
    EXPECT_EQ(queueCount("A"), 46);
    EXPECT_EQ(queueCount("B"), 46);
    EXPECT_TRUE(queuedIds().startsWith("C105 C106 ")) << queuedIds().toStdString();

    // Zero refuses no job, and the same queue can now be printed to its end.
    recorder->refusedJob = 0;
    ASSERT_TRUE(LPB_Flush(true, run));
    EXPECT_EQ(queueCount("A"), 0);
}

// A flush of two jobs while one write of the queue fails, each write in turn (and from each write
// on): a job's labels leave the queue only with the commit that ends the job the printer took; a
// job whose end cannot be committed leaves the queue as it was before the job and says so; and the
// next flush, on a sound disk, prints what is left.
TEST_F(Flush, AFailingDiskTakesNoLabelFromTheQueueThatItsJobDidNotCommit)
{
    StatusRecorder status;
    XSetMainServices(&status);
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    QStringList everyId;
    for (int i = 1; i <= 150; ++i)
        everyId << QString("C%1").arg(i);
    // The first job ends with label 104, so the queue after it begins at C105.
    const QStringList afterTheFirstJob = everyId.mid(104);
    FailingWrites writes;
    qint64 written = 0;
    // Flushes a queue of every label anew with the disk failing as armed; true when it says so.
    const auto flushOnFailingDisk = [&](qint64 failAt, bool onward) {
        EXPECT_TRUE(LPB_Init(gPrintQueuePath));
        recorder->pages.clear();
        recorder->jobs = 0;
        queueLabels(150, 3);
        status.texts.clear();
        // Armed only after the labels are spooled, so that the failures fall on the writes of the
        // flush. A `failAt` of 0 lets every write through.
        writes.arm(failAt, onward ? ENOSPC : EIO, onward);
        const bool flushed = LPB_Flush(true, run);
        // Read before the disk is made sound again by the next call.
        written = FailingWrites::count();
        writes.arm(0, 0);
        return flushed;
    };

    // A run without failures tells how many writes a flush makes, which sets the range of the loop
    // below.
    ASSERT_TRUE(flushOnFailingDisk(0, false));
    const qint64 total = written;
    for (const bool onward : {false, true}) {
        for (qint64 failAt = 1; failAt <= total; ++failAt) {
            SCOPED_TRACE(
                QString("%1 at write %2").arg(onward ? "full disk" : "one failing write").arg(failAt).toStdString());
            const bool flushed = flushOnFailingDisk(failAt, onward);
            const QStringList queued = queuedIds().split(' ', Qt::SkipEmptyParts);
            // Only the states between jobs are allowed: everything queued, the first job gone, or
            // nothing left. Any other list would be a job half removed.
            EXPECT_THAT(queued, ::testing::AnyOf(everyId, afterTheFirstJob, QStringList()));
            QStringList printed;
            for (const RecordingPrinter::Page& page : recorder->pages)
                printed << cableIds(page);
            // A label may be both printed and still queued, when its job could not be committed,
            // but it must never be neither.
            for (const QString& id : everyId)
                EXPECT_TRUE(queued.contains(id) || printed.contains(id)) << id.toStdString() << " is lost";
            if (!flushed) {
                ASSERT_FALSE(status.texts.isEmpty());
                EXPECT_TRUE(status.texts.last().contains("stay in the Print Queue"))
                    << status.texts.last().toStdString();
            }
            recorder->pages.clear();
            ASSERT_TRUE(LPB_Flush(true, run)) << logLines().join("\n").toStdString();
            EXPECT_EQ(queueCount("A"), 0);
        }
    }
    // The recorder is a local variable, so the program must let go of it before the test returns.
    XSetMainServices(nullptr);
}

TEST_F(Flush, APdfFileTakesEveryPageInOneJobWhereAPrinterBreaksItsJobs)
{
    const QString pdf = path("labels.pdf");
    XPrinterSet(QtPrinterDevice::PdfFile(pdf));
    queueLabels(250, 3);
    ASSERT_TRUE(LPB_Flush(true, run));
    const auto* printer = static_cast<QtPrinterDevice*>(XPrinter());
    EXPECT_EQ(printer->PdfFiles(), QStringList{pdf});
    EXPECT_EQ(queueCount("A"), 0);
    QProcess info;
    info.start("pdfinfo", {pdf});
    if (!info.waitForFinished(30000))
        GTEST_SKIP() << "pdfinfo is needed to count the pages";
    // 250 labels need 31 full pages and one more for the last two.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages: +32\\n")))
        << "250 labels at eight to the page";
}

// A run of more than 32,767 labels, or of copies, is queued whole, each label marked printed
// once, and every copy printed.
TEST_F(Flush, MoreThan32767LabelsOrCopiesAreAllQueuedAndPrinted)
{
    StatusRecorder status;
    XSetMainServices(&status);
    // Both runs exceed 32,767, the largest 16-bit number: the first by its labels, the second only
    // by its copies, as 4700 times 7 is 32,900.
    for (const auto& [count, copies] : {std::pair<int, qint16>{50000, 1}, {4700, 7}}) {
        SCOPED_TRACE(count);
        const int total = count * copies;
        queueLabels(count, 3, copies);
        EXPECT_EQ(queueCount("A"), total);
        // Counts the labels and not the copies, since seven copies still mark their label once.
        EXPECT_EQ(scalar(*open("labels.cld"), "SELECT count(*) FROM A WHERE LZZPR = -1").toInt(), count);
        EXPECT_TRUE(status.texts.last().endsWith(QString("(Total Copied: %1)").arg(total)))
            << status.texts.last().toStdString();
        recorder->pages.clear();
        ASSERT_TRUE(LPB_Flush(true, run));
        EXPECT_EQ(run.labelsPrinted(), total);
        EXPECT_EQ(status.texts.filter("Vosta Labels Sent To Printer").last(),
                  QString("%1 Vosta Labels Sent To Printer").arg(total));
        EXPECT_EQ(queueCount("A"), 0);
        // Adding 7 before dividing rounds up: 32,900 labels need 4,113 pages, the last one half
        // full.
        EXPECT_EQ(recorder->pages.size(), (total + 7) / 8);
    }
    XSetMainServices(nullptr);
}
