#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "labels/base/M_LabelCmds.h"
#include "labels/cid/M_SortFind.h"
#include "labels/grid/F_CLGrid.h"
#include "platform/ui/FlexGrid.h"
#include "reports/ReportModel.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"
#include "shell/F_Main.h"
#include "support/FileSizeLimit.h"
#include "support/LabelSlotTest.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

struct ChoiceCase {
    QString caption;
    int code;
    Qt::Alignment box;
};

template <typename T>
T* Child(QWidget& window, const QString& name)
{
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

void Click(QWidget& window, const QString& button)
{
    QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
}

void OpenTab(QWidget& window, int index)
{
    auto* tabs = Child<QTabWidget>(window, "C1Tab_Main");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

void ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

// Answers the next popup menu: clicks its item `caption`, or closes it with Escape when
// `caption` is empty.  `shown` receives the captions of the items it showed.
void AnswerPopup(const QString& caption, QStringList& shown)
{
    QTimer::singleShot(0, [caption, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no popup menu showed";
            return;
        }
        shown.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible())
                continue;
            shown << action->text();
            if (action->text() == caption)
                chosen = action;
        }
        if (caption.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        if (!chosen) {
            ADD_FAILURE() << "the popup has no item " << caption.toStdString();
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    });
}

Qt::Alignment BoxAlignment(QWidget& window)
{
    return Child<QPlainTextEdit>(window, "txt_field_user_data")->document()->firstBlock().blockFormat().alignment()
           & Qt::AlignHorizontal_Mask;
}

}  // namespace

// The report window opened from a label grid of slot 1 beside the main window, whose hidden
// menus give the designer its popups.
class ReportAlignWindowTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("align.CLD", 2, false);
        db->Execute("UPDATE A SET LZZIC = 'C-' || G_TZZPC");
        SortSQLBuild(gSortFind[kSlot]);
        ASSERT_TRUE(RPT_Generator_Init());
        grid = openGrid();
        ASSERT_NE(grid, nullptr);
    }

    // Runs `use` on the report window while it is up and closes it without saving.
    void runReportWindow(const std::function<void(fm_ReportGen&)>& use)
    {
        responder.expectMessage("Do you wish to Save it?", vb::vbNo);
        bool ran = false;
        WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
            ran = true;
            use(window);
            window.reject();
        });
        LabelsReportStart(*grid);
        EXPECT_TRUE(ran);
        responder.verifyAllShown();
    }

    ScriptedResponder responder;
    F_CLGrid* grid = nullptr;
    QStringList shown;
};

TEST_F(ReportAlignWindowTest, TheAlignmentPopupSetsAHeaderTextsAlignmentAndShowsItInTheBox)
{
    runReportWindow([&](fm_ReportGen& window) {
        OpenTab(window, 1);
        Click(window, "cmd_Setup(0)");
        ClickItem(Child<QListWidget>(window, "Lst_Fields"), "Top Text");
        int section = 0;
        int index = 0;
        ASSERT_TRUE(window.model().FindReportTag("H07", section, index));
        const ReportField& field = window.model().Report.Sections[size_t(section)].Fields[size_t(index)];

        const ChoiceCase choices[] = {
            {"Align Centre", rptAlignCentreBottom, Qt::AlignHCenter},
            {"Align Right", rptAlignRightBottom, Qt::AlignRight},
            {"", rptAlignRightBottom, Qt::AlignRight},  // closed without a choice: as it was
            {"Align Left", rptAlignLeftBottom, Qt::AlignLeft},
        };
        for (const auto& c : choices) {
            SCOPED_TRACE(c.caption.toStdString());
            AnswerPopup(c.caption, shown);
            Click(window, "cmd_Option(1)");
            EXPECT_EQ(shown, QStringList({"Align Left", "Align Centre", "Align Right"}));
            EXPECT_EQ(field.Align, c.code);
            EXPECT_EQ(BoxAlignment(window), c.box);
            EXPECT_TRUE(window.model().RptChanged);
        }
    });
}

// A column's alignment goes into its format string and from there onto the column's Detail field
// and heading when the preview builds the report; closing the popup without a choice keeps it.
TEST_F(ReportAlignWindowTest, TheColumnAlignPopupAlignsTheColumnsFieldAndHeadingInTheBuiltReport)
{
    runReportWindow([&](fm_ReportGen& window) {
        OpenTab(window, 1);
        Click(window, "cmd_Setup(2)");
        auto* layout = Child<FlexGrid>(window, "VSFG_Layout");
        layout->Select(2, 2);
        layout->EditCell();
        auto* combo = layout->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        const int cableId = combo->findText("Cable ID (CID)");
        ASSERT_GE(cableId, 0);
        combo->setCurrentIndex(cableId);
        emit combo->activated(cableId);
        QApplication::processEvents();

        layout->Select(2, 2);
        AnswerPopup("Align Right", shown);
        Click(window, "cmd_det_opt(5)");
        EXPECT_EQ(shown, QStringList({"Align Left", "Align Centre", "Align Right"}));
        const QString format = window.model().Columns.At(0, 2).Format;
        DetailFormat parsed;
        UsrStringToDetail(format, parsed);
        EXPECT_EQ(parsed.Alignment, rptAlignRightBottom) << format.toStdString();
        DetailFormat standard;
        UsrStringToDetail(window.model().DefDetailString, standard);
        EXPECT_EQ(parsed.FontName, standard.FontName);
        EXPECT_EQ(parsed.FontSize, standard.FontSize);
        EXPECT_TRUE(window.model().Columns.At(0, 1).Format.isEmpty()) << "only the current column";

        layout->Select(2, 2);
        AnswerPopup("", shown);
        Click(window, "cmd_det_opt(5)");
        EXPECT_EQ(window.model().Columns.At(0, 2).Format, format);

        OpenTab(window, 2);
        const ReportSection& detail = window.model().Report.Sections[rptDetail];
        ASSERT_GE(detail.Fields.size(), 2u);
        EXPECT_EQ(detail.Fields[1].Name, "[LZZIC]");
        EXPECT_EQ(detail.Fields[1].Align, rptAlignRightBottom);
        EXPECT_EQ(detail.Fields[0].Align, rptAlignLeftBottom);
        bool headingFound = false;
        for (const ReportField& heading : window.model().Report.Sections[rptPageHeader].Fields) {
            if (heading.Name == "[LZZIC]" && heading.Visible) {
                headingFound = true;
                EXPECT_EQ(heading.Align, rptAlignRightBottom);
            }
        }
        EXPECT_TRUE(headingFound);
    });
}

