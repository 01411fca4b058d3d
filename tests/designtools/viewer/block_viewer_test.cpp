/*
 * Drives the block viewer and its mirror-and-turn window with clicks and keystrokes, then checks
 * the widgets, the user library table and what the viewer hands back. The fixture creates and
 * opens the stores, and open() passes their recordsets and a host object to a new viewer before
 * showing it. Results come back through the viewer's public members and through the host, which
 * outlives the viewer and so carries the last library and block to the next one. A
 * ScriptedResponder supplies files, names and answers, so its expectations have to be set before
 * the click that asks for them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

#include "core/data/M_ErrorLog.h"
#include "designtools/blocks/M_BlockStore.h"
#include "designtools/viewer/FM_BlockView.h"
#include "designtools/viewer/FM_BlockViewUtil.h"
#include "platform/dao/Database.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

// A picture whose four corners differ: red top-left, green top-right, blue bottom-left, black
// bottom-right, on white.
QImage CornerPicture(int width, int height)
{
    // Needs at least 2 pixels each way, or the corners fall on the same pixel and later colours
    // overwrite earlier ones.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(width - 1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, height - 1, qRgb(0, 0, 255));
    picture.setPixel(width - 1, height - 1, qRgb(0, 0, 0));
    return picture;
}

TEST(BlockTransform, MirrorsAndTurnsMapThePixelsAsTheyShould)
{
    const QImage source = CornerPicture(40, 20);
    FM_BlockViewUtil window(nullptr);
    // The picture has to be in place before the window is shown; once the events have run, the
    // result is ready and can be accepted.
    window.IPicture = source;
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.Cmd_Action0->isEnabled());
    EXPECT_EQ(window.Picture(1), source);

    // A clockwise quarter turn: 40 x 20 becomes 20 x 40, the bottom-left corner moves to the top
    // left and the top-left corner to the top right.
    QTest::mouseClick(window.SSOpt_Rotate[1], Qt::LeftButton);
    const QImage quarter = window.Picture(1);
    ASSERT_EQ(quarter.size(), QSize(20, 40));
    EXPECT_EQ(quarter.pixel(0, 0), source.pixel(0, 19));
    EXPECT_EQ(quarter.pixel(19, 0), source.pixel(0, 0));

    // A mirror change keeps the quarter turn: the new mirror turned.
    QTest::mouseClick(window.SSChk_Invert[0], Qt::LeftButton);
    // Picture(2) is mirrored but not turned, so the red corner is at its right end. Picture(1) is
    // that image turned: the green corner goes to the top left by the mirror and from there to
    // (19, 0) by the turn.
    EXPECT_EQ(window.Picture(2).pixel(39, 0), source.pixel(0, 0));
    EXPECT_EQ(window.Picture(1).pixel(19, 0), source.pixel(39, 0));

    // Three quarter turns clockwise. The second click on the mirror switches it off again, so the
    // top-left corner ends at the bottom left, (0, 39).
    QTest::mouseClick(window.SSOpt_Rotate[3], Qt::LeftButton);
    QTest::mouseClick(window.SSChk_Invert[0], Qt::LeftButton);
    ASSERT_EQ(window.Picture(1).size(), QSize(20, 40));
    EXPECT_EQ(window.Picture(1).pixel(0, 39), source.pixel(0, 0));

    // Both mirrors unturned are the half turn.
    QTest::mouseClick(window.SSChk_Invert[0], Qt::LeftButton);
    QTest::mouseClick(window.SSChk_Invert[1], Qt::LeftButton);
    QTest::mouseClick(window.SSOpt_Rotate[0], Qt::LeftButton);
    const QImage both = window.Picture(1);
    // These clicks take both mirrors off again. Left on, they would cancel the half turn and give
    // back the source.
    QTest::mouseClick(window.SSChk_Invert[0], Qt::LeftButton);
    QTest::mouseClick(window.SSChk_Invert[1], Qt::LeftButton);
    QTest::mouseClick(window.SSOpt_Rotate[2], Qt::LeftButton);
    EXPECT_EQ(window.Picture(1), both);
    EXPECT_EQ(both.pixel(0, 0), source.pixel(39, 19));
}

// Sized to a large picture when it shows, the window stands in the middle of the screen.
TEST(BlockTransform, TheWindowIsCentredOnceSizedToItsPictures)
{
    FM_BlockViewUtil window(nullptr);
    window.IPicture = CornerPicture(300, 200);
    window.show();
    QApplication::processEvents();
    const QPoint screenCentre = window.screen()->geometry().center();
    const QPoint windowCentre = window.frameGeometry().center();
    // Two pixels of play allow for centres rounded to whole pixels when a width or height is even.
    EXPECT_LE(std::abs(windowCentre.x() - screenCentre.x()), 2);
    EXPECT_LE(std::abs(windowCentre.y() - screenCentre.y()), 2);
}

class BlockViewerTest : public ProgramFolderTest {
protected:
    // The base class comes first because dataDir() belongs to it, and the stores must be created
    // before they can be opened. The host callback just records names, so a test can see which
    // blocks the viewer reported as deleted.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(BlockStoresCreate(dataDir()));
        ASSERT_TRUE(BlockStoresOpen(stores, "test"));
        host.XMarkBlkDeleted = [this](const QString& name) { marked << name; };
    }
    void TearDown() override
    {
        // The viewer uses the stores' recordsets, so it has to go before they are closed; the
        // program folder comes last.
        viewer.reset();
        stores.Close();
        ProgramFolderTest::TearDown();
    }

    void open()
    {
        // Replaces a viewer from an earlier call, so pointers to its widgets or list items are
        // invalid afterwards. The host is left as it was, which is how a reopened viewer finds its
        // last block.
        viewer = std::make_unique<FM_BlockView>(nullptr);
        viewer->IRefForm = &host;
        viewer->IUTplRs = stores.UserLibrary;
        viewer->ISTplRs = stores.SystemLibrary;
        viewer->show();
        QApplication::processEvents();
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < viewer->Lst_BlockSel->count(); ++i)
            names << viewer->Lst_BlockSel->item(i)->text();
        return names;
    }
    // The content is a 24-bit BMP whatever the name says, so a file called .png is told apart by
    // its extension alone. The size is 54 bytes plus the pixel rows: 120 x 100 gives 36,054 bytes,
    // 40 x 20 gives 2,454.
    QString writeBitmap(const QString& name, int width, int height) const
    {
        const QString path = QDir(appDir()).filePath(name);
        CornerPicture(width, height).convertToFormat(QImage::Format_RGB888).save(path, "BMP");
        return path;
    }
    void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets work queued by the click finish before the test looks at the widgets.
        QApplication::processEvents();
    }
    // Loads a small bitmap as a new user block named `name`, as the load button does.
    void loadUserBlock(ScriptedResponder& responder, const QString& name)
    {
        // The viewer asks for the file first and the name second. The pixels of the 8 x 8 bitmap
        // do not matter to the callers.
        responder.expectFile(writeBitmap(name.toLower() + ".bmp", 8, 8))
            .expectInput("Name to be used in Drawings", name);
        click(viewer->Img_TBar[0]);
    }
    qint32 userBlocks() const
    {
        // Counts in the table and not in the list, so a block that is shown but not stored, or
        // stored but not shown, is noticed.
        auto rows = stores.Db->OpenRecordset("SELECT COUNT(*) AS N FROM UBTPL", dao::dbOpenSnapshot);
        return rows->Fields("N").Value().toInt();
    }

    BlockStores stores;
    BlockViewerHost host;
    QStringList marked;
    std::unique_ptr<FM_BlockView> viewer;
};

TEST_F(BlockViewerTest, AnEmptyUserLibraryShowsNoBlockButOffersTheLoad)
{
    open();
    EXPECT_EQ(viewer->windowTitle(), "Corvanta® \"Block\" Viewer");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(viewer->Cmd_Action0->isEnabled());
    // Visibility is asked relative to the viewer, so the answer depends on the button and not on
    // the state of the window itself. With no user block there is nothing to delete, but loading
    // one must stay possible.
    EXPECT_FALSE(viewer->Img_TBar[2]->isVisibleTo(viewer.get()));
    EXPECT_TRUE(viewer->Img_TBar[0]->isVisibleTo(viewer.get()));
    EXPECT_EQ(host.NewLastLib, -1);
    viewer->close();
    EXPECT_TRUE(viewer->OCancel);
}

TEST_F(BlockViewerTest, TakingASystemBlockHandsItToTheDesignerAndReopensOnIt)
{
    open();
    viewer->TabStp_Libs->setCurrentIndex(1);
    QApplication::processEvents();
    const QStringList names = listed();
    ASSERT_GE(names.size(), 2);
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
    // The system library takes no new blocks, so its tab hides the load button; selecting one of
    // its blocks does not bring up the delete button either.
    EXPECT_FALSE(viewer->Img_TBar[0]->isVisibleTo(viewer.get()));
    EXPECT_EQ(host.NewLastLib, 2);

    QListWidgetItem* first = viewer->Lst_BlockSel->item(0);
    viewer->Lst_BlockSel->setCurrentItem(first);
    EXPECT_TRUE(viewer->Cmd_Action0->isEnabled());
    EXPECT_TRUE(viewer->Pic_Block->isVisibleTo(viewer.get()));
    EXPECT_FALSE(viewer->Img_TBar[2]->isVisibleTo(viewer.get()));
    click(viewer->Cmd_Action0);
    EXPECT_FALSE(viewer->OCancel);
    EXPECT_FALSE(viewer->OUsrElem);
    EXPECT_EQ(host.NewBlockName, names[0]);
    EXPECT_FALSE(host.Img_NewBlock.isNull());
    // Kept aside because open() destroys this viewer and lets the next one write to the host.
    const qint32 taken = host.NewBlockPC;

    // The designer opens the viewer again: the same library, the same block (the first entry).
    open();
    EXPECT_EQ(viewer->TabStp_Libs->currentIndex(), 1);
    ASSERT_NE(viewer->Lst_BlockSel->currentItem(), nullptr);
    EXPECT_EQ(viewer->Lst_BlockSel->currentItem()->data(Qt::UserRole).toInt(), taken);
    EXPECT_TRUE(viewer->Cmd_Action0->isEnabled());
}

TEST_F(BlockViewerTest, ABitmapIsLoadedAsANewUserBlockUnderItsFirstSixtyCharacters)
{
    open();
    viewer->TabStp_Libs->setCurrentIndex(1);
    QApplication::processEvents();
    const QString bitmap = writeBitmap("arrow.bmp", 40, 20);
    const QString longName = QString(70, u'N');
    ScriptedResponder responder;
    // Another extension is ignored without a word; so is a file larger than the limit, with one.
    responder.expectFile(writeBitmap("arrow.png", 4, 4));
    viewer->TabStp_Libs->setCurrentIndex(0);
    QApplication::processEvents();
    click(viewer->Img_TBar[0]);
    responder.expectFile(writeBitmap("large.bmp", 120, 100)).expectMessage("Maximum File Size = 32768");
    click(viewer->Img_TBar[0]);
    EXPECT_EQ(userBlocks(), 0);

    // The name is trimmed before it is cut. Cutting first would keep the two leading blanks and
    // just 58 of the letters.
    responder.expectFile(bitmap).expectInput("Name to be used in Drawings", "  " + longName + "  ");
    click(viewer->Img_TBar[0]);
    responder.verifyAllShown();
    EXPECT_EQ(listed(), QStringList{longName.left(60)});
    ASSERT_NE(viewer->Lst_BlockSel->currentItem(), nullptr);
    EXPECT_EQ(viewer->Lst_BlockSel->currentItem()->data(Qt::UserRole).toInt(), host.NewBlockPC);
    EXPECT_TRUE(viewer->OChanges);
    EXPECT_TRUE(viewer->OUsrElem);
    // Compared as QDir, so two spellings of the same folder count as equal.
    EXPECT_EQ(QDir(host.NewLastDir), QDir(appDir()));
    EXPECT_TRUE(viewer->Img_TBar[2]->isVisibleTo(viewer.get()));

    auto row = stores.Db->OpenRecordset("SELECT * FROM UBTPL", dao::dbOpenSnapshot);
    EXPECT_EQ(row->Fields("TPLEN").Value().toString(), longName.left(60));
    EXPECT_EQ(row->Fields("TPLEH").Value().toString(), "New Block:\r\n" + bitmap);
    EXPECT_EQ(row->Fields("TPLEF").Value().toString(), bitmap);
    const QImage stored = BlockPictureFromBytes(row->Fields("TPLED").Value().toByteArray());
    EXPECT_EQ(stored.size(), QSize(40, 20));
    // The blue corner is still at the bottom left, so the rows were not turned upside down between
    // the file and the stored picture.
    EXPECT_EQ(stored.pixel(0, 19), qRgb(0, 0, 255));

    // A cancelled name stores nothing.
    responder.expectFile(bitmap).expectInput("Name to be used in Drawings", std::nullopt);
    click(viewer->Img_TBar[0]);
    EXPECT_EQ(userBlocks(), 1);
    viewer->close();
    // Closing counts as a cancel even though a block was added. OChanges tells about the library
    // and OCancel about whether a block was taken, so a caller has to look at both.
    EXPECT_TRUE(viewer->OCancel);
}

TEST_F(BlockViewerTest, DeletingAUserBlockMarksItsPlacedBlocksAndChangesTheLibrary)
{
    open();
    ScriptedResponder responder;
    loadUserBlock(responder, "Gone");
    ASSERT_EQ(listed(), QStringList{"Gone"});

    // Cancelling must leave the list as it was. After OK the name goes to the host, so that placed
    // blocks can be marked, and the row leaves the table.
    responder.expectMessage("Delete this Block", vb::vbCancel);
    click(viewer->Img_TBar[2]);
    EXPECT_EQ(listed(), QStringList{"Gone"});

    responder.expectMessage("Delete this Block", vb::vbOK);
    click(viewer->Img_TBar[2]);
    responder.verifyAllShown();
    EXPECT_EQ(marked, QStringList{"Gone"});
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(userBlocks(), 0);
    EXPECT_TRUE(viewer->OChanges);
    EXPECT_FALSE(viewer->Cmd_Action0->isEnabled());
}

TEST_F(BlockViewerTest, TheInformationOfAUserBlockIsEditedAfterAskingAndKeptOnClose)
{
    open();
    ScriptedResponder responder;
    loadUserBlock(responder, "Info");
    click(viewer->Img_TBar[1]);
    ASSERT_TRUE(viewer->SSPan_Props->isVisibleTo(viewer.get()));
    const QString before = viewer->Txt_BlockInfo->toPlainText();

    viewer->Txt_BlockInfo->setFocus();
    // Typing at the end lets the later checks look for the new text with endsWith, whatever the
    // information began with.
    viewer->Txt_BlockInfo->moveCursor(QTextCursor::End);
    // The first key raises the question, and a refusal drops that key. It is asked again at the
    // next key; after OK the rest goes in without asking, so the three keys of " ok" need one
    // answer.
    responder.expectMessage("Modify Information", vb::vbCancel);
    QTest::keyClicks(viewer->Txt_BlockInfo, "x");
    EXPECT_EQ(viewer->Txt_BlockInfo->toPlainText(), before);
    responder.expectMessage("Modify Information", vb::vbOK);
    QTest::keyClicks(viewer->Txt_BlockInfo, " ok");
    responder.verifyAllShown();
    viewer->close();

    // Read after the close, which is the step that has to write the edited text to the store.
    auto row = stores.Db->OpenRecordset("SELECT TPLEH FROM UBTPL", dao::dbOpenSnapshot);
    EXPECT_TRUE(row->Fields("TPLEH").Value().toString().endsWith(" ok"));

    // A system block's information is read-only.
    open();
    viewer->TabStp_Libs->setCurrentIndex(1);
    viewer->Lst_BlockSel->setCurrentRow(0);
    QApplication::processEvents();
    const QString system = viewer->Txt_BlockInfo->toPlainText();
    // No answer is scripted for this key: the text of a system block must simply stay as it is.
    QTest::keyClicks(viewer->Txt_BlockInfo, "x");
    EXPECT_EQ(viewer->Txt_BlockInfo->toPlainText(), system);
}

// A description typed for a user block is kept when the user looks at the system library and
// comes back, as when another block is chosen.
TEST_F(BlockViewerTest, AnEditedDescriptionIsKeptAcrossTheLibraryTabs)
{
    open();
    ScriptedResponder responder;
    loadUserBlock(responder, "Tabs");
    click(viewer->Img_TBar[1]);
    viewer->Txt_BlockInfo->setFocus();
    viewer->Txt_BlockInfo->moveCursor(QTextCursor::End);
    responder.expectMessage("Modify Information", vb::vbOK);
    QTest::keyClicks(viewer->Txt_BlockInfo, " kept");
    responder.verifyAllShown();

    QTabBar& tabs = *viewer->TabStp_Libs;
    // The tabs are clicked in the middle of their rectangles instead of being set by index, so the
    // change takes the same way as a user's, focus included.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    ASSERT_EQ(tabs.currentIndex(), 1);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    ASSERT_EQ(tabs.currentIndex(), 0);
    // The viewer is still open here, so the text must have been stored by changing tabs and not by
    // closing. The last check shows that the returning tab displays it too.
    auto row = stores.Db->OpenRecordset("SELECT TPLEH FROM UBTPL", dao::dbOpenSnapshot);
    EXPECT_TRUE(row->Fields("TPLEH").Value().toString().endsWith(" kept"));
    EXPECT_TRUE(viewer->Txt_BlockInfo->toPlainText().endsWith(" kept"));
}

TEST_F(BlockViewerTest, ATransformedCopyOfASystemBlockBecomesAUserBlock)
{
    open();
    viewer->TabStp_Libs->setCurrentIndex(1);
    viewer->Lst_BlockSel->setCurrentRow(0);
    QApplication::processEvents();
    // Taken before the transform, which switches the viewer to the user library and so to another
    // picture.
    const QImage shown = viewer->Pic_Block->pixmap().toImage();
    ScriptedResponder responder;
    responder.expectInput("Name to be used in Drawings", "Turned");
    // Queued before the click because the click does not return while the modal window is open.
    // The window's own event loop runs this code, which turns the picture and accepts it, and that
    // lets the click finish.
    QTimer::singleShot(0, [] {
        auto* transform = qobject_cast<FM_BlockViewUtil*>(QApplication::activeModalWidget());
        ASSERT_NE(transform, nullptr);
        QTest::mouseClick(transform->SSOpt_Rotate[1], Qt::LeftButton);
        QTest::mouseClick(transform->Cmd_Action0, Qt::LeftButton);
    });
    click(viewer->Img_TBar[4]);
    responder.verifyAllShown();
    EXPECT_EQ(viewer->TabStp_Libs->currentIndex(), 0);
    EXPECT_EQ(listed(), QStringList{"Turned"});
    EXPECT_TRUE(QFile::exists(QDir(dataDir()).filePath("NewModifedBlk.bmp")));
    auto row = stores.Db->OpenRecordset("SELECT TPLED FROM UBTPL", dao::dbOpenSnapshot);
    const QImage stored = BlockPictureFromBytes(row->Fields("TPLED").Value().toByteArray());
    // A quarter turn swaps width and height, so the stored size has to be that of the shown block
    // transposed.
    EXPECT_EQ(stored.size(), shown.size().transposed());
}

}  // namespace
