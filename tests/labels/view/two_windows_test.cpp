// The label grid and the single-label window open on one label, each with its own connection:
// whichever saves second over a change it has not seen is told, and nothing it holds is written
// over the other window's change.
#include <QTest>

#include "core/ChildCommands.h"
#include "labels/grid/F_CLGrid.h"
#include "platform/ui/DBGrid.h"
#include "SingleLabelFixture.h"

namespace {

constexpr int kGridComment1 = 18;  // the grid's column of LZZC1
constexpr int kBoxComment1 = 13;   // the single-label window's box of LZZC1

class TwoLabelWindows : public SingleLabelTest {
protected:
    static void allowGridEditing(F_CLGrid& grid) { TriggerCommand(grid, Command::AllowEdit); }
    // Types `text` into the grid's current row, cell of `column`, leaving the cell editor open.
    static void typeIntoGrid(F_CLGrid& grid, int column, const QString& text)
    {
        grid.TDbG_MLabs->setCol(column);
        grid.TDbG_MLabs->setFocus();
        for (const QChar c : text) {
            QWidget* editor = grid.TDbG_MLabs->editorWidget();
            QTest::keyClick(editor ? editor : grid.TDbG_MLabs, c.toLatin1());
        }
    }
    static void gridKey(F_CLGrid& grid, Qt::Key key)
    {
        QWidget* editor = grid.TDbG_MLabs->editorWidget();
        QTest::keyClick(editor ? editor : grid.TDbG_MLabs, key);
    }
};

TEST_F(TwoLabelWindows, TheGridsSaveFirstMakesTheLabelWindowsSaveAFailedWrite)
{
    F_CLabel* window = openSingleLabel();
    allowEditing(*window);
    QTest::keyClicks(box(*window, kBoxComment1), "window");
    F_CLGrid* grid = openGrid();
    allowGridEditing(*grid);
    typeIntoGrid(*grid, kGridComment1, "grid");
    gridKey(*grid, Qt::Key_Down);
    ASSERT_EQ(value("LZZC1", 1).toString(), "grid");
    const QVariant version = value("G_TZZV", 1);

    ScriptedResponder responder;
    responder.expectMessage("changed by another user");
    window->Commit();
    responder.verifyAllShown();
    EXPECT_EQ(value("LZZC1", 1).toString(), "grid") << "the grid's change stands";
    EXPECT_EQ(value("G_TZZV", 1), version);
    EXPECT_EQ(window->FieldText(kBoxComment1), "window") << "the window keeps what was typed";
    EXPECT_TRUE(logLines().last().contains("DatLabs_Error - CLabel"));
}

TEST_F(TwoLabelWindows, TheLabelWindowsSaveFirstMakesTheGridsSaveAFailedWrite)
{
    F_CLabel* window = openSingleLabel();
    allowEditing(*window);
    F_CLGrid* grid = openGrid();
    allowGridEditing(*grid);
    typeIntoGrid(*grid, kGridComment1, "grid");
    QTest::keyClicks(box(*window, kBoxComment1), "window");
    window->Commit();
    ASSERT_EQ(value("LZZC1", 1).toString(), "window");

    ScriptedResponder responder;
    responder.expectMessage("changed by another user");
    gridKey(*grid, Qt::Key_Down);
    responder.verifyAllShown();
    EXPECT_EQ(value("LZZC1", 1).toString(), "window") << "the label window's change stands";
    EXPECT_TRUE(logLines().last().contains("Tdbg_mlabs"));
}

// Opened beside the single-label window, the grid arrives on that window's label at its first
// move: its marks and connection panel show no other label on the way, and the match leaves it
// where it stands.
TEST_F(TwoLabelWindows, TheGridOpensStraightOnTheLabelWindowsLabel)
{
    F_CLabel* window = openSingleLabel();
    moveNext(*window);
    moveNext(*window);
    const qint32 key = LabelCurrentKey(*window->Dat_Labs);
    QList<qint32> arrivals;
    F_CLGrid* grid = openGrid(false, [&arrivals](F_CLGrid& made) {
        QObject::connect(made.Dat_Labs, &DataControl::Reposition, &made,
                         [&arrivals, &made] { arrivals << LabelCurrentKey(*made.Dat_Labs); });
    });
    ASSERT_NE(grid->TDbG_MLabs->currentRecord(), 0) << "the label is not the grid's first";
    EXPECT_EQ(arrivals, QList<qint32>{key});
    EXPECT_EQ(grid->OCurrentPC(), key);
    EXPECT_EQ(prompt(), "Matching to 1 Vosta Label View");
}

}  // namespace
