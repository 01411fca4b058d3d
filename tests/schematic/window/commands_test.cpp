#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "core/ChildCommands.h"
#include "SchemWindowFixture.h"
#include "faultfind/fm_qzfsigfilt.h"
#include "labels/base/FM_AddLab.h"
#include "labels/base/FM_DelLab.h"
#include "labels/grid/F_CLGrid.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "recwin/FM_LabFBrowse.h"
#include "schematic/window/SchemCommands.h"
#include "schematic/window/ff_ecprops.h"
#include "schematic/window/fm_CableSel.h"
#include "schematic/window/fm_schprt.h"
#include "session/M_SlotWindows.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

struct SchemCommandsCase {
    qint32 cable;
    const char* field;
    int mode;  // 0 marked deleted, 1 deleted for good
};

// The centre C fed by S, feeding D; F beyond D; a cable with a free end A into C; and Z with a
// cable whose end A is free, outside the drawing.
class SchemCommands : public SchemWindowTest {
protected:
    void SetUp() override
    {
        SchemWindowTest::SetUp();
        fillSlotAfterStart();
        c = addEquipment("C");
        s = addEquipment("S");
        d = addEquipment("D");
        f = addEquipment("F");
        z = addEquipment("Z");
        sc = addCable({.endA = s, .endB = c, .id = "SC"});
        cd = addCable({.endA = c, .endB = d, .id = "CD"});
        df = addCable({.endA = d, .endB = f, .id = "DF"});
        freeIn = addCable({.endA = 0, .endB = c, .id = "FREEIN"});
        freeZ = addCable({.endA = 0, .endB = z, .id = "FREEZ"});
        rebuild();
    }
    // "endA endB flow version" of a cable.
    QString ends(qint32 cable)
    {
        return scalar(*db_,
                      "SELECT LZZAPPI || ' ' || LZZBPPI || ' ' || LZZPDIR || ' ' || IFNULL(G_TZZV, 0) FROM A "
                      "WHERE G_TZZPC = "
                          + QString::number(cable))
            .toString();
    }
    qint32 adjacencyRows(qint32 cable, qint32 equipment)
    {
        return scalar(*db_, QString("SELECT COUNT(*) FROM TEAL_ WHERE CPC = %1 AND (REPC = %2 OR OEPC = %2)")
                                .arg(cable)
                                .arg(equipment))
            .toInt();
    }
    // Opens the window and its cable finder from the Find menu; the finder, or null.
    ff_ecprops* openCableFinder()
    {
        openWindow();
        AnswerPopup(1);
        TriggerCommand(*window, Command::Find);
        return qobject_cast<ff_ecprops*>(window->My_PropsViewer.data());
    }
    // Opens the options button's menu on the picked cell and chooses item `item`.
    void chooseFromMenu(int item, std::function<void(QMenu*)> inspect = {})
    {
        AnswerPopup(item, std::move(inspect));
        QTest::mouseClick(window->cmd_opt, Qt::LeftButton);
        QApplication::processEvents();
    }
    qint32 firstDrawingKey() { return window->dat_schematic->Recordset()->Fields("G_TZZPC").Value().toInt(); }
    // Opens the print dialog from the File menu's command and clicks "Create PDF", naming `file`;
    // `prepare` first does what else the test needs of the dialog.
    void createPdf(ScriptedResponder& responder, const QString& file, std::function<void(fm_schprt&)> prepare = {})
    {
        responder.expectFile(file);
        WhenPrintBoxDrawn([prepare](fm_schprt& dialog) {
            if (prepare)
                prepare(dialog);
            dialog.C1Tab_Schem->setCurrentIndex(1);
            QTest::mouseClick(dialog.cmd_action[1], Qt::LeftButton);
            dialog.reject();
        });
        TriggerCommand(*window, Command::PrintLabels);
    }

    qint32 c = 0, s = 0, d = 0, f = 0, z = 0;
    qint32 sc = 0, cd = 0, df = 0, freeIn = 0, freeZ = 0;
};

TEST_F(SchemCommands, SwappingADrawnCablesEndsFromItsMenuRewritesTheLabel)
{
    openWindow();
    window->view().setEditMode(-1);
    clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
    ASSERT_EQ(window->SelectionCode(), "F6");
    chooseFromMenu(6, [](QMenu* menu) { EXPECT_TRUE(PopupShownItems(menu).contains("S&wap Ends of Cable")); });
    EXPECT_EQ(ends(sc), QString("%1 %2 2 1").arg(c).arg(s));
    // The drawing was made again with the cable selected.
    EXPECT_EQ(drawing().ColKey(drawing().Col()), "E1E0_A4");
}

