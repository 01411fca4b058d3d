#include <QElapsedTimer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "SchemWindowFixture.h"
#include "core/FM_Cancel.h"
#include "platform/dao/Connection.h"
#include "reports/fm_ReportGen.h"
#include "support/LoopPauses.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

// 300 racks and 20,000 cables between them, as a busy installation holds them.
class SchemConnectionLists : public SchemWindowTest {
protected:
    static constexpr int kRacks = 300;
    static constexpr int kCables = 20000;

    void SetUp() override
    {
        SchemWindowTest::SetUp();
        gDBSlots[kSlot].DZZSNVW = -1;  // the close-up, as a new database shows it
        db_->connection().exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO TEQ (TEQNA, TEQEQFC, TEQEQBC, TEQGPL2, TEQGPL2_T) "
                                       "SELECT 'Rack ' || i, 0, 12648447, 0, 0 FROM n")
                                   .arg(kRacks));
        const qint32 first = scalar(*db_, "SELECT MIN(G_TZZPC) FROM TEQ").toInt();
        db_->connection().exec(
            QString(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZEXCL_T, LZZAD, LZZBD, LZZST, "
                "LZZDE) SELECT 'L' || i, %2 + (i * 7) % %3, %2 + (i * 13 + 1) % %3, i % 3, 0, 0, 0, 'Out', 'In', 0, 0 "
                "FROM n")
                .arg(kCables)
                .arg(first)
                .arg(kRacks));
        rebuild();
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
};

FM_Cancel* CancelBox()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<FM_Cancel*>(top); box && box->isVisible())
            return box;
    return nullptr;
}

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
    pauses.atEachTick([] {
        FM_Cancel* box = CancelBox();
        if (box)
            QTest::mouseClick(box->findChild<QPushButton*>("Cmd_Cancel"), Qt::LeftButton);
        return box != nullptr;
    });
    listAll();
    QTest::qWait(500);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(CancelBox());
    EXPECT_EQ(listedRows(), 1);
    EXPECT_EQ(scalar(*db_, "SELECT SUM(LZZPS) FROM A"), marks);
    EXPECT_TRUE(prompt().contains("cancelled")) << prompt().toStdString();
    EXPECT_FALSE(window->view().db()->inTransaction());
}

}  // namespace
