#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include "SchemWindowFixture.h"
#include "core/ChildCommands.h"
#include "faultfind/fm_qzfsigfilt.h"
#include "schematic/window/fm_schprt.h"
#include "support/LoopPauses.h"
#include "support/ModalAnswer.h"

namespace {

// A rack that carries half of 20,000 cables between 300 racks, drawn in the close-up.
class SchemOnALargeDatabase : public SchemWindowTest {
protected:
    void SetUp() override
    {
        SchemWindowTest::SetUp();
        gDBSlots[kSlot].DZZSNVW = -1;
        gDBSlots[kSlot].DZZCEPC = fillRacks(300, 20000, 2);
        openWindow();
        ASSERT_GT(drawing().Rows(), 5000);
    }
};

// The longest the event loop may stand still in a command on this database: the second a million
// labels are allowed, for the share of them this database holds, twice over.
constexpr qint64 kStillMs = 2 * 1000 * 20000 / 1000000;

fm_schprt* PrintBox()
{
    auto* box = qobject_cast<fm_schprt*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// The print box shows at once and draws its preview page by page with its progress up, the event
// loop turning.
TEST_F(SchemOnALargeDatabase, ThePrintBoxShowsAtOnceAndDrawsItsPreviewWithTheEventLoopTurning)
{
    LoopPauses pauses;
    qint64 beforeShown = -1;
    bool progress = false;
    int pages = 0;
    pauses.atEachTick([&] {
        fm_schprt* box = PrintBox();
        if (!box)
            return false;
        if (beforeShown < 0)
            beforeShown = pauses.longestMs();
        progress = progress || CancelBox();
        if (CancelBox() || box->vsp_schem->pageCount() < 2)
            return false;
        pages = box->vsp_schem->pageCount();
        box->reject();
        return true;
    });
    TriggerCommand(*window, Command::PrintLabels);
    EXPECT_GT(pages, 20);
    EXPECT_TRUE(progress);
    EXPECT_LT(beforeShown, 500);
    EXPECT_LT(pauses.longestMs(), 1000);
}

// Cancel stops the preview within half a second: the box stays up with the pages drawn so far, and
// the status line says so.
TEST_F(SchemOnALargeDatabase, CancelStopsThePreviewAndKeepsTheBox)
{
    LoopPauses pauses;
    QElapsedTimer sinceCancel;
    qint64 cancelMs = -1;
    int pages = -1;
    pauses.atEachTick([&] {
        fm_schprt* box = PrintBox();
        if (!box)
            return false;
        if (!sinceCancel.isValid()) {
            if (FM_Cancel* cancel = CancelBox()) {
                QTest::mouseClick(cancel->findChild<QPushButton*>("Cmd_Cancel"), Qt::LeftButton);
                sinceCancel.start();
                return false;
            }
            // A preview drawn whole without a Cancel box ends the test.
            if (box->vsp_schem->pageCount() < 2)
                return false;
            box->reject();
            return true;
        }
        if (CancelBox())
            return false;
        cancelMs = sinceCancel.elapsed();
        pages = box->vsp_schem->pageCount();
        box->reject();
        return true;
    });
    TriggerCommand(*window, Command::PrintLabels);
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_GE(cancelMs, 0);
    EXPECT_LT(cancelMs, 500);
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(prompt().contains("cancelled")) << prompt().toStdString();
}

// The fault-find assistant's Ok writes its marks over every label with its Cancel box up and the
// event loop turning.
TEST_F(SchemOnALargeDatabase, TheFaultFindAssistantsOkKeepsTheEventLoopTurning)
{
    qint64 longest = -1;
    bool boxShown = false;
    bool accepted = false;
    WhenModal<fm_qzfsigfilt>([&](fm_qzfsigfilt& assistant) {
        LoopPauses pauses;
        pauses.atEachTick([&boxShown] {
            boxShown = boxShown || CancelBox();
            return false;
        });
        QObject::connect(&assistant, &QDialog::accepted, [&accepted] { accepted = true; });
        QTest::mouseClick(assistant.cmd_action[0], Qt::LeftButton);
        QTest::qWait(50);
        longest = pauses.longestMs();
    });
    QTest::mouseClick(window->cmd_tbar_filter[0], Qt::LeftButton);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(boxShown);
    EXPECT_GE(longest, 0);
    EXPECT_LE(longest, kStillMs);
}

// Cancel ends the fault-find run: the assistant stays up, the drawing's marks are as they were and
// the status line says so.
TEST_F(SchemOnALargeDatabase, CancelEndsTheFaultFindRunWithTheMarksAsTheyWere)
{
    db_->connection().exec("UPDATE A SET LZZEXCL = 1 WHERE G_TZZPC % 10 = 0");
    const QVariant excluded = scalar(*db_, "SELECT SUM(LZZEXCL) FROM A");
    bool cancelled = false;
    bool stayed = false;
    WhenModal<fm_qzfsigfilt>([&](fm_qzfsigfilt& assistant) {
        LoopPauses pauses;
        pauses.atEachTick([&cancelled] {
            if (FM_Cancel* box = CancelBox()) {
                QTest::mouseClick(box->findChild<QPushButton*>("Cmd_Cancel"), Qt::LeftButton);
                cancelled = true;
            }
            return cancelled;
        });
        QTest::mouseClick(assistant.cmd_action[0], Qt::LeftButton);
        stayed = assistant.isVisible();
        if (stayed)
            QTest::mouseClick(assistant.cmd_action[1], Qt::LeftButton);
    });
    QTest::mouseClick(window->cmd_tbar_filter[0], Qt::LeftButton);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(CancelBox());
    EXPECT_EQ(scalar(*db_, "SELECT SUM(LZZEXCL) FROM A"), excluded);
    EXPECT_TRUE(prompt().contains("cancelled")) << prompt().toStdString();
}

}  // namespace