// A drawn cable deleted in the label grid, marked deleted or deleted for good, leaves the drawing
// when the schematic is next activated: none of its menu's edits can reach the deleted label.
TEST_F(SchemCommands, ACableDeletedInTheLabelGridLeavesTheDrawing)
{
    DBSlotInfo& slot = gDBSlots[kSlot];
    slot.PUZZAA = slot.PUZZAE = slot.PUZZAD = -1;
    ScriptedResponder prompts;
    prompts.allowAnyMessage(vb::vbYes);
    openWindow();
    QMdiSubWindow* schematicFrame = main->mdiArea()->activeSubWindow();
    DBShowWIn(kSlot, kKindLabelGrid);
    auto* labels = qobject_cast<F_CLGrid*>(gSlotForms[kSlot].LabelGrid.data());
    ASSERT_TRUE(labels);
    DBGrid& grid = *labels->TDbG_MLabs;
    QTRY_VERIFY_WITH_TIMEOUT(grid.gridModel()->rowCount() == 5, 10000);
    const SchemCommandsCase cases[] = {{cd, "DCI_E0_E4_CAB_", 0}, {sc, "DCI_E1_E0_CAB_", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_GT(rowOf(c.field, c.cable), 0);
        QApplication::setActiveWindow(main.get());
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(labels->parentWidget()));
        int row = 0;
        for (; row < grid.gridModel()->rowCount(); ++row) {
            grid.setCurrentIndex(grid.gridModel()->index(row, 1));
            if (labels->Dat_Labs->Recordset()->Fields("G_TZZPC").Value().toInt() == c.cable)
                break;
        }
        ASSERT_LT(row, grid.gridModel()->rowCount());
        WhenModal<FM_DelLab>([&c](FM_DelLab& dialog) {
            QTest::mouseClick(dialog.Opt_Delete[0], Qt::LeftButton, {}, QPoint(8, dialog.Opt_Delete[0]->height() / 2));
            QTest::mouseClick(dialog.Opt_DelOpt[size_t(c.mode)], Qt::LeftButton, {},
                              QPoint(8, dialog.Opt_DelOpt[size_t(c.mode)]->height() / 2));
            QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
        });
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(
            scalar(*db_, "SELECT COUNT(*) FROM A WHERE LZZDE = 0 AND G_TZZPC = " + QString::number(c.cable)).toInt(),
            0);

        main->mdiArea()->setActiveSubWindow(schematicFrame);
        QApplication::processEvents();
        EXPECT_EQ(rowOf(c.field, c.cable), -1);
        qint16 found = -1;
        EXPECT_TRUE(IsCableInSchem(kSlot, c.cable, found));
        EXPECT_EQ(found, 0);
    }
}

TEST_F(SchemCommands, EditingItemsAreDisabledOutsideEditMode)
{
    openWindow();
    clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
    chooseFromMenu(-1, [](QMenu* menu) {
        const QStringList items = PopupShownItems(menu);
        EXPECT_TRUE(items.contains("Cable &info/summary"));
        EXPECT_TRUE(items.contains("!S&wap Ends of Cable"));
    });
    // The Record menu's edit command needs the schematic edit right.
    gDBSlots[kSlot].PUZZSE = 0;
    TriggerCommand(*window, Command::AllowEdit);
    EXPECT_EQ(window->view().editMode(), 0);
    gDBSlots[kSlot].PUZZSE = -1;
    TriggerCommand(*window, Command::AllowEdit);
    EXPECT_EQ(window->view().editMode(), -1);
}

