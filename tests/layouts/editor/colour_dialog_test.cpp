/*
 * Tests the dialog that edits a table of 256 colours, one for each character code. A table goes in
 * through SetColAray(true, ...), cells are picked by code, arrow key or typed character, the three
 * bars change the picked cell, and SetColAray(false, ...) copies the result out. The dialog works
 * on its own copy, so nothing reaches the caller's table before that last call.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "layouts/editor/FM_ColSel.h"
#include "platform/ui/Twips.h"

namespace {

BandColours numbered()
{
    BandColours colours{};
    for (int code = 0; code < 256; ++code)
        colours[code] = code * 0x010101;
    return colours;
}

QScrollBar* bar(FM_ColSel& dialog, int i)
{
    return dialog.findChild<QScrollBar*>(QStringLiteral("VScl_Colours(%1)").arg(i));
}

TEST(ColourDialog, CancelKeepsTheTableAndOkGivesAllColoursBack)
{
    const BandColours original = numbered();
    BandColours table = original;
    {
        FM_ColSel dialog;
        dialog.SetColAray(true, table);
        dialog.selectCode(65);
        bar(dialog, 0)->setValue(255);
        // exec() blocks in its own event loop, so the Escape key is queued beforehand and arrives
        // once that loop runs.
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        dialog.exec();
        EXPECT_TRUE(dialog.Cancel);
    }
    EXPECT_EQ(table, original) << "the caller copies nothing back after Cancel";

    FM_ColSel dialog;
    dialog.SetColAray(true, table);
    bar(dialog, 2)->setValue(200);  // no cell picked yet: cell 0 changes
    dialog.selectCode(7);
    EXPECT_EQ(bar(dialog, 0)->value(), 7) << "the bars follow the picked cell";
    dialog.selectCode(9);
    BandColours back{};
    // No numbered colour is -1, so an entry the dialog failed to fill would show.
    back.fill(-1);
    dialog.SetColAray(false, back);
    BandColours expected = original;
    // Bar 2 is the highest byte of the colour; cell 0 started as 0, so only 200 << 16 remains.
    expected[0] = 200 << 16;
    EXPECT_EQ(back, expected) << "all 256 entries, and picking cells changed none of them";
}

TEST(ColourDialog, ArrowsWrapRoundTheGridAndTypingPicksTheCharactersCell)
{
    EXPECT_EQ(FM_ColSel::codeAfterArrow(0, Qt::Key_Left), 255);
    EXPECT_EQ(FM_ColSel::codeAfterArrow(255, Qt::Key_Right), 0);
    // A row holds 16 cells and codes wrap modulo 256: 250 + 16 = 266 gives 10, and 5 - 16 = -11
    // gives 245.
    EXPECT_EQ(FM_ColSel::codeAfterArrow(250, Qt::Key_Down), 10);
    EXPECT_EQ(FM_ColSel::codeAfterArrow(5, Qt::Key_Up), 245);
    EXPECT_EQ(FM_ColSel::codeAfterArrow(17, Qt::Key_Down), 33);

    FM_ColSel dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Left);
    EXPECT_EQ(dialog.selectedCode(), 255);
    QTest::keyClicks(&dialog, "A");
    EXPECT_EQ(dialog.selectedCode(), 65);
    QTest::keyClick(&dialog, Qt::Key_Tab);
    QTest::keyClick(&dialog, Qt::Key_Delete);
    EXPECT_EQ(dialog.selectedCode(), 65) << "control keys pick nothing";
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
    QApplication::sendEvent(&dialog, &accented);
    EXPECT_EQ(dialog.selectedCode(), 65) << "characters past 126 pick nothing";
}

TEST(ColourDialog, IsLaidOutRoundTheGridByItsTopOffset)
{
    FM_ColSel dialog;
    const QWidget* grid = dialog.findChild<QWidget*>("Pic_Colours");
    const QWidget* panel = dialog.findChild<QWidget*>("SSPan_Holder");
    ASSERT_TRUE(grid && panel);
    // At 15 twips per pixel the 180 twips are 12 pixels, making the margins 24 to the right and 60
    // below.
    const int offset = grid->y();
    EXPECT_EQ(grid->pos(), QPoint(TwipsToPixelsX(120), TwipsToPixelsY(180)));
    EXPECT_EQ(panel->x(), grid->x() + grid->width() + TwipsToPixelsX(200)) << "200 twips right of the grid";
    EXPECT_EQ(panel->y(), offset);
    EXPECT_EQ(panel->height(), grid->height());
    EXPECT_EQ(dialog.width(), panel->x() + panel->width() + 2 * offset);
    EXPECT_EQ(dialog.height(), panel->y() + panel->height() + 5 * offset);
}

}  // namespace
