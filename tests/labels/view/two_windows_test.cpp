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
    // Both windows on label 1, "window" typed into the single-label window's first comment and
    // "grid" into the grid's, neither saved.
    std::pair<F_CLabel*, F_CLGrid*> openBothWithEdits()
    {
        F_CLabel* window = openSingleLabel();
        allowEditing(*window);
        QTest::keyClicks(box(*window, kBoxComment1), "window");
        F_CLGrid* grid = openGrid();
        allowGridEditing(*grid);
        typeIntoGrid(*grid, kGridComment1, "grid");
        return {window, grid};
    }
    static void gridKey(F_CLGrid& grid, Qt::Key key)
    {
        QWidget* editor = grid.TDbG_MLabs->editorWidget();
        QTest::keyClick(editor ? editor : grid.TDbG_MLabs, key);
    }
};

TEST_F(TwoLabelWindows, TheGridsSaveFirstMakesTheLabelWindowsSaveAFailedWrite)
{
    const auto [window, grid] = openBothWithEdits();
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

// A label another program marked deleted while both windows show it as live: each window's save
// is refused and says that the label is marked deleted, not that another user deleted it.
TEST_F(TwoLabelWindows, ASaveOfALabelMarkedDeletedElsewhereSaysItIsMarkedDeleted)
{
    const auto [window, grid] = openBothWithEdits();
    sql("UPDATE A SET LZZDE = 1 WHERE G_TZZPC = 1");

    for (const bool inGrid : {true, false}) {
        SCOPED_TRACE(inGrid ? "label grid" : "single-label window");
        ScriptedResponder responder;
        responder.expectMessage("The Vosta Label is marked deleted; the change was not saved.");
        if (inGrid)
            gridKey(*grid, Qt::Key_Down);
        else
            window->Commit();
        responder.verifyAllShown();
        EXPECT_TRUE(value("LZZC1", 1).toString().isEmpty()) << "nothing of the edit is written";
    }
    TriggerCommand(*window, Command::RecordUndo);
    TriggerCommand(*grid, Command::RecordUndo);
}

// Opened beside the single-label window, the grid arrives on that window's label at its first
// move: its marks and connection panel show no other label on the way, and the match leaves it
// where it stands.  The status line no longer says the match once it has ended.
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
    EXPECT_FALSE(prompt().contains("Matching")) << prompt().toStdString();

    // The single-label window matched to the grid's label: the step ends with the match.
    grid->TDbG_MLabs->setFocus();
    gridKey(*grid, Qt::Key_Up);
    const qint32 gridKeyNow = grid->OCurrentPC();
    ASSERT_NE(gridKeyNow, key);
    TriggerCommand(*window, Command::MatchLabelGrid);
    EXPECT_EQ(LabelCurrentKey(*window->Dat_Labs), gridKeyNow);
    EXPECT_FALSE(prompt().contains("Matching")) << prompt().toStdString();
}

}  // namespace