TEST_F(SchemCommands, ZoomStaysWithinItsBoundsAndKeepsTheDrawing)
{
    openWindow();
    const qint32 drawn = firstDrawingKey();
    clickCell(rowOf("DCI_E0_EQU_", c), "E0_EQ");
    const int row = drawing().Row(), col = drawing().Col();
    gDBSlots[kSlot].DSFNTS = 32;
    window->tbar_main_ButtonClick("PLUS");
    EXPECT_EQ(gDBSlots[kSlot].DSFNTS, 32);
    for (const qint32 expected : {31, 30}) {
        window->tbar_main_ButtonClick("MINUS");
        EXPECT_EQ(gDBSlots[kSlot].DSFNTS, expected);
    }
    gDBSlots[kSlot].DSFNTS = 3;
    window->tbar_main_ButtonClick("MINUS");
    window->tbar_main_ButtonClick("MINUS");
    EXPECT_EQ(gDBSlots[kSlot].DSFNTS, 2);
    EXPECT_EQ(drawing().Row(), row);
    EXPECT_EQ(drawing().Col(), col);
    EXPECT_EQ(firstDrawingKey(), drawn);

    // Size limits of the rule itself.
    EXPECT_EQ(SchemZoomSize(4, false), 3);
    EXPECT_EQ(SchemZoomSize(31, true), 32);
}

TEST(SchemJump, CyclesWholeReferencesAndWraps)
{
    QChar letter;
    qint32 row = 0;
    const QString refs = "G:40,  G:4,  O:1";
    ASSERT_TRUE(SchemJumpNext(refs, 'G', 4, letter, row));
    EXPECT_EQ(QString(letter) + ":" + QString::number(row), "O:1");
    ASSERT_TRUE(SchemJumpNext(refs, 'O', 1, letter, row));
    EXPECT_EQ(QString(letter) + ":" + QString::number(row), "G:40");
    EXPECT_FALSE(SchemJumpNext(refs, 'G', 41, letter, row));
    EXPECT_FALSE(SchemJumpNext(refs, 'g', 4, letter, row));  // "g" and "G" are different columns
    EXPECT_FALSE(SchemJumpNext("", 'G', 4, letter, row));
}

TEST_F(SchemCommands, TypingInTheCableFinderFindsACableAndAPickedFreeEndRecentresOnTheOther)
{
    ScriptedResponder responder;
    ff_ecprops* finder = openCableFinder();
    ASSERT_TRUE(finder && finder->isVisible());
    EXPECT_EQ(finder->windowTitle(), "Cable Finder");
    EXPECT_EQ(finder->lst_finder->count(), 15);  // three items for each of the five cables

    QTest::keyClicks(finder->txt_find, "dF");
    ASSERT_TRUE(finder->lst_finder->currentItem());
    EXPECT_TRUE(finder->lst_finder->currentItem()->text().startsWith("DF "));
    EXPECT_EQ(responder.beeps, 0);
    QTest::keyClicks(finder->txt_find, "x");
    EXPECT_EQ(responder.beeps, 1);
    EXPECT_TRUE(finder->lst_finder->currentItem()->text().startsWith("DF "));

    // The cable ID item of a cable outside the drawing whose end A is free: the drawing is
    // centred on the equipment at end B.
    finder->txt_find->clear();
    const QList<QListWidgetItem*> item = finder->lst_finder->findItems("FREEZ", Qt::MatchStartsWith);
    ASSERT_EQ(item.size(), 1);
    finder->lst_finder->setCurrentItem(item.first());
    QApplication::processEvents();
    EXPECT_EQ(window->view().drawn().centrePC, z);
    EXPECT_EQ(prompt(), "Finding Cable End B");
    EXPECT_EQ(drawing().TextMatrix(drawing().Row(), drawing().ColIndex("DCI_E1_E0_CAB_")), QString::number(freeZ));
}

