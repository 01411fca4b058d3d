#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "core/data/M_System.h"
#include "labels/grid/F_CLGrid.h"
#include "library/M_CCDB.h"
#include "librarywin/editor/F_CabCon.h"
#include "shell/F_Main.h"
#include "shell/MenuDesign.h"
#include "support/LabelSlotTest.h"

namespace {

// A shown main window with the library its start-up prepared and a maximised label grid.
class LibraryFrameTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("frames.CLD", 1, true);
        ASSERT_TRUE(gLibReady);
        main->resize(1500, 950);
        gridFrame_ = qobject_cast<QMdiSubWindow*>(openGrid(true)->parentWidget());
        ASSERT_NE(gridFrame_, nullptr);
    }
    void TearDown() override
    {
        LabelSlotTest::TearDown();
        CCDB_InitDe();
    }

    // Opens the cable library from the main window's library popup; its frame.
    QMdiSubWindow* openCableLibrary()
    {
        main->commandAction(Command::CableLibrary)->trigger();
        QApplication::processEvents();
        QMdiSubWindow* frame = main->mdiArea()->activeSubWindow();
        EXPECT_TRUE(frame && qobject_cast<F_CabCon*>(frame->widget()));
        return frame;
    }
    QRect wholeArea() const { return main->mdiArea()->viewport()->rect(); }
    static std::string text(const QRect& rect)
    {
        return QString("%1x%2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y()).toStdString();
    }

    QMdiSubWindow* gridFrame_ = nullptr;
};

// The area keeps one child maximised, the active one, and maximises the next it activates: the
// library fills the area over the maximised grid, and the grid brought back fills it again.
TEST_F(LibraryFrameTest, OpensMaximisedBesideAMaximisedGrid)
{
    QMdiSubWindow* library = openCableLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isMaximized());
    EXPECT_EQ(library->geometry(), wholeArea()) << text(library->geometry()) << ": shown small in a corner";

    main->mdiArea()->activatePreviousSubWindow();
    QApplication::processEvents();
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), gridFrame_);
    EXPECT_TRUE(gridFrame_->isMaximized());
    EXPECT_EQ(gridFrame_->geometry(), wholeArea()) << text(gridFrame_->geometry()) << ": the grid is restored";
    EXPECT_FALSE(library->isMaximized());
    EXPECT_EQ(library->size(), library->sizeHint()) << "restored, the library has its own size";
}

// Beside windows that are not maximised, the library keeps the size it was made with: a drag on
// its corner and a tiling leave it so.
TEST_F(LibraryFrameTest, KeepsItsFixedBorderWhenNotMaximised)
{
    gridFrame_->showNormal();
    QMdiSubWindow* library = openCableLibrary();
    ASSERT_NE(library, nullptr);
    ASSERT_FALSE(library->isMaximized());
    const QSize made = library->size();

    const QPoint corner(made.width() - 2, made.height() - 2);
    QTest::mouseMove(library, corner);
    QTest::mousePress(library, Qt::LeftButton, {}, corner);
    QTest::mouseMove(library, corner + QPoint(80, 80));
    QTest::mouseRelease(library, Qt::LeftButton, {}, corner + QPoint(80, 80));
    EXPECT_EQ(library->size(), made);

    main->commandAction(Command::TileVertical)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(library->size(), made);
    EXPECT_EQ(gridFrame_->height(), wholeArea().height()) << "the grid takes its tile";
}

}  // namespace
