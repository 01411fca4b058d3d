#include <QElapsedTimer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "SchemWindowFixture.h"
#include "core/FM_Cancel.h"
#include "platform/dao/Connection.h"
#include "reports/fm_ReportGen.h"
#include "platform/vb/VbError.h"
#include "support/LoopPauses.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

// 300 racks and 20,000 cables between them, as a busy installation holds them.
class SchemConnectionLists : public SchemWindowTest {
public:
    static constexpr int kRacks = 300;
    static constexpr int kCables = 20000;

protected:
    void SetUp() override
    {
        SchemWindowTest::SetUp();
        gDBSlots[kSlot].DZZSNVW = -1;  // the close-up, as a new database shows it
        fillRacks(kRacks, kCables);
    }
    // Chooses "All Database Connections - Brief" from the toolbar's List button.
    void listAll()
    {
        AnswerPopup(4);
        QToolButton* list = qobject_cast<QToolButton*>(window->tbar_main->widgetForAction(window->tbarButtons["LIST"]));
        QTest::mouseClick(list, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Closes the lists' report when it shows within `tries` tens of milliseconds, and says so;
    // given a `context`, it watches only while that lives.
    static void closeReport(bool& reported, int tries, QObject* context = nullptr)
    {
        WhenModal<fm_ReportGen>(
            [&reported](fm_ReportGen& report) {
                reported = true;
                report.reject();
            },
            tries, context);
    }
    qint32 listedRows() { return scalar(*db_, "SELECT COUNT(*) FROM TSER").toInt(); }
    // Whether the status line shows a share done.
    bool progressShown() { return main->findChild<QWidget*>("SSPan_PerCent")->isVisible(); }
};

// The longest the event loop may stand still before the lists show their first progress: the
// second a million labels are allowed, for the share of them this database holds, twice over.
constexpr qint64 kStillMs = 2 * 1000 * SchemConnectionLists::kCables / 1000000;
// The longest it may stand still while they run: a share of their rows written, some thousands
// whatever the size of the file.
constexpr qint64 kShareMs = 200;

// The lists of every equipment run with the event loop turning, then open their report on every
// end of every cable.
TEST_F(SchemConnectionLists, AllDatabaseConnectionsListEveryCableEndWithTheEventLoopTurning)
{
    openWindow();
    bool reported = false;
    closeReport(reported, 6000);
    LoopPauses pauses;
    bool boxShown = false;
    pauses.atEachTick([&boxShown] {
        boxShown = boxShown || CancelBox();
        return false;
    });
    QElapsedTimer clock;
    clock.start();
    listAll();
    QTRY_VERIFY_WITH_TIMEOUT(reported, 60000);
    EXPECT_LT(pauses.longestMs(), 1000) << "the lists took " << clock.elapsed() << " ms";
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(listedRows(), 2 * kCables);
    EXPECT_FALSE(CancelBox());
}

// The lists show their progress before they have read the database through, and the event loop
// stands still no longer than a share of their rows takes to write.
TEST_F(SchemConnectionLists, AllDatabaseConnectionsShowProgressAtOnceAndNeverStandStill)
{
    openWindow();
    LoopPauses pauses;
    qint64 beforeProgress = -1;
    qint64 whileListing = -1;  // up to the end of the lists, as their report opens
    WhenModal<fm_ReportGen>(
        [&](fm_ReportGen& report) {
            whileListing = pauses.longestMs();
            report.reject();
        },
        6000);
    pauses.atEachTick([&] {
        if (progressShown())
            beforeProgress = pauses.longestMs();
        return beforeProgress >= 0;
    });
    listAll();
    QTRY_VERIFY_WITH_TIMEOUT(whileListing >= 0, 60000);
    EXPECT_GE(beforeProgress, 0);
    EXPECT_LE(beforeProgress, kStillMs);
    EXPECT_LE(whileListing, kShareMs);
    EXPECT_EQ(listedRows(), 2 * kCables);
}

// Between their steps the lists hold no lock on the file: another connection of the program (the
// single-label window's, say) writes at once while they run.
TEST_F(SchemConnectionLists, AnotherConnectionWritesAtOnceWhileTheListsRun)
{
    openWindow();
    bool reported = false;
    closeReport(reported, 6000);
    LoopPauses pauses;
    QString failure = "no write was tried";
    pauses.atEachTick([&] {
        if (!CancelBox() || !progressShown())
            return false;
        try {
            db_->Execute("UPDATE A SET LZZIC = 'Written' WHERE LZZIC = 'L1'", dao::dbFailOnError);
            failure.clear();
        } catch (const VbError& error) {
            failure = error.Description;
        }
        return true;
    });
    listAll();
    QTRY_VERIFY_WITH_TIMEOUT(reported, 60000);
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(scalar(*db_, "SELECT COUNT(*) FROM A WHERE LZZIC = 'Written'").toInt(), 1);
    EXPECT_EQ(listedRows(), 2 * kCables);
}

// Cancel stops the lists: no report, the list table and the placed marks as they were, and the
// status line says so.
TEST_F(SchemConnectionLists, CancelStopsTheListsAndLeavesTheDatabaseAsItWas)
{
    openWindow();
    db_->connection().exec("INSERT INTO TSER (DR, REEPC, CPC) VALUES (1, 1, 1)");
    const QVariant marks = scalar(*db_, "SELECT SUM(LZZPS) FROM A");
    bool reported = false;
    // No report is expected: the watch ends with the test.
    QObject watching;
    closeReport(reported, 6000, &watching);
    LoopPauses pauses;
    QElapsedTimer sinceCancel;
    pauses.atEachTick([&sinceCancel] {
        FM_Cancel* box = CancelBox();
        if (box) {
            QTest::mouseClick(box->findChild<QPushButton*>("Cmd_Cancel"), Qt::LeftButton);
            sinceCancel.start();
        }
        return box != nullptr;
    });
    listAll();
    ASSERT_TRUE(sinceCancel.isValid());
    QTRY_VERIFY_WITH_TIMEOUT(!CancelBox(), 5000);
    EXPECT_LT(sinceCancel.elapsed(), 500);
    QTest::qWait(500);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(CancelBox());
    EXPECT_EQ(listedRows(), 1);
    EXPECT_EQ(scalar(*db_, "SELECT SUM(LZZPS) FROM A"), marks);
    EXPECT_TRUE(prompt().contains("cancelled")) << prompt().toStdString();
    EXPECT_FALSE(window->view().db()->inTransaction());
}

}  // namespace