TEST_F(SchemCommands, TabFromTheFindBoxIntoTheFinderListPicksNothing)
{
    ff_ecprops* finder = openCableFinder();
    ASSERT_TRUE(finder && finder->isVisible());
    finder->activateWindow();
    finder->txt_find->setFocus();
    QApplication::processEvents();
    clearPrompt();
    const qint32 centre = window->view().drawn().centrePC;
    const int row = drawing().Row(), col = drawing().Col();
    QTest::keyClick(finder->txt_find, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(finder->lst_finder->hasFocus());
    EXPECT_EQ(finder->lst_finder->currentRow(), 0);
    EXPECT_EQ(window->view().drawn().centrePC, centre);
    EXPECT_EQ(drawing().Row(), row);
    EXPECT_EQ(drawing().Col(), col);
    EXPECT_EQ(prompt(), "");
    // A step with the arrow keys is a pick.
    QTest::keyClick(finder->lst_finder, Qt::Key_Down);
    EXPECT_EQ(finder->lst_finder->currentRow(), 1);
    EXPECT_TRUE(drawing().Row() != row || drawing().Col() != col);
}

// Opening the assistant hides the path panel; the panel's button says so.
TEST_F(SchemCommands, ThePathButtonFollowsThePanelThatTheAssistantHides)
{
    gDBSlots[kSlot].EQSE = 1;
    openWindow();
    QPushButton* pathButton = window->cmd_tbar_filter[4];
    ASSERT_TRUE(pathButton->isVisible());
    QTest::mouseClick(pathButton, Qt::LeftButton);
    ASSERT_TRUE(window->SSPan_DFS_Path->isVisible());
    EXPECT_EQ(pathButton->text(), "Hide PATH");
    WhenModal<fm_qzfsigfilt>(
        [](fm_qzfsigfilt& assistant) { QTest::mouseClick(assistant.cmd_action[1], Qt::LeftButton); });
    QTest::mouseClick(window->cmd_tbar_filter[1], Qt::LeftButton);
    EXPECT_FALSE(window->SSPan_DFS_Path->isVisible());
    EXPECT_EQ(pathButton->text(), "Shortest Path");
}

// The assistant's Ok runs over the connection that its opening made, and only while it has it: a
// file it could not open leaves Ok disabled and Cancel working; a double-click on Ok runs once,
// its second click reaching the button after the run has closed the dialog.
TEST_F(SchemCommands, TheAssistantsOkRunsOnlyOverTheConnectionItOpened)
{
    openWindow();
    int runs = 0;
    WhenModal<fm_qzfsigfilt>([&runs](fm_qzfsigfilt& assistant) {
        QObject::connect(&assistant, &QDialog::accepted, [&runs] { ++runs; });
        // A double-click as the window system gives it: press, release, double-click, release.
        QPushButton* ok = assistant.cmd_action[0];
        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::mouseDClick(ok, Qt::LeftButton);
        QTest::mouseRelease(ok, Qt::LeftButton);
    });
    QTest::mouseClick(window->cmd_tbar_filter[0], Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(gDBSlots[kSlot].FFMSG, "DFFF");

    const QString moved = path("moved.CLD");
    ASSERT_TRUE(QFile::rename(path("schem.CLD"), moved));
    bool okEnabled = true, closedByCancel = false;
    QString failure;
    WhenModal<fm_qzfsigfilt>([&](fm_qzfsigfilt& assistant) {
        failure = prompt();
        okEnabled = assistant.cmd_action[0]->isEnabled();
        QTest::mouseClick(assistant.cmd_action[0], Qt::LeftButton);
        QTest::mouseClick(assistant.cmd_action[1], Qt::LeftButton);
        closedByCancel = !assistant.isVisible() && assistant.result() == QDialog::Rejected;
    });
    QTest::mouseClick(window->cmd_tbar_filter[0], Qt::LeftButton);
    ASSERT_TRUE(QFile::rename(moved, path("schem.CLD")));
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(closedByCancel);
    // The status line tells the file's own failure, not the procedure that met it.
    EXPECT_TRUE(failure.contains("Could not find file")) << failure.toStdString();
    EXPECT_FALSE(failure.contains("fm_qzfsigfilt")) << failure.toStdString();
}

// Ctrl+F4 pressed on the schematic while a dialog it opened is up (the fault-find assistant, the
// cable selection of a connection) closes the schematic once the dialog has closed, never under
// it.
TEST_F(SchemCommands, ClosingTheWindowUnderItsDialogClosesItWhenTheDialogHasClosed)
{
    const auto closeUnder = [this](QDialog& dialog, QAbstractButton* cancel) {
        const QPointer<F_Schematic> alive(window);
        QApplication::setActiveWindow(main.get());
        drawing().setFocus();
        QTest::keyClick(&drawing(), Qt::Key_F4, Qt::ControlModifier);
        QTest::qWait(20);
        EXPECT_TRUE(alive && alive->parentWidget()->isVisible()) << "the window closed under its dialog";
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
    };
    const std::function<void()> opens[] = {
        [&] {
            WhenModal<fm_qzfsigfilt>([&](fm_qzfsigfilt& assistant) { closeUnder(assistant, assistant.cmd_action[1]); });
            QTest::mouseClick(window->cmd_tbar_filter[1], Qt::LeftButton);
        },
        [&] {
            window->view().setEditMode(-1);
            clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
            WhenModal<fm_CableSel>([&](fm_CableSel& selection) { closeUnder(selection, selection.cmd_action[0]); });
            chooseFromMenu(8);
        },
    };
    for (const std::function<void()>& open : opens) {
        openWindow();
        const QPointer<F_Schematic> alive(window);
        open();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !alive;
        })) << "the window did not close after its dialog";
    }
}

