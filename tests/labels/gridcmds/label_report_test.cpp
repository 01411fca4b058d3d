#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "labels/cid/M_SortFind.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/base/M_LabelCmds.h"
#include "platform/ui/FlexGrid.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"

namespace {

void OpenTab(QWidget& window, int index)
{
    auto* tabs = window.findChild<QTabWidget*>("C1Tab_Main");
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

// Chooses the column captioned `caption` in the designer's field cell of column `col`.
void ChooseField(QWidget& window, int col, const QString& caption)
{
    auto* grid = window.findChild<FlexGrid*>("VSFG_Layout");
    ASSERT_NE(grid, nullptr);
    grid->Select(2, col);
    grid->EditCell();
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(caption);
    ASSERT_GE(index, 0) << caption.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    QApplication::processEvents();
}

}  // namespace

class LabelReportTest : public LabelSlotTest {};

// A report of the grid's labels, its columns chosen in the designer (one of them the equipment
// that the label query joins in), exported as comma-separated values and as a web page.
TEST_F(LabelReportTest, AReportOfTheGridsLabelsExportsTheirValues)
{
    openSlotDatabase("report.CLD", 1, false);
    db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')");
    db->Execute("UPDATE A SET LZZIC = 'C-7', LZZC1 = 'first note', LZZAPPI = (SELECT MAX(G_TZZPC) FROM TEQ)");
    SortSQLBuild(gSortFind[kSlot]);
    ASSERT_TRUE(RPT_Generator_Init());
    F_CLGrid* grid = openGrid();
    ASSERT_NE(grid, nullptr);

    const QString exported = appDir() + "/labels.csv";
    const QString page = appDir() + "/labels.htm";
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    responder.expectFile(exported, 7);
    responder.expectFile(page, 1);
    bool ran = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<fm_ReportGen*>(QApplication::activeModalWidget());
        if (!window)
            return;
        poll.stop();
        ran = true;
        OpenTab(*window, 1);
        QTest::mouseClick(window->findChild<QPushButton*>("cmd_Setup(2)"), Qt::LeftButton);
        ChooseField(*window, 1, "Cable ID (CID)");
        ChooseField(*window, 2, "Comment 1");
        ChooseField(*window, 3, "A - Equipment");
        OpenTab(*window, 2);
        EXPECT_TRUE(window->ReportShow(1));
        EXPECT_TRUE(window->ReportShow(1));
        window->reject();
    });
    poll.start();
    LabelsReportStart(*grid);
    EXPECT_TRUE(ran);
    QFile values(exported);
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    EXPECT_EQ(values.readAll(), "\"C-7\",\"first note\",\"Rack 1\"\r\n");
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html.readAll()));
    const QString text = document.toPlainText();
    for (const char* shown : {"C-7", "first note", "Rack 1"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
}
