/*
 * Drives the report generator window the way a user does, with clicks, keys and dialog answers,
 * and checks the model, the saved templates and the exported or printed files. Rept_Show returns
 * only once its dialog closes, so the fixture's show() queues each test's steps on a timer that
 * fires inside that call and then closes the window. The dialogs a test will meet are queued in a
 * ScriptedResponder before the window opens. Two fixtures build on the first: one adds a
 * connections database and template, the other prints and exports the same report and compares the
 * two PDFs by word position and ink.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "reports/ReportTemplate.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportPreview.h"
#include "reports/ReportToolButton.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"
#include "support/FileSizeLimit.h"
#include "support/PdfPictures.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

// Stands in for the label window behind a kind 0 report. The two flags are independent of each
// other and of the column lists, so a test can pose a view with a selection, with only a current
// record, or with no records.
class StubLabelView : public ReportRefForm {
public:
    StubLabelView(bool selected, bool none) : selected_(selected), none_(none) {}
    QString RefDatabaseName() const override { return "/labels/Plant.CLD"; }
    bool RsHasSelected() const override { return selected_; }
    bool RecsNone() const override { return none_; }
    QStringList FieldCaptions() const override { return columns("Caption "); }
    QStringList FieldNames() const override { return columns("COL"); }

private:
    // Numbers run from 0, so "COL" gives COL0 to COL38. The count of 39 is also what the kind 0
    // cases expect as the model's column count, so the two have to change together.
    static QStringList columns(const QString& prefix)
    {
        QStringList list;
        for (int i = 0; i < 39; ++i)
            list << prefix + QString::number(i);
        return list;
    }
    bool selected_;
    bool none_;
};

// One row of the kinds test: what to open and what the window must then show. The view is held by
// value, so each row owns its stub, and nullopt means that no view is handed to the generator.
struct KindCase {
    qint16 kind;
    std::optional<StubLabelView> view;
    int columns;
    int chosen;  // -1: no record options
    bool selectionEnabled;
    bool currentEnabled;
};

// A preview button and the page expected after clicking it. Rows depend on their order, since each
// click starts from the page the row before left current.
struct MoveCase {
    const char* button;
    int page;
};

// Looks a widget up by object name and type anywhere below the window. It uses EXPECT because the
// ASSERT macros return void and cannot stand in a function that returns a value, so a missing
// child is recorded as a failure and null is handed back.
template <typename T>
T* Child(QWidget& window, const QString& name)
{
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// Requires exactly one entry with this text, so a missing or doubled entry fails and nothing is
// clicked. The ASSERT leaves this helper only; the calling test goes on.
void ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // The item's rectangle is in viewport coordinates and the viewport receives the list's mouse
    // events, so the click is sent there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

// In these tests tab 0 holds the template list, tab 1 the designer and tab 2 the preview. The
// index is checked afterwards because a click that missed the tab would otherwise show up only as
// confusing failures later.
void OpenTab(QWidget& window, int index)
{
    auto* tabs = Child<QTabWidget>(window, "C1Tab_Main");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
}

QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The texts a caller hands the generator.
struct CallerTexts {
    // Tests that pass their own texts give them by position, so the order of these members
    // matters. The defaults are also expected values: the designer test looks for "Top Text" in
    // field H07 and "Page Header Text" in field h01.
    QString title = "Report Title";
    QString top = "Top Text";
    QString middle = "Middle Txt";
    QString pageHeader = "Page Header Text";
};

}  // namespace

class ReportWindowTest : public ProgramFolderTest {
protected:
    // The base set-up runs first, so the generator is initialised with the program folder in
    // place. A fatal failure here makes googletest skip the test body.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(RPT_Generator_Init());
    }

    // Opens the generator as the label windows do and runs `use` on it while it is up; `use`
    // leaves it open and the test closes it afterwards.
    void show(qint16 kind, ReportRefForm* view, const std::function<void(fm_ReportGen&)>& use,
              const QString& selectSql = {}, const QString& database = "/any/path.db", const CallerTexts& texts = {})
    {
        // Shows that the queued steps really ran. Without it, a window that never came up would
        // let a test pass without checking anything.
        bool ran = false;
        // Queued before Rept_Show because that call does not return until the window closes; the
        // timer fires in the dialog's own event loop. Capturing by reference works for the same
        // reason: the locals are still alive when the lambda runs.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<fm_ReportGen*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            ran = true;
            use(*window);
            // An ASSERT that fails inside `use` returns only from `use`, so the window is still
            // closed here and the run does not hang in the dialog. Closing with unsaved changes
            // brings up the save question, so a test that leaves the report changed has to script
            // an answer to it.
            window->reject();
        });
        Rept_Show(database, kind, texts.title, texts.top, texts.middle, texts.pageHeader, selectSql, view);
        EXPECT_TRUE(ran);
    }
};

TEST_F(ReportWindowTest, EachKindListsItsColumnsAndLabelReportsOfferTheViewsRecords)
{
    // Kind 0 appears three times to cover the choice of record option. A selection chooses option
    // 1, no selection falls back to option 2 with option 1 disabled, and a view without records
    // leaves only option 0. The other kinds get no view, and their option frame must stay hidden.
    const KindCase cases[] = {
        {0, StubLabelView(true, false), 39, 1, true, true},
        {0, StubLabelView(false, false), 39, 2, false, true},
        {0, StubLabelView(false, true), 39, 0, false, false},
        {1, std::nullopt, 3, -1, true, true},
        {3, std::nullopt, 8, -1, true, true},
        {4, std::nullopt, 5, -1, true, true},
        {5, std::nullopt, 7, -1, true, true},
    };
    // Copied by value on purpose: the array is const, while show() takes a pointer to a non-const
    // view, which `&*c.view` can give only from a copy.
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " option " << c.chosen);
        show(c.kind, c.view ? &*c.view : nullptr, [&](fm_ReportGen& window) {
            EXPECT_EQ(window.windowTitle(), "Reports and Export");
            EXPECT_EQ(window.model().Columns.FieldNames().size(), c.columns);
            EXPECT_EQ(Child<QListWidget>(window, "lst_reports")->item(0)->text(), "New/Blank Report");
            EXPECT_EQ(window.model().RptTemplateVersion, 1);
            EXPECT_EQ(window.model().Columns.Bands(), 1);
            EXPECT_EQ(window.model().Columns.ColumnsPerBand(), 8);
            EXPECT_EQ(Child<QWidget>(window, "Frm_SelectRecs")->isVisible(), c.chosen >= 0);
            // Leaves the lambda only, so show() still closes the window. The checks below concern
            // the record options and the view's columns, which the kinds without a view lack.
            if (c.chosen < 0)
                return;
            EXPECT_TRUE(Child<QRadioButton>(window, QString("Opt_Select_Recs(%1)").arg(c.chosen))->isChecked());
            EXPECT_TRUE(Child<QRadioButton>(window, "Opt_Select_Recs(0)")->isEnabled());
            EXPECT_EQ(Child<QRadioButton>(window, "Opt_Select_Recs(1)")->isEnabled(), c.selectionEnabled);
            EXPECT_EQ(Child<QRadioButton>(window, "Opt_Select_Recs(2)")->isEnabled(), c.currentEnabled);
            // Kind 0's columns come from the label column table in the report's order.
            const QStringList names = window.kindSettings().RptFldNames.split('|');
            // The names arrive as one string joined by '|', each wrapped in brackets. Their order
            // differs from the stub's, which would start with COL0 and end with COL38, so this
            // catches a list that was merely copied through.
            EXPECT_EQ(names.mid(0, 3), QStringList({"[COL12]", "[COL0]", "[COL1]"}));
            EXPECT_EQ(names.last(), "[COL34]");
        });
    }
    StubLabelView view(true, false);
    show(
        4, nullptr,
        [&](fm_ReportGen& window) {
            EXPECT_EQ(window.kindSettings().RptSelectSQL, "select * from BDE where [EOPC] = 3");
            // The fallback "none" would come back if the list had fewer than four entries, so an
            // empty string proves that the fourth entry exists and has no field name.
            EXPECT_EQ(window.model().Columns.FieldNames().value(3, "none"), "");
        },
        "select * from BDE where [EOPC] = 3");
}

TEST_F(ReportWindowTest, TheDesignerEditsAFieldAndSavesTheTemplateWhichIsListedAndReadAgain)
{
    StubLabelView view(false, false);
    ScriptedResponder responder;
    // A new report has no file name yet, so saving it asks for one and takes this answer. Template
    // names in these tests end in _rl for kind 0, _rw for kind 3, _rb for kind 4 and _rs for kind
    // 5.
    responder.expectFile(dataDir() + "/plant._rl");
    show(0, &view, [&](fm_ReportGen& window) {
        OpenTab(window, 1);
        // The setup buttons are numbered by section: 0 opens the list of header fields used here,
        // while 2 opens the column grid used by other tests.
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Setup(0)"), Qt::LeftButton);
        auto* fields = Child<QListWidget>(window, "Lst_Fields");
        ASSERT_TRUE(fields->isVisible());
        EXPECT_EQ(Texts(fields), QStringList({"Left Image", "Middle Text", "Printed Date", "Report Title",
                                              "Right Image", "Title Line", "Top Text"}));
        ClickItem(fields, "Top Text");
        auto* text = Child<QPlainTextEdit>(window, "txt_field_user_data");
        ASSERT_TRUE(text->isVisible());
        EXPECT_EQ(text->toPlainText(), "Top Text");  // the caller's text
        // The caret goes to the end first, so that the typed keys follow the caller's text and do
        // not land in front of it.
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, " of Plant|Room^");
        EXPECT_EQ(text->toPlainText(), "Top Text of PlantRoom");
        // One beep for '|' and one for '^'. Both are refused because the template file uses them
        // itself: '|' parts the values of a line and '^' the parts of a font, as the saved H07
        // line below shows.
        EXPECT_EQ(responder.beeps, 2);
        EXPECT_TRUE(window.model().RptChanged);

        ClickItem(fields, "Title Line");
        EXPECT_FALSE(text->isVisible());
        auto* visible = Child<QCheckBox>(window, "chk_Fld_Visible");
        ASSERT_TRUE(visible->isChecked());
        // A check box reacts only over its box and label, so the centre of a wide one can miss.
        // Six pixels from the left edge lands on the box.
        QTest::mouseClick(visible, Qt::LeftButton, {}, QPoint(6, visible->height() / 2));  // on the box
        EXPECT_FALSE(visible->isChecked());

        ClickItem(fields, "Left Image");
        auto* aspect = Child<QComboBox>(window, "cmb_Graphic_Aspect");
        EXPECT_TRUE(aspect->isVisible());
        // The left image is designed 1500 x 1125 twips.
        const int height = 1125 / int(TwipsPerPixelY());
        // At 15 twips per pixel the height is 1125 / 15 = 75 pixels. The 4:3 entry then reads 1500
        // / 15 = 100 by 75, and the 16:9 entry 2000 / 15 = 133 by 75, where 2000 is 1125 * 16 / 9
        // and the division truncates.
        EXPECT_EQ(aspect->itemText(0),
                  QString("Aspect: %1 x %2 Pixels (4:3)").arg(1500 / int(TwipsPerPixelX())).arg(height));
        EXPECT_EQ(aspect->itemText(1),
                  QString("Aspect: %1 x %2 Pixels (16:9)").arg(2000 / int(TwipsPerPixelX())).arg(height));
        EXPECT_TRUE(Child<QWidget>(window, "cmd_Option(2)")->isVisible());

        // Calls the toolbar handler with the button's key. A successful save has to do several
        // things at once: clear the changed flag, keep the file name without its folder, and list
        // the new template and make it current.
        window.tbar_main_ButtonClick("TB_SAVE");
        EXPECT_FALSE(window.model().RptChanged);
        EXPECT_EQ(window.model().RptTemplateName, "plant._rl");
        auto* reports = Child<QListWidget>(window, "lst_reports");
        EXPECT_EQ(Texts(reports), QStringList({"New/Blank Report", "plant._rl"}));
        EXPECT_EQ(reports->currentRow(), 1);
    });
    responder.verifyAllShown();

    QFile file(dataDir() + "/plant._rl");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromLatin1(file.readAll());
    // The line breaks on both sides pin this to one whole line of the file. The typed text stands
    // last and holds neither '|' nor '^', so it cannot add values when the line is split on
    // reading.
    EXPECT_TRUE(saved.contains("\r\nH07|1|Arial^11^0^0^0^0|7|700|0|10772|400|Top Text of PlantRoom\r\n"))
        << saved.toStdString();
    // A field made invisible is stored with its tag and a 0 alone; its other values are not
    // written.
    EXPECT_TRUE(saved.contains("\r\nH03|0\r\n"));

    // Opened again, the template is listed and reads back with its own texts: the caller's fill
    // only those the template left empty.
    show(0, &view, [&](fm_ReportGen& window) {
        ClickItem(Child<QListWidget>(window, "lst_reports"), "plant._rl");
        EXPECT_EQ(window.model().RptTemplateName, "plant._rl");
        int section = 0;
        int index = 0;
        ASSERT_TRUE(window.model().FindReportTag("H03", section, index));
        EXPECT_FALSE(window.model().Report.Sections[size_t(section)].Fields[size_t(index)].Visible);
        ASSERT_TRUE(window.model().FindReportTag("H07", section, index));
        EXPECT_EQ(window.model().UsrTextStringGet(section, index), "Top Text of PlantRoom");
        // Tags are case-sensitive: "h01" is the page header text, while "H01", looked up in the
        // field options test, is the left image.
        ASSERT_TRUE(window.model().FindReportTag("h01", section, index));
        EXPECT_EQ(window.model().UsrTextStringGet(section, index), "Page Header Text");
        // Taking over the caller's text for an empty field does not count as an edit. If it did,
        // merely opening a template and closing it again would ask to save.
        EXPECT_FALSE(window.model().RptChanged);
    });
}

TEST_F(ReportWindowTest, ChangesAreSavedOnlyWhenTheUserAgrees)
{
    StubLabelView view(false, false);
    ScriptedResponder responder;
    // Closing with a change, answered No: nothing is written.
    responder.expectMessage("Report has changed.\r\nDo you wish to Save it?", vb::vbNo);
    show(0, &view, [&](fm_ReportGen& window) {
        OpenTab(window, 1);
        // Switches the section off, which also disables its setup button. That is the only change
        // made here, and it is enough to bring up the save question when show() closes the window.
        QTest::mouseClick(Child<QCheckBox>(window, "Chk_Sections(1)"), Qt::LeftButton);
        EXPECT_FALSE(Child<QPushButton>(window, "cmd_Setup(1)")->isEnabled());
        EXPECT_TRUE(window.model().RptChanged);
    });
    EXPECT_TRUE(QDir(dataDir()).entryList({"*._rl"}).isEmpty());

    // Another entry chosen after a change, answered OK: the report is saved, then the entry
    // that was clicked is loaded.
    responder.expectFile(dataDir() + "/first._rl");
    // An untouched new report can be saved too. The save leaves it unchanged, so closing the
    // window here brings no question and none is scripted.
    show(0, &view, [&](fm_ReportGen& window) { window.tbar_main_ButtonClick("TB_SAVE"); });
    // The message is matched by a part of its text: other tests expect the full question or just
    // its last words.
    responder.expectMessage("Report has changed", vb::vbOK);
    responder.expectFile(dataDir() + "/second._rl");
    show(0, &view, [&](fm_ReportGen& window) {
        OpenTab(window, 1);
        QTest::mouseClick(Child<QCheckBox>(window, "Chk_Sections(3)"), Qt::LeftButton);
        OpenTab(window, 0);
        // This one click brings up the question and the file dialog, and saving adds second._rl to
        // the list before the load happens. The entry loaded must still be the one clicked, so the
        // name is checked both in the model and in the list.
        ClickItem(Child<QListWidget>(window, "lst_reports"), "first._rl");
        EXPECT_EQ(window.model().RptTemplateName, "first._rl");
        EXPECT_EQ(Child<QListWidget>(window, "lst_reports")->currentItem()->text(), "first._rl");
        EXPECT_FALSE(window.model().RptChanged);
    });
    responder.verifyAllShown();
    EXPECT_TRUE(QFile::exists(dataDir() + "/second._rl"));
}

// Follows the button through full mouse sequences. A press sets Tag to "*", leaving the button
// clears it, and the action runs on release only when a left press began inside and the pointer is
// inside again. Points are chosen against the 20 by 19 size: x = 10 is inside, x = 40 outside.
TEST(ReportToolButtonTest, ItsActionRunsOnAReleaseInsideAfterAPressAndOnceForADoubleClick)
{
    ReportToolButton button;
    button.resize(20, 19);
    button.show();
    int runs = 0;
    button.Action = [&] { ++runs; };
    const QPoint inside(10, 9);
    const QPoint outside(40, 9);

    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(button.Tag, "*");
    QTest::mouseMove(&button, outside);
    EXPECT_EQ(button.Tag, "");
    QTest::mouseRelease(&button, Qt::LeftButton, {}, outside);
    EXPECT_EQ(runs, 0);

    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    // Leaving the button does not end the press. Coming back before the release counts as inside
    // again, so this sequence runs the action once, where the one above ran it not at all.
    QTest::mouseMove(&button, outside);
    QTest::mouseMove(&button, inside);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button.Tag, "");

    // The right button is ignored, so the count stays at 1.
    QTest::mousePress(&button, Qt::RightButton, {}, inside);
    QTest::mouseRelease(&button, Qt::RightButton, {}, inside);
    EXPECT_EQ(runs, 1);

    // A double-click: press, release, double-click, release.  Only the first release runs it;
    // the last release follows no press.
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    // Built by hand and sent directly so that the button sees a double-click event without another
    // press beside it. The release that follows then has no press of its own.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(inside), button.mapToGlobal(QPointF(inside)),
                            Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&button, &doubleClick);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, inside);
    // One run from the earlier sequence and one from the first release of this double-click.
    EXPECT_EQ(runs, 2);
}

TEST_F(ReportWindowTest, TheTabsKeepAMinimumSizeAndATemplatesPageChoicesSurviveReactivation)
{
    ReportModel letter;
    letter.Reset(gRptDefFile);
    // The first argument names the page setting and the second the choice. As the checks below
    // show, these two calls give Letter paper and landscape orientation.
    letter.SetPageData(0, 1);
    letter.SetPageData(1, 1);
    ASSERT_TRUE(ReportWrite(letter, 3, dataDir() + "/letter._rw"));
    show(3, nullptr, [&](fm_ReportGen& window) {
        ClickItem(Child<QListWidget>(window, "lst_reports"), "letter._rw");
        EXPECT_EQ(window.model().Report.Layout.PaperSize, rptPaperLetter);
        // Sent, not posted, so both events have been handled before the next line runs. Returning
        // to the window must not replace the template's page settings.
        QEvent deactivate(QEvent::WindowDeactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &deactivate);
        QApplication::sendEvent(&window, &activate);
        EXPECT_EQ(window.model().Report.Layout.PaperSize, rptPaperLetter);
        EXPECT_EQ(window.model().Report.Layout.Orientation, rptLandscape);
        EXPECT_EQ(Child<QComboBox>(window, "cmb_page_data(0)")->currentText(), "Paper size: Letter");

        // Far smaller than the tabs' margins. The tab control is then held at 400 twips each way,
        // about 26 pixels at 15 twips per pixel, where it would otherwise get a negative size.
        window.resize(10, 10);
        const QRect tabs = Child<QWidget>(window, "C1Tab_Main")->geometry();
        EXPECT_EQ(tabs.width(), TwipsToPixelsX(400));
        EXPECT_EQ(tabs.height(), TwipsToPixelsY(400));
        window.resize(900, 640);
        // Above the minimum, the tabs follow the window's width less 40 twips. At 15 twips per
        // pixel, 900 pixels are 13500 twips, which leaves 13460 for the tabs.
        EXPECT_EQ(Child<QWidget>(window, "C1Tab_Main")->width(), TwipsToPixelsX(PixelsToTwipsX(900) - 40));
    });
}

// The user is told, with the reason, and the report stays changed.
TEST_F(ReportWindowTest, AReportWhoseFileCouldNotBeWrittenStaysChanged)
{
    // A folder where the template should go: the file cannot be written.
    ASSERT_TRUE(QDir(dataDir()).mkdir("taken._rw"));
    ScriptedResponder responder;
    // The folder already exists under that name, so the replace question comes before the write is
    // tried. The error message follows, and then the save question on closing, because the report
    // is still changed.
    responder.expectFile(dataDir() + "/taken._rw").expectMessage("Do you want to replace it?", vb::vbYes);
    responder.expectMessage("The report could not be saved:\r\nPath/File access error: " + dataDir() + "/taken._rw");
    responder.expectMessage("Report has changed.\r\nDo you wish to Save it?", vb::vbNo);
    show(3, nullptr, [&](fm_ReportGen& window) {
        OpenTab(window, 1);
        QTest::mouseClick(Child<QCheckBox>(window, "Chk_Sections(4)"), Qt::LeftButton);
        // The error record is global, so it is cleared right before the save; whatever it holds
        // afterwards comes from this attempt.
        gErrRec = {};
        window.tbar_main_ButtonClick("TB_SAVE");
        EXPECT_EQ(gErrRec.Source, "ReportGen ReportSave");
        EXPECT_TRUE(window.model().RptChanged);
        // The failed file must not become the report's name, or the report would seem to have a
        // file of its own.
        EXPECT_EQ(window.model().RptTemplateName, "");
    });
    responder.verifyAllShown();
}

// A heading pasted with the template's separator loses it as a typed one is refused, and the
// template saved with it is listed and reads back whole.
TEST_F(ReportWindowTest, APastedHeadingLosesTheSeparatorAndItsTemplateReadsBack)
{
    ScriptedResponder responder;
    responder.expectFile(dataDir() + "/pasted._rw");
    show(3, nullptr, [&](fm_ReportGen& window) {
        OpenTab(window, 1);
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Setup(2)"), Qt::LeftButton);
        auto* layout = Child<FlexGrid>(window, "VSFG_Layout");
        // Grid row 1 holds the headings of the first band. Column 0 carries the row labels, so
        // grid column 2 is also column 2 in the model, read below as At(0, 2).
        layout->Select(1, 2);
        layout->setFocus();
        // Typing into the cell opens its editor with the key as the first character, which is why
        // only "able|ID^" is put on the clipboard.
        QTest::keyClick(layout, 'C');
        auto* editor = layout->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QApplication::clipboard()->setText("able|ID^");
        editor->paste();
        // Pasting gets past the check on single keys, so the editor still holds both characters at
        // this point. They are dropped when the edit is written to the cell.
        ASSERT_EQ(editor->text(), "Cable|ID^") << "the pasted text";
        // A click on another cell writes the edit.
        QTest::mouseClick(layout->viewport(), Qt::LeftButton, {},
                          layout->visualRect(layout->model()->index(1, 4)).center());
        // Lets queued events run, so that the editor has closed and the edit has been written
        // before the cells are read.
        QApplication::processEvents();
        EXPECT_EQ(layout->TextMatrix(1, 2), "CableID");
        EXPECT_EQ(window.model().Columns.At(0, 2).Heading, "CableID");
        window.tbar_main_ButtonClick("TB_SAVE");
        EXPECT_EQ(window.model().RptTemplateName, "pasted._rw");
    });
    responder.verifyAllShown();

    show(3, nullptr, [&](fm_ReportGen& window) {
        ClickItem(Child<QListWidget>(window, "lst_reports"), "pasted._rw");
        EXPECT_EQ(window.model().RptTemplateName, "pasted._rw");
        EXPECT_EQ(window.model().Columns.At(0, 2).Heading, "CableID");
        EXPECT_EQ(window.model().Columns.ColumnsPerBand(), 8) << "every row read";
    });
}

// A connections report of the cable ID and the direction over four connections.
class ReportExportWindowTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).CreateDatabase(database);
        db->Execute(
            "CREATE TABLE TSER (CID TEXT(50), REENA TEXT(50), RECT TEXT(50), DR LONG, OECT TEXT(50), "
            "OEENA TEXT(50))");
        // The IDs hold a double quote (C"0 to C"3) to test the quoting on export, and the
        // directions 0 to 3 occur once each. The remaining columns stay null. Bound parameters
        // spare the quote any escaping in the SQL.
        for (int direction = 0; direction < 4; ++direction)
            db->Execute("INSERT INTO TSER (CID, DR) VALUES (?, ?)", {QString("C\"%1").arg(direction), direction});
        db->Close();
        ReportModel connections;
        connections.Reset(gRptDefFile);
        // SetText takes a band counted from 0 and a column counted from 1. Only columns 1 and 2
        // are filled; those left empty must not show up as values in an export.
        connections.Columns.SetText(0, 1, ReportColumnPart::Heading, "Cable ID");
        connections.Columns.SetText(0, 1, ReportColumnPart::Field, "[CID]");
        connections.Columns.SetText(0, 2, ReportColumnPart::Heading, "Direction");
        connections.Columns.SetText(0, 2, ReportColumnPart::Field, "[DR]");
        ASSERT_TRUE(ReportWrite(connections, 5, dataDir() + "/connections._rs"));
    }
    // Chooses the template before opening the preview tab, since opening that tab is what builds
    // the report. The steps in `use` can therefore count on records and pages.
    void showConnections(const std::function<void(fm_ReportGen&)>& use)
    {
        show(
            5, nullptr,
            [&](fm_ReportGen& window) {
                ClickItem(Child<QListWidget>(window, "lst_reports"), "connections._rs");
                OpenTab(window, 2);
                use(window);
            },
            {}, database);
    }
    // Initialised while the fixture is constructed, before SetUp runs, so appDir() has to give its
    // result by then.
    QString database = appDir() + "/connections.db";
};

TEST_F(ReportExportWindowTest, ThePreviewTabBuildsTheReportAndExportWritesTheChosenFormat)
{
    ScriptedResponder responder;
    // The second argument is the file type chosen in the dialog, and it decides the extension
    // written: "arrows.rtf" with type 5 ends up as arrows.txt, and "digits" with type 7 as
    // digits.csv.
    responder.expectFile(appDir() + "/arrows.rtf", 5).expectFile(appDir() + "/digits", 7);
    showConnections([&](fm_ReportGen& window) {
        auto* exportButton = Child<ReportToolButton>(window, "Prt_CustTBarPic(0)");
        ASSERT_TRUE(exportButton->isVisible());
        ASSERT_NE(window.records(), nullptr);
        EXPECT_EQ(window.records()->RowCount(), 4);
        // The first click uses up the arrows answer, and the double-click below uses up the digits
        // one. A double-click that exported twice would ask for a third file, which is not
        // scripted.
        QTest::mouseClick(exportButton, Qt::LeftButton);
        // A double-click (press, release, double-click, release) exports once.
        const QPoint inside = exportButton->rect().center();
        QTest::mouseClick(exportButton, Qt::LeftButton, {}, inside);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(inside),
                                exportButton->mapToGlobal(QPointF(inside)), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(exportButton, &doubleClick);
        QTest::mouseRelease(exportButton, Qt::LeftButton, {}, inside);
        OpenTab(window, 0);
        EXPECT_FALSE(exportButton->isVisible());
    });
    responder.verifyAllShown();

    QFile text(appDir() + "/arrows.txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString printed = QString::fromUtf8(text.readAll());
    // In the text export a direction is drawn as an arrow or a question mark. One record exists
    // for each direction, so all four must occur; which belongs to which number is not checked
    // here.
    for (const char* arrow : {"<->", "<--", "-->", "?"})
        EXPECT_TRUE(printed.contains(arrow)) << arrow;
    QFile values(appDir() + "/digits.csv");
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    // The CSV holds the raw direction number and no heading line. Every value is quoted and a
    // quote inside one is doubled, so C"0 becomes "C""0".
    EXPECT_EQ(values.readAll(), "\"C\"\"0\",\"0\"\r\n\"C\"\"1\",\"1\"\r\n\"C\"\"2\",\"2\"\r\n\"C\"\"3\",\"3\"\r\n");
}

// A new report lays out the kind's own columns, so that its preview and export show the records.
TEST_F(ReportExportWindowTest, ANewReportShowsTheKindsColumns)
{
    ScriptedResponder responder;
    responder.expectFile(appDir() + "/blank", 7);
    show(
        5, nullptr,
        [&](fm_ReportGen& window) {
            EXPECT_EQ(Child<QListWidget>(window, "lst_reports")->currentItem()->text(), "New/Blank Report");
            OpenTab(window, 1);
            QTest::mouseClick(Child<QPushButton>(window, "cmd_Setup(2)"), Qt::LeftButton);
            auto* grid = Child<FlexGrid>(window, "VSFG_Layout");
            QStringList headings;
            // Starts at 1 because column 0 holds the row labels. The kind fills six of the eight
            // columns of a new report, so the last two headings are empty.
            for (int col = 1; col < grid->Cols(); ++col)
                headings << grid->TextMatrix(1, col);
            EXPECT_EQ(headings, QStringList({"Cable ID", "Ref Equipment", "Ref Termination", "Direction",
                                             "Other End Termination", "Other End Equipment", "", ""}));
            // The field row shows the column's caption, while the model keeps the bracketed name,
            // here [DR].
            EXPECT_EQ(grid->TextMatrix(2, 4), "Direction");
            // Laying out the kind's columns is not an edit by the user, so the new report can be
            // closed without a question.
            EXPECT_FALSE(window.model().RptChanged);
            OpenTab(window, 2);
            QTest::mouseClick(Child<ReportToolButton>(window, "Prt_CustTBarPic(0)"), Qt::LeftButton);
        },
        {}, database);
    responder.verifyAllShown();
    QFile values(appDir() + "/blank.csv");
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    // Six values for the six filled columns; the two empty columns of the layout add none. Only
    // the ID and the direction were stored, so the null columns come out as empty quoted values.
    EXPECT_TRUE(values.readAll().startsWith("\"C\"\"0\",\"\",\"\",\"0\",\"\",\"\"\r\n"));
}

// The preview pages through a report of several pages and prints it on the printer chosen (here
// a PDF file); a cancelled printer dialog prints nothing and a printer that cannot take the
// report is told in the log.
TEST_F(ReportExportWindowTest, ThePreviewPagesThroughTheReportAndPrintsIt)
{
    {
        // The inner block lets go of the connection before the window opens the same database.
        // With the four records of the fixture, the table then holds 154.
        const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(database);
        for (int i = 0; i < 150; ++i)
            db->Execute("INSERT INTO TSER (CID, DR) VALUES (?, 0)", {QString("P-%1").arg(i)});
    }
    const QString printed = appDir() + "/printed.pdf";
    ScriptedResponder responder;
    // The answers are taken in this order by the three clicks on the print button: cancelled,
    // printed to a file, and sent to a folder that does not exist.
    responder.expectPrinter(std::nullopt)
        .expectPrinter(PrinterChoice{{}, printed})
        .expectPrinter(PrinterChoice{{}, appDir() + "/no/such/folder/printed.pdf"});
    int pages = 0;
    showConnections([&](fm_ReportGen& window) {
        auto* preview = Child<ReportPreview>(window, "VSPrt_Report");
        auto* page = Child<QLabel>(window, "Lbl_PreviewPage");
        pages = preview->pageCount();
        // Three pages at least, so that the second page is not the last and the page before the
        // last is not the first. With fewer, some of the moves below would prove nothing.
        ASSERT_GE(pages, 3);
        EXPECT_EQ(page->text(), QString("Page 1 of %1").arg(pages));
        // With three pages the expected pages run 2, 3, 3, 2, 1, 1. The third and the sixth click
        // try to go past the last and the first page and must stay there.
        const MoveCase moves[] = {{"cmd_PreviewNext", 2},     {"cmd_PreviewLast", pages},
                                  {"cmd_PreviewNext", pages}, {"cmd_PreviewPrevious", pages - 1},
                                  {"cmd_PreviewFirst", 1},    {"cmd_PreviewPrevious", 1}};
        for (const auto& move : moves) {
            QTest::mouseClick(Child<QAbstractButton>(window, move.button), Qt::LeftButton);
            EXPECT_EQ(preview->currentPage(), move.page) << move.button;
            EXPECT_EQ(page->text(), QString("Page %1 of %2").arg(move.page).arg(pages)) << move.button;
        }
        const qreal zoom = preview->zoomFactor();
        QTest::mouseClick(Child<QAbstractButton>(window, "cmd_PreviewZoomIn"), Qt::LeftButton);
        EXPECT_GT(preview->zoomFactor(), zoom);
        QTest::mouseClick(Child<QAbstractButton>(window, "cmd_PreviewZoomOut"), Qt::LeftButton);
        EXPECT_DOUBLE_EQ(preview->zoomFactor(), zoom);

        auto* print = Child<QAbstractButton>(window, "cmd_PreviewPrint");
        QTest::mouseClick(print, Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(printed)) << "cancelled";
        QTest::mouseClick(print, Qt::LeftButton);
        // Cleared after the successful print, so the error found below can only come from the
        // third click.
        gErrRec = {};
        QTest::mouseClick(print, Qt::LeftButton);
        EXPECT_EQ(gErrRec.Source, "ReportGen Internal Error");
        EXPECT_TRUE(gErrRec.Description.contains("no/such/folder")) << gErrRec.Description.toStdString();
        EXPECT_EQ(preview->pageCount(), pages) << "the preview still shows the report";
    });
    responder.verifyAllShown();
    QFile pdf(printed);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // A PDF's page tree gives its number of pages as /Count. Latin-1 maps each byte to one
    // character, so the binary parts of the file do not disturb the search.
    const QRegularExpressionMatch count = QRegularExpression("/Count\\s+(\\d+)").match(QString::fromLatin1(bytes));
    ASSERT_TRUE(count.hasMatch());
    EXPECT_EQ(count.captured(1).toInt(), pages) << "every page printed";
}

// Records deleted and regrouped through another connection after the preview counted its pages
// print once each, as they are now, on as many pages as the preview then counts again.
TEST_F(ReportExportWindowTest, RecordsChangedElsewhereSinceThePreviewPrintOnceEachAsTheyAreNow)
{
    {
        const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(database);
        // Puts the 600 inserts into one transaction, where otherwise each would be committed by
        // itself.
        db->BeginTrans();
        // The numbers are padded to three digits so that comparing IDs as text follows their
        // numeric order, which the delete below relies on. The direction is i % 4, which spreads
        // the records over four groups.
        for (int i = 0; i < 600; ++i)
            db->Execute("INSERT INTO TSER (CID, DR) VALUES (?, ?)", {QString("P-%1").arg(i, 3, 10, QChar('0')), i % 4});
        db->CommitTrans();
    }
    const QString printed = appDir() + "/changed.pdf";
    ScriptedResponder responder;
    responder.expectPrinter(PrinterChoice{{}, printed});
    int pages = 0;
    showConnections([&](fm_ReportGen& window) {
        auto* preview = Child<ReportPreview>(window, "VSPrt_Report");
        const int counted = preview->pageCount();
        // Puts the preview on its last page, a page that may no longer exist once the records have
        // shrunk. The label checked below has to give the new total all the same.
        QTest::mouseClick(Child<QAbstractButton>(window, "cmd_PreviewLast"), Qt::LeftButton);
        {
            const dao::DatabasePtr other = dao::DBEngine().Workspaces(0).OpenDatabase(database);
            // Removes P-500 to P-599, 100 records. The fixture's own IDs begin with C and sort
            // before these, so they stay.
            other->Execute("DELETE FROM TSER WHERE CID >= 'P-500'");
            // P-001 was stored with direction 1 (1 % 4), so it has to move to the last group.
            other->Execute("UPDATE TSER SET DR = 3 WHERE CID = 'P-001'");
        }
        QTest::mouseClick(Child<QAbstractButton>(window, "cmd_PreviewPrint"), Qt::LeftButton);
        // Read after the click because printing makes the preview count its pages again; before
        // it, the old total would come back.
        pages = preview->pageCount();
        EXPECT_LT(pages, counted);
        EXPECT_TRUE(Child<QLabel>(window, "Lbl_PreviewPage")->text().endsWith(QString(" of %1").arg(pages)));
    });
    responder.verifyAllShown();
    const QString text = PdfText(printed);
    for (int i = 0; i < 600; ++i) {
        const QString id = QString("P-%1").arg(i, 3, 10, QChar('0'));
        EXPECT_EQ(text.count(id), i < 500 ? 1 : 0) << id.toStdString();
    }
    // 498 % 4 is 2 and the higher IDs of that group are deleted, so P-498 ends it. In its old
    // group, P-001 would have been printed before P-498.
    EXPECT_GT(text.indexOf("P-001"), text.indexOf("P-498")) << "in its new group, after the last of direction 2";
    // Both placeholders are %1, so a single arg() fills in the page and the total: the last page
    // must carry the new count.
    EXPECT_TRUE(text.contains(QString("Page %1 of %1").arg(pages)));
}

// A print into a PDF file that cannot be written whole (the disk fills up) is told and leaves the
// file that was there, with nothing beside it; printed whole, the report replaces it.
TEST_F(ReportExportWindowTest, APrintToAPdfFileReplacesTheFileOnlyOnceWhole)
{
    const QString printed = appDir() + "/old.pdf";
    {
        QFile old(printed);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old print");
    }
    // A file that cannot be opened reads as empty, which then fails the comparisons below. The
    // file is read anew on each call, so the same lambda serves before and after the second print.
    const auto contents = [&printed] {
        QFile file(printed);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ScriptedResponder responder;
    responder.expectPrinter(PrinterChoice{{}, printed}).expectPrinter(PrinterChoice{{}, printed});
    showConnections([&](fm_ReportGen& window) {
        auto* print = Child<QAbstractButton>(window, "cmd_PreviewPrint");
        gErrRec = {};
        {
            // Caps the size of written files at 2048 bytes for as long as this object lives. The
            // inner block ends the limit right after the click, so reading the file and the second
            // print are not affected.
            const FileSizeLimit fullDisk(2048);
            QTest::mouseClick(print, Qt::LeftButton);
        }
        EXPECT_EQ(gErrRec.Source, "ReportGen Internal Error");
        // EFBIG is the system's error for a file grown past its limit. The log must carry that
        // reason, so the cause has to survive from the failed write up to the message.
        const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
        EXPECT_TRUE(gErrRec.Description.contains(reason)) << gErrRec.Description.toStdString();
        EXPECT_FALSE(gErrRec.Description.contains("Unknown error")) << gErrRec.Description.toStdString();
        EXPECT_EQ(contents(), "the old print");
        // The pattern allows characters before and after the name, and hidden files are included,
        // so a partial file under a similar name would be found too.
        EXPECT_EQ(QDir(appDir()).entryList({"*old.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"old.pdf"})
            << "nothing left beside it";
        // The same target without the limit: now the new print takes the place of the old
        // contents.
        QTest::mouseClick(print, Qt::LeftButton);
    });
    responder.verifyAllShown();
    EXPECT_TRUE(contents().startsWith("%PDF"));
}

TEST_F(ReportExportWindowTest, CancellingTheSeparatorOrAnEmptySelectionIsSaid)
{
    ScriptedResponder responder;
    // File type 9 asks for the separator after the file name, so each file answer is followed by
    // an input answer; nullopt is a cancelled input.
    responder.expectFile(appDir() + "/cancelled.txt", 9)
        .expectInput("Delimiter Character", std::nullopt)
        .expectFile(appDir() + "/semicolons.txt", 9)
        .expectInput("Delimiter Character", ";");
    showConnections([&](fm_ReportGen& window) {
        // ReportShow is called directly because its result is part of the check: false when the
        // user cancels the separator, true once the file is written.
        EXPECT_FALSE(window.ReportShow(1));
        EXPECT_TRUE(window.ReportShow(1));
    });
    responder.verifyAllShown();
    EXPECT_FALSE(QFile::exists(appDir() + "/cancelled.txt"));
    QFile values(appDir() + "/semicolons.txt");
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    // With a separator of the user's choice the values are written bare, so the quote in the ID is
    // neither doubled nor enclosed as it is in the CSV.
    EXPECT_TRUE(values.readAll().startsWith("C\"0;0\r\n"));

    {
        const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(database);
        db->Execute("DELETE FROM TSER");
    }
    responder.expectFile(appDir() + "/none.csv", 7).expectMessage("no records");
    // A report without records tells the user so and still returns true; only a cancelled dialog
    // gives false.
    showConnections([&](fm_ReportGen& window) { EXPECT_TRUE(window.ReportShow(1)); });
    responder.verifyAllShown();
    // QFileInfo gives 0 for an empty file and also for one that does not exist, so this checks
    // only that nothing was written into it.
    EXPECT_EQ(QFileInfo(appDir() + "/none.csv").size(), 0);
}

TEST_F(ReportWindowTest, ChoosingAColumnInAFieldCellSetsItsNameAndProposesItsCaptionAsHeading)
{
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    show(5, nullptr, [&](fm_ReportGen& window) {
        OpenTab(window, 1);
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Setup(2)"), Qt::LeftButton);
        auto* grid = Child<FlexGrid>(window, "VSFG_Layout");
        ASSERT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->TextMatrix(1, 0), "Header 1");
        EXPECT_EQ(grid->TextMatrix(2, 0), "Data 1");
        // Row 2 holds the field cells, which carry their own background colour to set them off
        // from the headings.
        EXPECT_EQ(grid->Cell(FlexCellSetting::BackColor, 2, 3).value<QColor>(), QColor(255, 255, 220));
        grid->Select(2, 3);
        grid->EditCell();
        // The editor offers captions, not field names, so the choice made below has to be turned
        // back into a name through its position.
        EXPECT_EQ(grid->ComboList(), window.kindSettings().RptFldCaptions);
        auto* combo = grid->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        // Setting the index from code does not emit activated, which Qt keeps for choices made by
        // the user, so the signal is emitted by hand. Index 3 is the kind's fourth column,
        // Direction, whose field is [DR].
        combo->setCurrentIndex(3);
        emit combo->activated(3);
        QApplication::processEvents();
        EXPECT_EQ(window.model().Columns.At(0, 3).Field, "[DR]");
        EXPECT_EQ(window.model().Columns.At(0, 3).Heading, "Direction");
        EXPECT_TRUE(window.model().RptChanged);

        grid->Select(2, 3);
        // Inserts a column before the current one. Eight columns become nine, Direction moves from
        // 3 to 4, and an empty column takes its old place.
        QTest::mouseClick(Child<QPushButton>(window, "cmd_det_opt(0)"), Qt::LeftButton);
        EXPECT_EQ(window.model().Columns.ColumnsPerBand(), 9);
        EXPECT_EQ(window.model().Columns.At(0, 4).Field, "[DR]");
        EXPECT_EQ(grid->TextMatrix(1, 4), "Direction");
        EXPECT_EQ(grid->TextMatrix(1, 3), "");
    });
}

// The toolbar's help button shows the question mark of the program's other help buttons.
// The designer grid shows the report's columns as the model holds them and follows each change
// of the list: a template's bands, a band inserted before the current one, and removed again.
TEST_F(ReportWindowTest, TheDesignerGridShowsTheColumnsAndFollowsEachChangeOfThem)
{
    ReportModel bands;
    bands.Reset(gRptDefFile);
    // Two bands of three columns. The choices are set before PickField, which takes a position in
    // them: 0 gives Cable ID and 1 gives Direction, each with its field name.
    bands.Columns.Resize(2, 3);
    bands.Columns.SetFieldChoices({"Cable ID", "Direction"}, {"[CID]", "[DR]"});
    bands.Columns.PickField(0, 1, 0);
    bands.Columns.PickField(1, 1, 1);
    bands.Columns.SetText(1, 1, ReportColumnPart::Format, "1^Courier New^12^1^0^0^0^6");
    ASSERT_TRUE(ReportWrite(bands, 5, dataDir() + "/bands._rs"));
    ScriptedResponder responder;
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    show(5, nullptr, [&](fm_ReportGen& window) {
        ClickItem(Child<QListWidget>(window, "lst_reports"), "bands._rs");
        OpenTab(window, 1);
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Setup(2)"), Qt::LeftButton);
        auto* grid = Child<FlexGrid>(window, "VSFG_Layout");
        // One label row and two rows per band make 5, and one label column and three columns make
        // 4. All heading rows come first and all field rows after them, so with B bands, band b
        // (from 0) has its heading in row 1 + b and its fields in row 1 + B + b. The second band
        // of two thus stands in rows 2 and 4.
        ASSERT_EQ(std::pair(grid->Rows(), grid->Cols()), std::pair(5, 4));
        EXPECT_EQ(grid->TextMatrix(2, 0), "Header 2");
        EXPECT_EQ(grid->TextMatrix(3, 0), "Data 1");
        EXPECT_EQ(grid->TextMatrix(1, 1), "Cable ID");
        EXPECT_EQ(grid->TextMatrix(2, 1), "Direction");
        EXPECT_EQ(grid->TextMatrix(4, 1), "Direction");
        EXPECT_EQ(grid->Cell(FlexCellSetting::FontName, 4, 1).toString(), "Courier New");

        // Insert Row on the second band's field row: an empty band before it, whose field row
        // becomes current.
        grid->Select(4, 1);
        QTest::mouseClick(Child<QPushButton>(window, "cmd_det_opt(2)"), Qt::LeftButton);
        // With three bands, the new one is the second, in rows 2 and 5, and the old second band
        // moves to rows 3 and 6. The row checks below follow from this.
        EXPECT_EQ(window.model().Columns.Bands(), 3);
        ASSERT_EQ(grid->Rows(), 7);
        EXPECT_EQ(grid->TextMatrix(2, 1), "");
        EXPECT_EQ(grid->TextMatrix(3, 1), "Direction");
        EXPECT_EQ(grid->TextMatrix(5, 1), "");
        EXPECT_EQ(grid->TextMatrix(6, 1), "Direction");
        EXPECT_EQ(grid->Row(), 5);

        // Delete Row there: the empty band goes, the current cell on the field row above.
        QTest::mouseClick(Child<QPushButton>(window, "cmd_det_opt(3)"), Qt::LeftButton);
        EXPECT_EQ(window.model().Columns.Bands(), 2);
        ASSERT_EQ(grid->Rows(), 5);
        EXPECT_EQ(grid->TextMatrix(2, 1), "Direction");
        EXPECT_EQ(grid->TextMatrix(4, 1), "Direction");
        // Back at two bands the rows run from 0 to 4, so row 5, current before the delete, no
        // longer exists. Row 4 is the last field row.
        EXPECT_EQ(grid->Row(), 4);
        // The bands are back as they were loaded, yet the report still counts as changed, which is
        // why a save question is scripted.
        EXPECT_TRUE(window.model().RptChanged);
    });
    responder.verifyAllShown();
}

TEST_F(ReportWindowTest, TheHelpButtonShowsAQuestionMark)
{
    show(5, nullptr, [](fm_ReportGen& window) {
        const auto* help = window.findChild<QAction*>("TB_HELP");
        ASSERT_NE(help, nullptr);
        // QIcon has no comparison of its own, so both icons are drawn at the same size and
        // compared as images.
        const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
        EXPECT_EQ(picture(help->icon()), picture(window.style()->standardIcon(QStyle::SP_MessageBoxQuestion)));
    });
}

// The options of a header text: its font and the page and date markers at the caret; and a header
// image's file.
TEST_F(ReportWindowTest, TheFieldOptionsSetFontMarkersAndImage)
{
    StubLabelView view(false, false);
    QFont chosen("DejaVu Serif");
    chosen.setPointSizeF(14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    const QString image = appDir() + "/logo.bmp";
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(image));
    ScriptedResponder responder;
    // Each dialog is scripted twice, first cancelled and then answered, so that a cancel can be
    // seen to leave the model alone before the same button changes it.
    responder.expectFont(std::nullopt).expectFont(chosen).expectFile(std::nullopt).expectFile(image);
    responder.expectMessage("Do you wish to Save it?", vb::vbNo);
    show(0, &view, [&](fm_ReportGen& window) {
        OpenTab(window, 1);
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Setup(0)"), Qt::LeftButton);
        auto* fields = Child<QListWidget>(window, "Lst_Fields");
        ClickItem(fields, "Top Text");
        int section = 0;
        int index = 0;
        ASSERT_TRUE(window.model().FindReportTag("H07", section, index));
        // A reference into the model, so the checks after each click see the edited field without
        // another lookup. It holds only as long as no step adds or removes fields in the section.
        // `before` is a copy and keeps the old font.
        const ReportField& field = window.model().Report.Sections[size_t(section)].Fields[size_t(index)];
        const ReportFont before = field.Font;

        QTest::mouseClick(Child<QPushButton>(window, "cmd_Option(0)"), Qt::LeftButton);
        EXPECT_EQ(field.Font.Name, before.Name) << "a cancelled font changes nothing";
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Option(0)"), Qt::LeftButton);
        EXPECT_EQ(field.Font.Name, "DejaVu Serif");
        EXPECT_EQ(field.Font.Size, 14);
        EXPECT_TRUE(field.Font.Bold && field.Font.Underline && !field.Font.Italic && !field.Font.Strikethru);
        // The editor takes on the field's font too, so the user types in what will be printed.
        EXPECT_EQ(Child<QPlainTextEdit>(window, "txt_field_user_data")->font().family(), "DejaVu Serif");

        auto* text = Child<QPlainTextEdit>(window, "txt_field_user_data");
        text->moveCursor(QTextCursor::Start);
        text->moveCursor(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);  // "Top" chosen
        // A marker goes in at the caret and replaces any selection, so "Top Text" becomes
        // "(--SYSTEM PAGES--) Text". Button 4 then adds the date marker at the end. The model must
        // follow at once, as it does for typed text.
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Option(3)"), Qt::LeftButton);
        text->moveCursor(QTextCursor::End);
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Option(4)"), Qt::LeftButton);
        EXPECT_EQ(text->toPlainText(), "(--SYSTEM PAGES--) Text(--SYSTEM DATE--)");
        EXPECT_EQ(window.model().UsrTextStringGet(section, index), "(--SYSTEM PAGES--) Text(--SYSTEM DATE--)");

        ClickItem(fields, "Left Image");
        // Uses the same two variables for another field. `field` was bound earlier and still
        // refers to the header text.
        ASSERT_TRUE(window.model().FindReportTag("H01", section, index));
        const ReportField& graphic = window.model().Report.Sections[size_t(section)].Fields[size_t(index)];
        const QString designed = graphic.Picture;
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Option(2)"), Qt::LeftButton);
        EXPECT_EQ(graphic.Picture, designed) << "a cancelled open changes nothing";
        QTest::mouseClick(Child<QPushButton>(window, "cmd_Option(2)"), Qt::LeftButton);
        EXPECT_EQ(graphic.Picture, image);
        EXPECT_TRUE(graphic.Visible);
        EXPECT_TRUE(Child<QCheckBox>(window, "chk_Fld_Visible")->isChecked());
        EXPECT_TRUE(window.model().RptChanged);
    });
    responder.verifyAllShown();
}

// A block parts list and a short connections report printed from the preview (to a PDF file) and
// exported as PDF: both pages show every line of a full company block and the notes, each line
// inked on its own below the title, and the first page carries the column headings and the page
// number.  Print and export draw the same page.
class ReportPrintedPdfTest : public ReportWindowTest {
protected:
    // The paths of the two PDFs made in a single run of the window, so both come from the same
    // preview.
    struct Printed {
        QString print;
        QString exported;
    };

    // Prints the report of `kind` made from `templateName` from the preview and exports it.
    Printed printAndExport(qint16 kind, const QString& templateName, const QString& selectSql, const CallerTexts& texts)
    {
        const Printed files{appDir() + "/" + templateName + "-printed.pdf",
                            appDir() + "/" + templateName + "-exported.pdf"};
        ScriptedResponder responder;
        // The print is clicked first and the export second, in the order scripted here. File type
        // 4 is the PDF export.
        responder.expectPrinter(PrinterChoice{{}, files.print}).expectFile(files.exported, 4);
        show(
            kind, nullptr,
            [&](fm_ReportGen& window) {
                ClickItem(Child<QListWidget>(window, "lst_reports"), templateName);
                OpenTab(window, 2);
                QTest::mouseClick(Child<QAbstractButton>(window, "cmd_PreviewPrint"), Qt::LeftButton);
                QTest::mouseClick(Child<ReportToolButton>(window, "Prt_CustTBarPic(0)"), Qt::LeftButton);
            },
            selectSql, database, texts);
        responder.verifyAllShown();
        return files;
    }

    // Writes a template of two columns over the kind's source.
    void writeTemplate(qint16 kind, const QString& name, const QStringList& headings, const QStringList& fields)
    {
        ReportModel model;
        model.Reset(gRptDefFile);
        // `fields` needs at least as many entries as `headings`, since the loop counts the
        // headings only. Columns start at 1 in the model, hence column + 1.
        for (int column = 0; column < headings.size(); ++column) {
            model.Columns.SetText(0, column + 1, ReportColumnPart::Heading, headings[column]);
            model.Columns.SetText(0, column + 1, ReportColumnPart::Field, fields[column]);
        }
        ASSERT_TRUE(ReportWrite(model, kind, dataDir() + "/" + name));
    }

    // The first word `text` on page 1 of the words read.
    static PdfWord word(const std::vector<PdfWord>& words, const QString& text)
    {
        for (const PdfWord& word : words)
            if (word.page == 1 && word.text == text)
                return word;
        // A function that returns a value cannot use ASSERT, so the failure is recorded here and
        // an empty word is returned.
        ADD_FAILURE() << text.toStdString() << " is not on the first page";
        return {};
    }

    // Each word is on page 1, inked where the text tool reads it, and below the one before it.
    static void expectInkedInOrder(const QString& pdf, const QStringList& texts)
    {
        // The page image and the word boxes have to be scaled with the same resolution, or the ink
        // would be looked for in the wrong place.
        constexpr int kDpi = 150;
        const QImage page = PdfPagePicture(pdf, 1, kDpi);
        ASSERT_FALSE(page.isNull());
        const std::vector<PdfWord> words = PdfWords(pdf);
        QRectF above;
        for (const QString& text : texts) {
            const QRectF box = word(words, text).box;
            EXPECT_FALSE(InkIn(page, TwipsBoxToPixels(box, kDpi)).empty()) << text.toStdString() << " is inked";
            // The first text has no line above it, so it is checked for ink only.
            if (!above.isNull()) {
                // The tolerance of 20 twips is one point, enough for boxes of neighbouring lines
                // that touch or overlap slightly. Two words on the same line would fail, so the
                // lists passed in hold one word per line.
                EXPECT_GE(box.top(), above.bottom() - 20) << text.toStdString() << " stands below the line above";
            }
            above = box;
        }
    }

    // Set before SetUp runs and only a path at that point: each test creates the database itself,
    // with the table its kind reads.
    QString database = appDir() + "/records.db";
};

TEST_F(ReportPrintedPdfTest, APartsListShowsItsWholeCompanyBlockAndNotesUnderItsTitle)
{
    {
        const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).CreateDatabase(database);
        // The value 7 in EOPC is what the select text handed to the window asks for, so all three
        // blocks are listed.
        db->Execute("CREATE TABLE BDE (EN TEXT(50), EUN TEXT(50), EUDN TEXT(50), EOPC LONG)");
        for (const char* block : {"Amplifier", "Mixer", "Splitter"})
            db->Execute("INSERT INTO BDE (EN, EUN, EOPC) VALUES (?, 'remark', 7)", {QString(block)});
    }
    writeTemplate(4, "parts._rb", {"Block", "Remark"}, {"[EN]", "[EUN]"});
    // The project texts as the block designer hands them over.
    const QStringList captions = {"Company: ",  "Address: ",  "Phone:   ",  "Fax:     ",  "Mobile:  ",  "",
                                  "Drawn by: ", "Date:     ", "Time:     ", "Revision: ", "email:    ", "web:      "};
    QStringList lines;
    QStringList values;
    for (int line = 0; line < captions.size(); ++line) {
        // Each value is one word without spaces, so that it is read back from the PDF as a single
        // word. The number is the line's position from 1; the sixth line is blank, so there is no
        // line6value and eleven values are looked for.
        const QString value = captions[line].isEmpty() ? QString() : QString("line%1value").arg(line + 1);
        lines << captions[line] + value;
        if (!value.isEmpty())
            values << value;
    }
    // Given by position: the title, the twelve company lines as the top text, the notes as the
    // middle text, and the page header.
    CallerTexts texts{"Drawing", lines.join("\r\n"), "Notes:    \r\nfirstnote\r\nsecondnote", "Parts List"};
    const Printed printed = printAndExport(4, "parts._rb", "select * from BDE where [EOPC] = 7", texts);

    for (const QString& pdf : {printed.print, printed.exported}) {
        SCOPED_TRACE(pdf.toStdString());
        expectInkedInOrder(pdf, QStringList{"Title"} + values
                                    + QStringList{"Notes:", "firstnote", "secondnote", "Block", "Amplifier"});
        const std::vector<PdfWord> words = PdfWords(pdf);
        // Equal tops show that the two headings stand on the same row.
        EXPECT_EQ(word(words, "Block").box.top(), word(words, "Remark").box.top());
        EXPECT_EQ(word(words, "of").page, 1) << "the page number";
    }
    // One renderer: the printed page and the exported one place their words alike (the time
    // printed may differ by a second).
    const std::vector<PdfWord> print = PdfWords(printed.print);
    const std::vector<PdfWord> exported = PdfWords(printed.exported);
    // Has to stop the test when it fails, because the loop below uses one index for both lists.
    ASSERT_EQ(print.size(), exported.size());
    const QRegularExpression time("^\\d\\d:\\d\\d:\\d\\d$");
    for (size_t i = 0; i < print.size(); ++i) {
        // Only the text of a clock time is left out of the comparison; its position is still
        // compared, within one point like the others.
        if (!time.match(print[i].text).hasMatch()) {
            EXPECT_EQ(print[i].text, exported[i].text);
        }
        EXPECT_NEAR(print[i].box.top(), exported[i].box.top(), 20) << print[i].text.toStdString();
        EXPECT_NEAR(print[i].box.left(), exported[i].box.left(), 20) << print[i].text.toStdString();
    }
}

TEST_F(ReportPrintedPdfTest, AThreeRecordReportShowsItsHeadingsAndPageNumberOnItsOnlyPage)
{
    {
        const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).CreateDatabase(database);
        db->Execute(
            "CREATE TABLE TSER (CID TEXT(50), REENA TEXT(50), RECT TEXT(50), DR LONG, OECT TEXT(50), "
            "OEENA TEXT(50))");
        // The spaces in the ID make the PDF text split into words, so each number can be looked
        // for by itself.
        for (const char* cable : {"Cable ID - 000001", "Cable ID - 000002", "Cable ID - 000003"})
            db->Execute("INSERT INTO TSER (CID, DR) VALUES (?, 1)", {QString(cable)});
    }
    // No record has a value in [OEENA], which leaves the second column empty beside the long IDs.
    writeTemplate(5, "three._rs", {"Cableheading", "Endheading"}, {"[CID]", "[OEENA]"});
    const Printed printed = printAndExport(5, "three._rs", {}, {"Three", "Toptext", "Middletext", "Connections"});
    for (const QString& pdf : {printed.print, printed.exported}) {
        SCOPED_TRACE(pdf.toStdString());
        // "of" comes from the page number, so finding it last places the page number below the
        // third record.
        expectInkedInOrder(pdf, {"Title", "Connections", "Cableheading", "000001", "000002", "000003", "of"});
        const std::vector<PdfWord> words = PdfWords(pdf);
        // A cable ID wider than its column runs on over the empty column beside it: its last
        // digit is inked.
        constexpr int kDpi = 150;
        const QImage page = PdfPagePicture(pdf, 1, kDpi);
        for (const char* number : {"000001", "000002", "000003"}) {
            const QRectF box = word(words, number).box;
            // The number has six digits, so the last sixth of its box is about one digit wide.
            // Checking just that part catches an ID cut off at the edge of its column.
            const QRectF lastDigit(box.right() - box.width() / 6, box.top(), box.width() / 6, box.height());
            EXPECT_FALSE(InkIn(page, TwipsBoxToPixels(lastDigit, kDpi)).empty()) << number;
        }
        EXPECT_EQ(word(words, "Cableheading").box.top(), word(words, "Endheading").box.top());
        // No word lies beyond page 1, so the report did not spill onto a second page.
        EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](const PdfWord& w) { return w.page > 1; }));
    }
}