TEST_F(SchemCommands, CreatePdfWritesTheWholeDrawingWithItsProperties)
{
    ScriptedResponder responder;
    gDBSlots[kSlot].DZZSCDA = -1;  // cable IDs drawn
    openWindow();
    main->mdiArea()->activeSubWindow()->resize(300, 200);  // most of the drawing scrolled away
    QApplication::processEvents();
    const QString file = path("drawing.pdf");
    responder.expectFile(file);
    responder.expectFile(QString("   "));
    WhenPrintBoxDrawn([](fm_schprt& dialog) {
        dialog.C1Tab_Schem->setCurrentIndex(1);
        dialog.txt_pdf[0]->setText("Plant drawing");
        dialog.txt_pdf[3]->setText("Jo Bloggs");
        QTest::keyClicks(dialog.txt_pdf[0], QString(80, 'x'));
        EXPECT_EQ(dialog.txt_pdf[0]->text().size(), 64);
        dialog.txt_pdf[0]->setText("Plant drawing");
        QTest::mouseClick(dialog.cmd_action[1], Qt::LeftButton);
        EXPECT_EQ(dialog.C1Tab_Schem->currentIndex(), 0);
        dialog.C1Tab_Schem->setCurrentIndex(1);
        QTest::mouseClick(dialog.cmd_action[1], Qt::LeftButton);  // a blank name
        dialog.reject();
    });
    TriggerCommand(*window, Command::PrintLabels);
    EXPECT_EQ(responder.lastFileRequest.title, "Zepora");
    EXPECT_EQ(prompt(), "No Filename");
    ASSERT_TRUE(QFile::exists(file));

    QProcess text;
    text.start("pdftotext", {file, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString drawn = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* id : {"SC", "CD", "DF", "FREEIN"})
        EXPECT_TRUE(drawn.contains(id)) << id;
    QProcess info;
    info.start("pdfinfo", {file});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("Plant drawing"));
    EXPECT_TRUE(contents(file).contains("Jo Bloggs"));  // the author, in the XMP metadata
}

// Whether `picture` has a dark pixel in `area`.
bool Inked(const QImage& picture, const QRect& area)
{
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 100)
                return true;
    return false;
}

// The box of what is drawn on a page: everything that is not white.
QRect DrawnBox(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 250)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The drawing's PDF page beside the grid on the screen: a screen place maps onto the page by the
// drawing's box.
struct PrintedDrawing {
    PrintedDrawing(FlexGrid& drawn, const QString& pdf, const QString& pngStem) : grid(drawn)
    {
        QProcess pages;
        pages.start("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, pngStem});
        pages.waitForFinished();
        page = QImage(pngStem + ".png");
        screen = grid.grab().toImage();
        lastCell = onScreen(grid.Rows() - 1, grid.Cols() - 1);
        whole = QSize(lastCell.right() + 1 + grid.frameWidth(), lastCell.bottom() + 1 + grid.frameWidth());
        box = DrawnBox(page);
        scale = double(box.width()) / whole.width();
    }
    QRect onScreen(int row, int col) const
    {
        const QRect cell = grid.visualRect(grid.model()->index(row, col));
        return cell.translated(grid.viewport()->mapTo(&grid, QPoint(0, 0)));
    }
    QRect onPage(const QRect& area) const
    {
        return QRectF(box.topLeft() + QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale).toRect();
    }

    FlexGrid& grid;
    QImage page, screen;
    QRect lastCell, box;
    QSize whole;
    double scale = 1;
};

TEST_F(SchemCommands, ThePdfPageShowsTheDrawingAsTheScreenDoes)
{
    ScriptedResponder responder;
    openWindow();
    const QString file = path("drawing.pdf");
    createPdf(responder, file);
    ASSERT_EQ(prompt(), "PDF Created");
    FlexGrid& grid = drawing();
    const PrintedDrawing printed(grid, file, path("page"));
    ASSERT_FALSE(printed.page.isNull());
    const QImage& page = printed.page;
    const QImage& screen = printed.screen;
    const QRect& lastCell = printed.lastCell;
    const auto onScreen = [&](int row, int col) { return printed.onScreen(row, col); };
    const auto onPage = [&](const QRect& area) { return printed.onPage(area); };
    EXPECT_NEAR(printed.box.height() / printed.scale, printed.whole.height(), 2);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            if (grid.ColHidden(col))
                continue;
            SCOPED_TRACE(QString("row %1 column %2").arg(row).arg(grid.ColKey(col)).toStdString());
            const QRect cell = onScreen(row, col).adjusted(4, 4, -4, -4);
            if (grid.Cell(FlexCellSetting::Picture, row, col).value<QPixmap>().isNull()) {
                EXPECT_EQ(Inked(page, onPage(cell)), Inked(screen, cell));
                continue;
            }
            // A cable picture: its shaft and arrow heads, third by third.
            for (int third = 0; third < 3; ++third) {
                const QRect part(cell.left() + third * cell.width() / 3, cell.top(), cell.width() / 3, cell.height());
                EXPECT_TRUE(Inked(page, onPage(part)) == Inked(screen, part)) << "third " << third;
            }
        }
    // Nothing dark along the edge between the row numbers and the first column.
    const QRect firstCell = onScreen(grid.FixedRows(), grid.FixedCols());
    const QRect edge(firstCell.left() - 3, firstCell.top(), 6, lastCell.bottom() - firstCell.top());
    EXPECT_FALSE(Inked(page, onPage(edge)));
}