namespace {

// Types `text` into `widget` key by key, characters beyond Latin-1 included.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace

// A template is written in code page 1252: a heading refuses, with a beep, the characters the
// code page lacks as they are typed, so that what is saved is what is shown; the changed heading
// is asked about when the window closes (runReportWindow answers the question).
TEST_F(ReportAlignWindowTest, AHeadingRefusesTheCharactersItsTemplateCannotKeep)
{
    runReportWindow([&](fm_ReportGen& window) {
        OpenTab(window, 1);
        Click(window, "cmd_Setup(2)");
        auto* layout = Child<FlexGrid>(window, "VSFG_Layout");
        layout->Select(1, 2);
        layout->EditCell();
        auto* editor = layout->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        const int beeps = responder.beeps;
        TypeText(editor, QStringLiteral("\u03A9 load \u2192 \u65E5 \u00C4|"));
        EXPECT_EQ(editor->text(), QStringLiteral(" load   \u00C4"));
        EXPECT_EQ(responder.beeps - beeps, 4);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the editor commits after the key
        EXPECT_EQ(window.model().Columns.At(0, 2).Heading, QStringLiteral(" load   \u00C4"));

        // A paste over the whole heading passes the same rules.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
        layout->EditCell();
        editor = layout->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("Feed|\u03A9"));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), "Feed");
    });
}

// An export to a name that is a folder says so in the status line, in the user's words and named by
// the action; the same export to a good name then writes its file and says "Report exported to ...",
// with nothing left of the failure before it: a delimited export as the PDF one.
TEST_F(ReportAlignWindowTest, AnExportThatWorksReplacesTheFailureBeforeIt)
{
    const struct {
        const char* extension;
        int filterIndex;
    } formats[] = {{"pdf", 4}, {"csv", 7}};
    gShowPopups = false;
    for (const auto& format : formats) {
        SCOPED_TRACE(format.extension);
        const QString folder = appDir() + "/folder." + format.extension;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = appDir() + "/labels." + format.extension;
        QString failed;
        QString worked;
        ScriptedResponder prompts;
        prompts.expectFile(folder, format.filterIndex)
            .expectMessage("already exists", vb::vbYes)
            .expectFile(target, format.filterIndex);
        WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
            OpenTab(window, 2);
            QWidget* exportButton = Child<QWidget>(window, "Prt_CustTBarPic(0)");
            main->promptLabel()->clear();
            QTest::mouseClick(exportButton, Qt::LeftButton);
            failed = main->promptLabel()->text();
            QTest::mouseClick(exportButton, Qt::LeftButton);
            worked = main->promptLabel()->text();
            window.reject();
        });
        LabelsReportStart(*grid);
        prompts.verifyAllShown();
        EXPECT_TRUE(failed.startsWith("Export Report: Path/File access error: " + QDir::toNativeSeparators(folder)))
            << failed.toStdString();
        EXPECT_TRUE(QFileInfo(target).size() > 0);
        EXPECT_TRUE(worked.startsWith("Report exported to " + QDir::toNativeSeparators(target)))
            << worked.toStdString();
    }
}

// An export that cannot write its file says so in the main window's status line with popups off,
// as they are by default: here the disk fills up under the export.
TEST_F(ReportAlignWindowTest, AnExportThatCannotWriteItsFileSaysSoInTheStatusLine)
{
    gShowPopups = false;
    const QString target = appDir() + "/labels.pdf";
    QString said;
    ScriptedResponder prompts;
    prompts.expectFile(target, 4);
    WhenModal<fm_ReportGen>([&](fm_ReportGen& window) {
        OpenTab(window, 2);
        QWidget* exportButton = Child<QWidget>(window, "Prt_CustTBarPic(0)");
        ASSERT_TRUE(exportButton->isVisible());
        {
            const FileSizeLimit fullDisk(4);
            QTest::mouseClick(exportButton, Qt::LeftButton);
        }
        said = main->promptLabel()->text();
        window.reject();
    });
    LabelsReportStart(*grid);
    prompts.verifyAllShown();
    // In the user's words: the action, the cause and its file, and no procedure's name.
    EXPECT_TRUE(said.startsWith("Export Report: Path/File access error: " + QDir::toNativeSeparators(target)))
        << said.toStdString();
    EXPECT_FALSE(said.contains("ReportShow")) << said.toStdString();
    EXPECT_FALSE(QFileInfo(target).exists());
}