// The frame of the current cell is the screen's: an empty current cell prints empty.
TEST_F(SchemCommands, ThePrintedDrawingHasNoCurrentCellFrame)
{
    ScriptedResponder responder;
    openWindow();
    FlexGrid& grid = drawing();
    int emptyRow = -1, emptyCol = -1;
    for (int row = grid.FixedRows(); row < grid.Rows() && emptyRow < 0; ++row)
        for (int col = grid.FixedCols(); col < grid.Cols() && emptyRow < 0; ++col)
            if (!grid.ColHidden(col) && grid.TextMatrix(row, col).isEmpty()
                && grid.Cell(FlexCellSetting::Picture, row, col).value<QPixmap>().isNull()) {
                emptyRow = row;
                emptyCol = col;
            }
    ASSERT_GE(emptyRow, 0);
    grid.Select(emptyRow, emptyCol);
    QApplication::processEvents();
    const QString file = path("framed.pdf");
    createPdf(responder, file);
    ASSERT_EQ(prompt(), "PDF Created");
    const PrintedDrawing printed(grid, file, path("framed"));
    ASSERT_FALSE(printed.page.isNull());
    const QRect cell = printed.onScreen(emptyRow, emptyCol);
    const QRect frameTop(cell.left() + 3, cell.top() + 1, cell.width() - 6, 2);
    ASSERT_TRUE(Inked(printed.screen, frameTop));
    EXPECT_FALSE(Inked(printed.page, printed.onPage(frameTop)));
    EXPECT_TRUE(grid.FocusRect());
}

// A PDF that could not be written whole leaves the file of its name as it was.
TEST_F(SchemCommands, AFailedPdfWriteIsReportedNotCreated)
{
    const QString file = path("drawing.pdf");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old drawing");
    }
    ScriptedResponder responder;
    responder.allowAnyMessage(vb::vbYes);
    openWindow();
    // The drawing went away: nothing could be written.
    createPdf(responder, file, [](fm_schprt& dialog) { dialog.IhWnd = nullptr; });
    EXPECT_EQ(prompt(), "PDF Not Created");
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the old drawing");
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({"*drawing.pdf*"}, QDir::Files | QDir::Hidden),
              QStringList{"drawing.pdf"});
}

// A database without equipment: the connection list popup shows its six items, all disabled.
class SchemCommandsEmpty : public SchemWindowTest {
protected:
    void SetUp() override
    {
        SchemWindowTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([this] { return main->started(); }));
        gDBSlots[kSlot].Path = path("schem.CLD");
    }
};

TEST_F(SchemCommandsEmpty, ConnectionListsAreAllDisabledWithoutEquipment)
{
    openWindow();
    AnswerPopup(-1, [](QMenu* menu) {
        const QStringList items = PopupShownItems(menu);
        EXPECT_EQ(items.size(), 6);
        for (const QString& item : items)
            EXPECT_TRUE(item.startsWith("!")) << item.toStdString();
    });
    window->tbar_main_ButtonClick("LIST");
}

TEST_F(SchemCommands, CableSelectionSwapsTwiceBackAndAnOutsideCloseCancels)
{
    openWindow();
    fm_CableSel dialog(window);
    dialog.selection().setTargets({.slot = kSlot, .leftName = "S", .rightName = "C"});
    WhenModal<fm_CableSel>([](fm_CableSel& shown) {
        QTest::mouseClick(shown.cmd_action[3], Qt::LeftButton);
        EXPECT_EQ(shown.selection().choice(), 2);
        QTest::mouseClick(shown.cmd_action[3], Qt::LeftButton);
        QTest::mouseClick(shown.cmd_action[2], Qt::LeftButton);
    });
    dialog.exec();
    EXPECT_EQ(dialog.selection().choice(), 1);
    EXPECT_GT(dialog.selection().cablePC(), 0);

    fm_CableSel closed(window);
    closed.selection().setTargets({.slot = kSlot});
    WhenModal<fm_CableSel>([](fm_CableSel& shown) {
        QTest::mouseClick(shown.cmd_action[3], Qt::LeftButton);
        shown.close();
    });
    closed.exec();
    EXPECT_EQ(closed.selection().choice(), 0);
}

// The cable selection lists no label marked deleted, and its finds do not reach one; a label
// marked deleted while the selection is up is refused as marked deleted, not as deleted by
// another user.
TEST_F(SchemCommands, TheCableSelectionListsNoLabelMarkedDeletedAndSaysWhyOneIsRefused)
{
    const qint32 marked = addCable({.endA = 0, .endB = 0, .id = "MARKED"});
    const QString markedKey = QString::number(marked), freeKey = QString::number(freeZ);
    db_->Execute("UPDATE A SET LZZDE = -1 WHERE G_TZZPC = " + markedKey, dao::dbFailOnError);
    ScriptedResponder prompts;
    prompts.expectMessage("marked deleted");
    openWindow();
    window->view().setEditMode(-1);
    clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
    const QString before = ends(freeZ);
    WhenModal<fm_CableSel>([&](fm_CableSel& shown) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        DBGrid& grid = *shown.tdbg_cables;
        QStringList listed;
        for (int row = 0; row < grid.gridModel()->rowCount(); ++row)
            listed << grid.gridModel()->value(row, 5).toString();
        EXPECT_FALSE(listed.contains("MARKED")) << listed.join(' ').toStdString();
        EXPECT_TRUE(listed.contains("FREEZ")) << listed.join(' ').toStdString();
        QLineEdit* box = shown.txt_find[2];
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "MARK");
        EXPECT_NE(grid.gridModel()->value(grid.currentRecord(), 5).toString(), "MARKED");
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "FREEZ");
        ASSERT_EQ(grid.gridModel()->value(grid.currentRecord(), 5).toString(), "FREEZ");
        // Another window of the program marks it deleted while the selection is up.
        db_->Execute("UPDATE A SET LZZDE = -1 WHERE G_TZZPC = " + freeKey, dao::dbFailOnError);
        QTest::mouseClick(shown.cmd_action[2], Qt::LeftButton);
    });
    chooseFromMenu(8);
    EXPECT_EQ(ends(freeZ), before) << "the connection was written into the label marked deleted";
    EXPECT_TRUE(prompt().contains("marked deleted")) << prompt().toStdString();
    EXPECT_FALSE(prompt().contains("another user")) << prompt().toStdString();
    prompts.verifyAllShown();
}

// A cable added in the cable selection dialog is the one connected, though the window's labels
// were read before it existed.
TEST_F(SchemCommands, ACableAddedInTheSelectionDialogIsConnectedAtOnce)
{
    gDBSlots[kSlot].PUZZAA = -1;
    openWindow();
    window->view().setEditMode(-1);
    const qint32 before = scalar(*db_, "SELECT MAX(G_TZZPC) FROM A").toInt();
    clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
    WhenModal<fm_CableSel>([](fm_CableSel& shown) {
        // The dialog reads its labels when it is first activated.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.dat_labs->Recordset() != nullptr; }));
        WhenModal<FM_AddLab>([](FM_AddLab& add) {
            add.Txt_AddCount->setText("1");
            QTest::mouseClick(add.Cmd_Actions[0], Qt::LeftButton);
        });
        QAction* addButton = shown.tbarButtons["A"];
        ASSERT_TRUE(addButton->isEnabled());
        addButton->trigger();
        QTest::mouseClick(shown.cmd_action[2], Qt::LeftButton);
    });
    chooseFromMenu(8, [](QMenu* menu) {
        EXPECT_TRUE(PopupShownItems(menu).contains("Select existing or Add new Cable to connect  to C"));
    });
    const qint32 added = scalar(*db_, "SELECT MAX(G_TZZPC) FROM A").toInt();
    ASSERT_GT(added, before);
    // Its end B receives at C, and the drawing shows it.
    EXPECT_EQ(ends(added), QString("0 %1 1 1").arg(c));
    EXPECT_GE(rowOf("DCI_E1_E0_CAB_", added), 1);
}

// The information window closed by its close box comes back as information, and Find Equipment
// given over the information shows the equipment list.
TEST_F(SchemCommands, InfoAfterACloseBoxAndFindOverTheInformationShowWhatWasAskedFor)
{
    openWindow();
    clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
    const auto info = [this] {
        drawing().setFocus();
        QTest::keyClick(&drawing(), Qt::Key_I);
        QApplication::processEvents();
        return qobject_cast<ff_ecprops*>(window->My_PropsViewer.data());
    };
    ASSERT_TRUE(window->tbarButtons.value("INFO")->isEnabled());
    ff_ecprops* shown = info();
    ASSERT_TRUE(shown && shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), "Cable Information");
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shown = info();
    ASSERT_TRUE(shown && shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), "Cable Information");
    EXPECT_TRUE(shown->VSFG_Info->isVisible());

    // The equipment list filled once, then the information shown over it.
    AnswerPopup(0);
    TriggerCommand(*window, Command::Find);
    clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
    shown = info();
    ASSERT_EQ(shown->windowTitle(), "Cable Information");
    AnswerPopup(0);
    TriggerCommand(*window, Command::Find);
    QApplication::processEvents();
    ASSERT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), "Equipment Finder");
    EXPECT_TRUE(shown->lst_finder->isVisible());
    EXPECT_GT(shown->lst_finder->count(), 0);
}

// The program goes down with the cable finder up, the main window taking the schematic window
// and its finder with it: the finder goes while the window it belongs to is whole.
TEST_F(SchemCommands, TheMainWindowGoesDownWithTheCableFinderUp)
{
    openWindow();
    QApplication::setActiveWindow(main.get());
    drawing().setFocus();
    AnswerPopup(1);
    QTest::keyClick(&drawing(), Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    const QPointer<ff_ecprops> finder = qobject_cast<ff_ecprops*>(window->My_PropsViewer.data());
    ASSERT_TRUE(finder && finder->isVisible());
    EXPECT_EQ(finder->windowTitle(), "Cable Finder");

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    main.reset();
    qInstallMessageHandler(previous);
    EXPECT_FALSE(finder);
    EXPECT_FALSE(warnings.join('\n').contains("deleted directly")) << warnings.join('\n').toStdString();
}

// Counts the menus shown anywhere in the program while it lives.
class MenusShown : public QObject {
public:
    MenusShown() { qApp->installEventFilter(this); }
    ~MenusShown() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched))
            ++count;
        return false;
    }
};

// The arrow of the toolbar's Centre button picks the equipment to centre on: the press opens the
// equipment list as a step of the command, the picked equipment becomes the centre, and no menu
// (and so no menu loop of its own) is shown for it.
TEST_F(SchemCommands, TheCentreButtonsArrowPicksTheCentreWithNoMenuShown)
{
    openWindow();
    ASSERT_EQ(window->view().drawn().centrePC, c);
    auto* bar = window->findChild<QToolBar*>("tbar_main");
    auto* centre = qobject_cast<QToolButton*>(bar->widgetForAction(window->tbarButtons.value("SCHEM")));
    ASSERT_NE(centre, nullptr);
    const MenusShown menus;
    bool listed = false;
    WhenModal<FM_LabFBrowse>([&listed](FM_LabFBrowse& browser) {
        listed = true;
        QTest::keyClicks(browser.txt_search, "Z");
        QTest::mouseClick(browser.Cmd_Action[0], Qt::LeftButton);
    });
    QTest::mouseClick(centre, Qt::LeftButton, {}, QPoint(centre->width() - 3, centre->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&listed] { return listed; }));
    QApplication::processEvents();
    EXPECT_EQ(menus.count, 0) << "a menu was shown for the button";
    EXPECT_EQ(window->view().drawn().centrePC, z);
}

}  // namespace
