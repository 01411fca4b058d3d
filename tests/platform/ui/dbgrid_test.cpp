/*
 * Runs a shown DBGrid against a 120-row database and checks both what its cells, headers and
 * events report and what a query finds stored. SetUp binds a DataControl to a join and the grid to
 * that control; useLabelColumns then fixes six columns that tests address by number. Keys are sent
 * through helpers that follow the open cell editor. Edits stay pending in the grid until the row
 * is left or Update is called, so a stored value checked earlier is still the old one.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "../dao/DaoTestSupport.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"
#include "support/ScriptedResponder.h"

using namespace dao;

namespace {
// Far more rows than the 320-pixel-high grid can show, so the scrolling tests have room. One test
// spells out "label 120" and has to change along with this number.
constexpr int kRows = 120;
}

// A grid bound to a data control over labels "label 1" ... "label 120" (LZZUN 1 ... 120), with
// their end equipment joined from TEQ.
class DBGridTest : public DaoTest {
protected:
    void SetUp() override
    {
        db = createLabelDatabase("labels.CLD");
        db->Execute("CREATE TABLE TEQ (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, TEQNA TEXT(50) COLLATE NOCASE)",
                    dbFailOnError);
        db->TableDefs("A")->Fields().Append(db->TableDefs("A")->CreateField("LZZAPPI", dbLong));
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')", dbFailOnError);
        db->BeginTrans();
        // Odd rows get True and LZZIN runs 1, 2, 0: label 1 has True and 1, label 2 False and 2,
        // label 3 True and 0. The first arg fills both places marked %1.
        for (int n = 1; n <= kRows; ++n)
            db->Execute(
                QStringLiteral(
                    "INSERT INTO A (LZZIC, LZZPR, LZZIN, LZZUN, LZZC1, LZZAPPI) VALUES ('label %1', %2, %3, %1, 'note', 1)")
                    .arg(n)
                    .arg(n % 2 ? "True" : "False")
                    .arg(n % 3),
                dbFailOnError);
        db->CommitTrans();
        db->Close();
        // The building connection is closed and the file opened again, which leaves db as a
        // connection beside the data control's. Tests use it to change rows behind the grid's
        // back.
        db = workspace().OpenDatabase(path("labels.CLD"), false);
        control.DatabaseName = path("labels.CLD");
        // Ordering by LZZUN ties position to number: the record at position p holds LZZUN p + 1.
        // Many expected values below rest on this.
        control.RecordSource = "SELECT A.*, TEQ.TEQNA FROM A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC ORDER BY A.LZZUN";
        control.Refresh();
        grid.resize(640, 320);
        grid.setDataSource(&control);
        grid.show();
        // Clicks and grabbed pixels need a window that is really on screen; if it does not appear,
        // the fatal assertion keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Columns over LZZIC, LZZPR, LZZIN, LZZC1, TEQ.TEQNA, LZZUN, held across new recordsets.
    void useLabelColumns()
    {
        // Binding has already made a column for each field, so those go first; otherwise the six
        // would be added behind them.
        grid.Columns().Clear();
        const char* fields[] = {"LZZIC", "LZZPR", "LZZIN", "LZZC1", "TEQ.TEQNA", "LZZUN"};
        for (const char* field : fields) {
            DBGridColumn& column = grid.Columns().Add(grid.Columns().Count(), field);
            column.setCaption(field);
        }
        // Holding comes last, once all six are there, so that a later Refresh of the data control
        // does not replace them with a column per field.
        grid.HoldFields();
    }

    // Finds the row by LZZUN, not by the key. A number without a row gives a null value, which the
    // deletion test uses to see that a row is gone.
    QVariant stored(int unique, const char* field)
    {
        return scalar(*control.Database(), QStringLiteral("SELECT %1 FROM A WHERE LZZUN = %2").arg(field).arg(unique));
    }

    // Types into the open cell editor, or into the grid when none is open.
    void type(const QString& text)
    {
        // The target is looked up again for each character: the first one may go to the grid and
        // open an editor, which then has to receive the rest.
        for (const QChar character : text) {
            QWidget* target = grid.editorWidget() ? grid.editorWidget() : static_cast<QWidget*>(&grid);
            QTest::keyClick(target, character.toLatin1());
        }
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = grid.editorWidget() ? grid.editorWidget() : static_cast<QWidget*>(&grid);
        QTest::keyClick(target, key, modifiers);
    }

    // The point is in viewport coordinates, so it belongs with events sent to grid.viewport() and
    // needs a row that is scrolled into view.
    QPoint cellCentre(int row, int column) { return grid.visualRect(grid.model()->index(row, column)).center(); }

    // Members are destroyed in reverse order, so the grid goes before the data control it is bound
    // to. Keep the grid declared last.
    DatabasePtr db;
    DataControl control;
    DBGrid grid;
};

TEST_F(DBGridTest, ShowsTheRecordsetsRowsAndMakesAColumnPerField)
{
    EXPECT_EQ(grid.model()->rowCount(), kRows);
    ASSERT_EQ(grid.Columns().Count(), control.Recordset()->Fields().Count());
    EXPECT_EQ(grid.Columns(1).Caption(), "LZZIC");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "LZZIC");
    EXPECT_EQ(grid.model()->index(4, 1).data().toString(), "label 5");
    EXPECT_EQ(grid.model()->index(kRows - 1, 1).data().toString(), "label 120");
    EXPECT_EQ(grid.Columns().Count() - 1, grid.Columns().indexOf(&grid.Columns(grid.Columns().Count() - 1)));
    // The grid stands where the data control stands.
    control.Recordset()->Move(9);
    EXPECT_EQ(grid.currentRecord(), 9);
    EXPECT_EQ(grid.Bookmark(), control.Recordset()->Bookmark());
    EXPECT_DAO_ERROR(grid.Columns(99), vbErr::SubscriptOutOfRange);

    // Held columns stay through a rebinding; cleared ones are made again from the fields.
    grid.Columns().Remove(0);
    // The key column has just been removed, and holding the rest keeps it away: LZZIC is column 0
    // after this ReBind, while after ClearFields the key is back in front.
    grid.HoldFields();
    grid.ReBind();
    EXPECT_EQ(grid.Columns(0).DataField(), "LZZIC");
    grid.ClearFields();
    grid.ReBind();
    EXPECT_EQ(grid.Columns().Count(), control.Recordset()->Fields().Count());
    EXPECT_EQ(grid.Columns(0).DataField(), "G_TZZPC");
    EXPECT_EQ(grid.currentRecord(), 9);

    // Columns appended together follow those there, each over its field, in one header.
    grid.Columns().Clear();
    grid.Columns().Add(0, "LZZIC");
    grid.Columns().Append({"LZZUN", "TEQ.TEQNA"});
    // Fatal on failure, because the reads below index columns 1 and 2.
    ASSERT_EQ(grid.model()->columnCount(), 3);
    EXPECT_EQ(grid.horizontalHeader()->count(), 3);
    EXPECT_EQ(grid.Columns(2).DataField(), "TEQ.TEQNA");
    EXPECT_EQ(grid.model()->index(4, 0).data().toString(), "label 5");
    EXPECT_EQ(grid.model()->index(4, 1).data().toString(), "5");
    EXPECT_EQ(grid.model()->index(4, 2).data().toString(), "Rack 1");
    EXPECT_EQ(grid.currentRecord(), 9);
}

TEST_F(DBGridTest, ColumnSettingsShapeTheCells)
{
    useLabelColumns();
    DBGridColumn& text = grid.Columns(0);
    // Widths are in twips, 1440 to the inch: 2250 make 150 pixels at 96 dots per inch.
    text.setWidth(2250);
    text.setButton(true);
    DBGridColumn& flag = grid.Columns(1);
    flag.valueItems().Presentation = ValuePresentation::CheckBox;
    flag.ValueItemsChanged();
    DBGridColumn& number = grid.Columns(2);
    // Translate shows a listed text in place of the stored number. Only 0 and 1 are listed here,
    // so a stored 2 shows as itself.
    number.valueItems().Translate = true;
    number.valueItems().Add(0, "none");
    number.valueItems().Add(1, "one");
    number.ValueItemsChanged();
    grid.Columns(3).setVisible(false);
    grid.Columns(5).setLocked(true);
    grid.Columns(5).setNumberFormat("000");
    // Order changes the place on screen only. The column is still number 4 in Columns and in the
    // model, and the header maps visual place 0 to it.
    grid.Columns(4).setOrder(0);

    QAbstractItemModel* model = grid.model();
    EXPECT_EQ(grid.columnWidth(0), TwipsToPixelsX(2250));
    EXPECT_TRUE(grid.isColumnHidden(3));
    EXPECT_FALSE(grid.Columns(3).Visible());
    EXPECT_EQ(grid.horizontalHeader()->logicalIndex(0), 4);
    EXPECT_EQ(grid.Columns(4).Order(), 0);
    EXPECT_EQ(model->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // A check box cell carries its value in the check state alone and has no text to draw beside
    // it.
    EXPECT_TRUE(model->index(0, 1).data().toString().isEmpty());
    EXPECT_EQ(model->index(0, 2).data().toString(), "one");  // LZZIN 1
    EXPECT_EQ(model->index(1, 2).data().toString(), "2");    // not listed: as stored
    EXPECT_EQ(model->index(6, 5).data().toString(), "007");
    EXPECT_FALSE(model->index(0, 5).flags() & Qt::ItemIsEditable);
    EXPECT_EQ(model->index(0, 4).data().toString(), "Rack 1");

    // The cell button shows on the current cell and raises ButtonClick.
    std::vector<int> clicked;
    QObject::connect(&grid, &DBGrid::ButtonClick, [&](int column) { clicked.push_back(column); });
    // The cell has to be current before its button can be clicked. The point three pixels in from
    // the right edge is meant to hit that button.
    grid.setCol(0);
    const QRect cell = grid.visualRect(model->index(grid.currentRecord(), 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_EQ(clicked, std::vector<int>{0});

    // A click on a check box cell toggles it; leaving the row writes it.
    grid.setCol(1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid.currentRecord(), 1));
    EXPECT_TRUE(grid.DataChanged());
    // Update writes the pending row without leaving it. Label 1 began as True, so the one toggle
    // stores 0.
    EXPECT_TRUE(grid.Update());
    EXPECT_EQ(stored(1, "LZZPR").toInt(), 0);
}

TEST_F(DBGridTest, TypingRaisesTheEditEventsAndLeavingTheRowWritesTheChangedFieldsOnce)
{
    useLabelColumns();
    grid.Columns(0).setDataWidth(30);
    std::vector<QString> events;
    // The key is passed by reference and read again after the handler: 0 swallows the character,
    // another code replaces it. Typing "x*y" therefore leaves "xY" in the cell.
    QObject::connect(&grid, &DBGrid::KeyPress, [&](int& key) {
        events.push_back(QStringLiteral("KeyPress %1").arg(QChar(key)));
        if (key == '*')
            key = 0;  // dropped
        else if (key == 'y')
            key = 'Y';  // changed
    });
    QObject::connect(&grid, &DBGrid::BeforeColEdit,
                     [&](int col, int, bool&) { events.push_back(QStringLiteral("BeforeColEdit %1").arg(col)); });
    QObject::connect(&grid, &DBGrid::Change, [&] { events.push_back("Change"); });
    QObject::connect(&grid, &DBGrid::BeforeColUpdate, [&](int col, const QVariant& old, bool&) {
        events.push_back(QStringLiteral("BeforeColUpdate %1 %2").arg(col).arg(old.toString()));
    });
    QObject::connect(&grid, &DBGrid::AfterColUpdate,
                     [&](int col) { events.push_back(QStringLiteral("AfterColUpdate %1").arg(col)); });
    QObject::connect(&grid, &DBGrid::AfterColEdit,
                     [&](int col) { events.push_back(QStringLiteral("AfterColEdit %1").arg(col)); });
    QObject::connect(&grid, &DBGrid::BeforeUpdate, [&](bool&) { events.push_back("BeforeUpdate"); });
    QObject::connect(&grid, &DBGrid::AfterUpdate, [&] { events.push_back("AfterUpdate"); });

    grid.setCol(0);
    type("x*y");
    EXPECT_TRUE(grid.EditActive());
    EXPECT_TRUE(grid.CurrentCellModified());
    EXPECT_EQ(grid.Columns(0).Text(), "xY");
    key(Qt::Key_Return);
    EXPECT_FALSE(grid.EditActive());
    EXPECT_TRUE(grid.DataChanged());
    EXPECT_EQ(grid.Col(), 0);                             // Enter ends the edit where it is
    EXPECT_EQ(stored(1, "LZZIC").toString(), "label 1");  // not written before the row is left

    // Changed outside the grid meanwhile: a field the grid did not change keeps that value.
    db->Execute("UPDATE A SET LZZC1 = 'outside' WHERE LZZUN = 1", dbFailOnError);
    // Down leaves row 0 and so writes it. Only LZZIC is set, which is why the LZZC1 text stored
    // meanwhile by the other connection survives.
    key(Qt::Key_Down);
    EXPECT_EQ(stored(1, "LZZIC").toString(), "xY");
    EXPECT_EQ(stored(1, "LZZC1").toString(), "outside");
    EXPECT_FALSE(grid.DataChanged());
    EXPECT_EQ(control.Recordset()->AbsolutePosition(), 1);
    // The column events all belong to Enter, whose own KeyPress comes first; the two row events
    // wait for Down, which yields no KeyPress. The dropped '*' has a KeyPress but no Change, and
    // BeforeColEdit comes once, when the first accepted character opens the editor.
    EXPECT_EQ(events, (std::vector<QString>{"KeyPress x", "BeforeColEdit 0", "Change", "KeyPress *", "KeyPress y",
                                            "Change", "KeyPress \r", "BeforeColUpdate 0 label 1", "AfterColUpdate 0",
                                            "AfterColEdit 0", "BeforeUpdate", "AfterUpdate"}));
}

// A row key that cannot move (Down and Page Down on the last row, Up and Page Up on the first) is
// still the grid's: it goes no further, so that a scroll area around the grid does not scroll.
TEST_F(DBGridTest, RowKeysAtTheEndsGoNoFurtherThanTheGrid)
{
    const int last = grid.model()->rowCount() - 1;
    ASSERT_EQ(last, kRows - 1);
    for (const auto& [row, key] :
         {std::pair{last, Qt::Key_Down}, {last, Qt::Key_PageDown}, {0, Qt::Key_Up}, {0, Qt::Key_PageUp}}) {
        grid.setCurrentIndex(grid.model()->index(row, 0));
        // An ignored key event is handed on to the parent widget, so its accepted flag tells
        // whether the grid kept it. The event is built here because QTest::keyClick gives no
        // access to the one it sends.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&grid, &press);
        EXPECT_TRUE(press.isAccepted()) << row << " " << key;
        EXPECT_EQ(grid.currentIndex().row(), row);
    }
}

// Cancelling BeforeColUpdate drops the typed text when the edit ends, so the row no longer counts
// as changed and leaving it writes nothing.
TEST_F(DBGridTest, CancellingAColumnUpdateRestoresTheOldValue)
{
    useLabelColumns();
    QObject::connect(&grid, &DBGrid::BeforeColUpdate, [&](int, const QVariant&, bool& cancel) { cancel = true; });
    grid.setCol(0);
    type("zz");
    key(Qt::Key_Return);
    EXPECT_EQ(grid.Columns(0).Text(), "label 1");
    EXPECT_FALSE(grid.DataChanged());
    key(Qt::Key_Down);
    EXPECT_EQ(stored(1, "LZZIC").toString(), "label 1");
}

TEST_F(DBGridTest, AFailedWriteRaisesErrorKeepsTheEditAndWritesNothing)
{
    useLabelColumns();
    std::vector<int> errors;
    QString description;
    QObject::connect(&grid, &DBGrid::Error, [&](const VbError& error, int& response) {
        errors.push_back(error.Number);
        description = error.Description;
        response = vb::vbDataErrContinue;
    });
    int beforeUpdates = 0;
    QObject::connect(&grid, &DBGrid::BeforeUpdate, [&](bool&) { ++beforeUpdates; });
    grid.setCol(2);
    // A valid change to a second field is pending along with the text that is too long. It shows
    // later that a failed write leaves the whole row alone, not just the bad field.
    type("7");
    key(Qt::Key_Return);
    grid.setCol(0);
    // LZZIC is Text(30): its editor takes no more, so the longer text comes by the column.
    grid.Columns(0).setText(QString(31, 'w'));
    key(Qt::Key_Down);
    EXPECT_EQ(errors, std::vector<int>{err::FieldTooSmall});
    // Only the first 20 characters are compared, so the rest of the message is free to differ.
    EXPECT_TRUE(description.startsWith(DaoErrorText(err::FieldTooSmall).left(20))) << description.toStdString();
    EXPECT_EQ(beforeUpdates, 1);
    EXPECT_EQ(grid.currentRecord(), 0);  // the grid stays on the row
    EXPECT_TRUE(grid.DataChanged());
    EXPECT_EQ(grid.Columns(0).Text(), QString(31, 'w'));
    EXPECT_EQ(stored(1, "LZZIC").toString(), "label 1");
    EXPECT_EQ(stored(1, "LZZIN").toInt(), 1);  // nothing of the row was written

    // Left at its default, the response shows the database's message.
    QObject::disconnect(&grid, &DBGrid::Error, nullptr, nullptr);
    // The prompt comes up while Update runs, so the expected message has to be registered before
    // that call.
    ScriptedResponder prompts;
    prompts.expectMessage(DaoErrorText(err::FieldTooSmall).left(20));
    EXPECT_FALSE(grid.Update());
    prompts.verifyAllShown();

    grid.Columns(0).setText("short");
    EXPECT_TRUE(grid.Update());
    EXPECT_EQ(stored(1, "LZZIC").toString(), "short");
    // The 7 was kept pending through both failed writes and is stored together with the shortened
    // text.
    EXPECT_EQ(stored(1, "LZZIN").toInt(), 7);
}

TEST_F(DBGridTest, AJoinedRowWritesEachFieldToItsOwnTable)
{
    useLabelColumns();
    // Two records on from the first, so the row edited is the one with LZZUN 3.
    control.Recordset()->Move(2);
    grid.Columns(0).setValue("joined");
    grid.Columns(4).setValue("Rack One");
    EXPECT_TRUE(grid.Update());
    EXPECT_EQ(stored(3, "LZZIC").toString(), "joined");
    EXPECT_EQ(scalar(*db, "SELECT TEQNA FROM TEQ WHERE G_TZZPC = 1").toString(), "Rack One");
    // All labels share the one TEQ row, so renaming it through the third label must show in the
    // first row as well.
    EXPECT_EQ(grid.model()->index(0, 4).data().toString(), "Rack One");
}

TEST_F(DBGridTest, MovingTheDataControlWritesThePendingRow)
{
    useLabelColumns();
    int beforeUpdates = 0;
    QObject::connect(&grid, &DBGrid::BeforeUpdate, [&](bool&) { ++beforeUpdates; });
    grid.Columns(0).setValue("moved");
    // The move starts at the data control, not at a key in the grid. The grid must write its
    // pending row before the recordset goes on.
    control.Recordset()->MoveNext();
    EXPECT_EQ(stored(1, "LZZIC").toString(), "moved");
    EXPECT_EQ(grid.currentRecord(), 1);

    grid.Columns(0).setValue("stays");
    control.Recordset()->Move(0);  // "move by zero rows" writes where it stands
    EXPECT_EQ(stored(2, "LZZIC").toString(), "stays");
    // One BeforeUpdate for each of the two writes: the move to the next row and the move by zero
    // rows.
    EXPECT_EQ(beforeUpdates, 2);

    // A cancelled BeforeUpdate keeps the edit and the data control where it is.
    QObject::connect(&grid, &DBGrid::BeforeUpdate, [&](bool& cancel) { cancel = true; });
    grid.Columns(0).setValue("kept");
    control.Recordset()->MoveNext();
    // The refused write holds back the move too, so the pending "kept" is not parted from its row.
    EXPECT_EQ(control.Recordset()->AbsolutePosition(), 1);
    EXPECT_TRUE(grid.DataChanged());
    // Clearing the flag throws the pending value away, and the cell shows the stored text again.
    grid.setDataChanged(false);
    EXPECT_EQ(grid.Columns(0).Text(), "stays");
}

TEST_F(DBGridTest, APasteGoesThroughTheKeyFilterAndTheLengthLimit)
{
    useLabelColumns();
    // The limit is counted in characters and is shorter than the stored "label 1", which the first
    // part of the test needs.
    grid.Columns(0).setDataWidth(4);
    QObject::connect(&grid, &DBGrid::KeyPress, [&](int& key) {
        if (key == '*' || key == '?')
            key = 0;
    });
    grid.setCol(0);
    // A stored value longer than the limit is shown whole and stays as it is.
    grid.setEditActive(true);
    EXPECT_EQ(grid.SelText(), "label 1");  // the editor opens with the text selected
    EXPECT_FALSE(grid.CurrentCellModified());
    key(Qt::Key_Escape);
    grid.Columns(0).setValue("xy");
    ASSERT_TRUE(grid.Update());

    QApplication::clipboard()->setText("a*b?cdef");
    grid.setEditActive(true);
    auto* editor = qobject_cast<QLineEdit*>(grid.editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(grid.SelLength(), 2);
    // Replaces the selected "xy" with nothing, so the paste starts from an empty editor.
    grid.setSelText("");
    EXPECT_EQ(grid.SelLength(), 0);
    // The filter runs before the limit: "a*b?cdef" loses '*' and '?' to become "abcdef" and is
    // then cut to "abcd". Cutting first would leave only "ab".
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "abcd");
    EXPECT_EQ(grid.SelStart(), 4);
}

TEST_F(DBGridTest, HighlightedRowsStayThroughScrollingAndRequery)
{
    useLabelColumns();
    int selChanges = 0;
    QObject::connect(&grid, &DBGrid::SelChange, [&](bool&) { ++selChanges; });
    QWidget* selectors = grid.verticalHeader()->viewport();
    // A point just inside the record selector of a row, in the coordinates of the vertical
    // header's viewport. The row has to be in view.
    const auto selectorOf = [&](int row) { return QPoint(4, grid.rowViewportPosition(row) + 3); };
    QTest::mousePress(selectors, Qt::LeftButton, {}, selectorOf(1));
    // The move events are built by hand so that they state the left button as held, which makes
    // them a drag from row 1 to row 5.
    for (int row = 2; row <= 5; ++row) {
        QMouseEvent move(QEvent::MouseMove, selectorOf(row), selectors->mapToGlobal(selectorOf(row)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(selectors, &move);
    }
    QTest::mouseRelease(selectors, Qt::LeftButton, {}, selectorOf(5));
    EXPECT_GE(selChanges, 1);

    // Reads LZZUN through the stored bookmarks instead of row numbers, so it can check highlighted
    // rows that have been scrolled away or shifted.
    const auto selectedUniques = [&] {
        std::vector<int> uniques;
        for (int i = 0; i < grid.SelBookmarks().Count(); ++i)
            uniques.push_back(grid.Columns(5).CellValue(grid.SelBookmarks().Item(i)).toInt());
        return uniques;
    };
    const std::vector<int> rows2to6 = {2, 3, 4, 5, 6};
    EXPECT_EQ(selectedUniques(), rows2to6);

    grid.scrollToBottom();
    grid.verticalScrollBar()->setValue(0);
    EXPECT_EQ(selectedUniques(), rows2to6);

    // A label deleted elsewhere leaves the highlight at the requery; a new one is not highlighted.
    db->Execute("INSERT INTO A (LZZIC, LZZUN) VALUES ('new', 0)", dbFailOnError);
    // The new label has LZZUN 0 and sorts first, moving the others down one row. A highlight kept
    // by row number would now cover 1 to 5.
    control.Recordset()->Requery();
    grid.Refresh();
    EXPECT_EQ(grid.model()->rowCount(), kRows + 1);
    EXPECT_EQ(selectedUniques(), rows2to6);
    // With label 0 in front, row 4 holds LZZUN 4, a highlighted row and the next to be deleted.
    grid.verticalScrollBar()->setValue(4);  // the first row shown goes at the requery
    ASSERT_EQ(grid.Columns(5).CellValue(grid.FirstRow()).toInt(), 4);
    db->Execute("DELETE FROM A WHERE LZZUN = 4", dbFailOnError);
    control.Recordset()->Requery();
    grid.Refresh();
    EXPECT_EQ(selectedUniques(), (std::vector<int>{2, 3, 5, 6}));
    // Remove takes a position in the list of highlighted rows, so 0 drops LZZUN 2. Three are left,
    // which makes index 3 the first one out of range.
    grid.SelBookmarks().Remove(0);
    EXPECT_EQ(selectedUniques(), (std::vector<int>{3, 5, 6}));
    EXPECT_DAO_ERROR(grid.SelBookmarks().Item(3), vbErr::SubscriptOutOfRange);
}

TEST_F(DBGridTest, RowAndCellStylesShowInThePaintedCells)
{
    useLabelColumns();
    // Without a marquee the current cell is not marked in any way that could change the sampled
    // pixels.
    grid.setMarqueeStyle(dbgNoMarquee);
    grid.setFetchRowStyle(true);
    grid.Columns(3).setFetchStyle(true);
    int rowFetches = 0;
    QObject::connect(&grid, &DBGrid::FetchRowStyle, [&](int, const QByteArray& bookmark, DBGridStyle& style) {
        ++rowFetches;
        if (grid.Columns(5).CellValue(bookmark).toInt() == 2)
            style.setBackColor(0x0000FF);  // &HBBGGRR: red
    });
    // A solid 12 by 6 block in a colour used nowhere else here, so its pixels can be counted in
    // the image.
    QPixmap arrow(12, 6);
    arrow.fill(QColor(0, 128, 0));
    QObject::connect(&grid, &DBGrid::FetchCellStyle,
                     [&](int, int, const QByteArray& bookmark, int col, DBGridStyle& style) {
                         if (col == 3 && grid.Columns(5).CellValue(bookmark).toInt() == 3)
                             style.setBackColor(0xFF0000);  // blue
                         if (col == 3 && grid.Columns(5).CellValue(bookmark).toInt() == 4)
                             style.ForegroundPicture = arrow;  // a picture alone
                     });
    const QImage image = grid.viewport()->grab().toImage();
    // Samples near the top right corner of a cell, away from text that starts at the left. The
    // grabbed image is in device pixels, hence the factor.
    const auto pixelAt = [&](int row, int column) {
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        return image.pixelColor(QPoint(cell.right() - 3, cell.top() + 3) * image.devicePixelRatio());
    };
    EXPECT_EQ(pixelAt(1, 0), QColor(255, 0, 0));
    // The row style reaches column 3 too, as the cell handler sets nothing for this row. One row
    // further down the cell style colours column 3 alone.
    EXPECT_EQ(pixelAt(1, 3), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(2, 3), QColor(0, 0, 255));
    EXPECT_NE(pixelAt(2, 0), QColor(0, 0, 255));
    EXPECT_NE(pixelAt(0, 0), QColor(255, 0, 0));
    const QRect pictured = grid.visualRect(grid.model()->index(3, 3));
    // Counts green along the middle line of the cell, one sample for each logical pixel. Exactly
    // 12 means the picture was drawn once and at its own width.
    int green = 0;
    for (int x = pictured.left(); x <= pictured.right(); ++x)
        green += image.pixelColor(QPoint(x, pictured.center().y()) * image.devicePixelRatio()) == QColor(0, 128, 0);
    EXPECT_EQ(green, 12);
    EXPECT_TRUE(grid.model()->index(3, 3).data().toString().isEmpty());
    EXPECT_GT(rowFetches, 0);
    EXPECT_LE(rowFetches, grid.VisibleRows());  // once per row painted
}

TEST_F(DBGridTest, TheLeadingSplitKeepsItsColumnInViewWhileTheOtherScrolls)
{
    useLabelColumns();
    // Six columns of 3000 twips are 1200 pixels at 96 dots per inch, wider than the 640-pixel
    // grid, so there is something to scroll sideways.
    for (int column = 0; column < grid.Columns().Count(); ++column)
        grid.Columns(column).setWidth(3000);
    grid.AddSplit();
    grid.setSplitSize(0, 1500);
    grid.Columns(0).setWidth(1500);
    // The leading split keeps column 0 alone and the other split hides just that one, so no column
    // shows twice.
    for (int column = 1; column < grid.Columns().Count(); ++column)
        grid.setSplitColumnVisible(0, column, false);
    grid.setSplitColumnVisible(1, 0, false);
    ASSERT_EQ(grid.SplitCount(), 2);
    QTableView* left = grid.splitView(0);
    EXPECT_EQ(left->width(), TwipsToPixelsX(1500));
    EXPECT_LT(left->geometry().right(), grid.viewport()->geometry().left());

    // Scrolls the main split only; the leading split must still have column 0 at its left edge.
    grid.setLeftCol(4);
    EXPECT_EQ(grid.LeftCol(), 4);
    EXPECT_EQ(left->columnAt(2), 0);
    EXPECT_EQ(left->model()->index(0, 0).data().toString(), "label 1");
    // The cell button of the leading split's current cell raises ButtonClick.
    std::vector<int> clicked;
    QObject::connect(&grid, &DBGrid::ButtonClick, [&](int column) { clicked.push_back(column); });
    grid.Columns(0).setButton(true);
    grid.setCol(0);
    // The rectangle and the click both use the leading view, since column 0 is hidden in the main
    // split and has no place there.
    const QRect cell = left->visualRect(grid.currentIndex());
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_EQ(clicked, std::vector<int>{0});
    // Both splits scroll with the rows.
    grid.verticalScrollBar()->setValue(50);
    // The grid's one scroll bar drives both views, and its value is the number of the first row
    // shown.
    EXPECT_EQ(left->rowAt(0), 50);
    EXPECT_EQ(grid.rowAt(0), 50);
    // A move of the data control out of view, with the current cell in the leading split, brings
    // the row into view in both splits.
    control.Recordset()->FindFirst("LZZUN = 3");
    // LZZUN 3 is row 2. The rows stood at 50, so scrolling up just far enough leaves row 2 at the
    // top of both splits, and the current column stays 0.
    ASSERT_EQ(grid.currentIndex(), grid.model()->index(2, 0));
    EXPECT_EQ(left->rowAt(0), 2);
    EXPECT_EQ(grid.rowAt(0), 2);
}

TEST_F(DBGridTest, PositionMembersCountFromTheFirstRowShown)
{
    // Record 10 becomes the first row shown, which is "label 11"; RowBookmark counts on from
    // there, so 2 gives "label 13".
    grid.verticalScrollBar()->setValue(10);
    EXPECT_EQ(grid.Columns(1).CellText(grid.FirstRow()), "label 11");
    EXPECT_EQ(grid.Columns(1).CellText(grid.RowBookmark(2)), "label 13");
    // Row is counted from the first row shown, not from the first record: 10 + 2 makes record 12
    // current.
    grid.setRow(2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.currentRecord(), 12);
    // GetBookmark counts from the current record instead, so -1 is the label before "label 13". An
    // offset past the last record gives an empty bookmark.
    EXPECT_EQ(grid.Columns(1).CellText(grid.GetBookmark(-1)), "label 12");
    EXPECT_TRUE(grid.GetBookmark(kRows).isEmpty());
    EXPECT_GT(grid.VisibleRows(), 3);
    EXPECT_EQ(control.Recordset()->Fields("LZZIC").Value().toString(), "label 13");

    int posted = 0;
    QObject::connect(&grid, &DBGrid::PostEvent, [&](int id) { posted = id; });
    grid.PostMsg(2);
    // PostMsg only queues the event. The handler has not run yet and does so once events are
    // processed.
    EXPECT_EQ(posted, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, 2);
}

TEST_F(DBGridTest, AComboColumnStoresTheChosenItemsValueAndRefusesUnlistedTexts)
{
    useLabelColumns();
    DBGridColumn& number = grid.Columns(2);
    ValueItems& items = number.valueItems();
    items.Presentation = ValuePresentation::ComboBox;
    items.Translate = true;
    // Validate limits the column to its listed items, which makes the combo box open without a
    // text field to type in.
    items.Validate = true;
    items.Add(0, "zero");
    items.Add(1, "one");
    items.Add(2, "two");
    number.ValueItemsChanged();
    std::vector<int> picked;
    QObject::connect(&grid, &DBGrid::ComboSelect, [&](int column) { picked.push_back(column); });

    grid.setCol(2);
    grid.setEditActive(true);
    auto* combo = qobject_cast<QComboBox*>(grid.editorWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "one");
    EXPECT_FALSE(combo->isEditable());  // Validate: only the listed texts
    combo->setCurrentIndex(2);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
    // test emits it to stand for the click.
    emit combo->activated(2);
    EXPECT_EQ(picked, std::vector<int>{2});
    key(Qt::Key_Return);
    EXPECT_TRUE(grid.Update());
    // The chosen text is "two", but what is stored is the item's value, 2.
    EXPECT_EQ(stored(1, "LZZIN").toInt(), 2);

    // A check box picks the other of its two values and says so as ComboSelect.
    grid.Columns(1).valueItems().Presentation = ValuePresentation::CheckBox;
    grid.setCol(1);
    key(Qt::Key_Space);
    EXPECT_EQ(picked, (std::vector<int>{2, 1}));
    // Label 1 holds True, so Space turns it to 0. That value is pending in the grid; the test does
    // not write it.
    EXPECT_EQ(grid.Columns(1).Value().toInt(), 0);
}

TEST_F(DBGridTest, HeaderAndScrollEventsReportAndCanBeCancelled)
{
    useLabelColumns();
    std::vector<int> heads;
    QObject::connect(&grid, &DBGrid::HeadClick, [&](int column) { heads.push_back(column); });
    // All three handlers capture this by reference, so the same actions are first refused and
    // then, once it is false, let through.
    bool refuse = true;
    QObject::connect(&grid, &DBGrid::ColResize, [&](int, bool& cancel) { cancel = refuse; });
    QObject::connect(&grid, &DBGrid::ColMove, [&](int, bool& cancel) { cancel = refuse; });
    QObject::connect(&grid, &DBGrid::Scroll, [&](bool& cancel) { cancel = refuse; });

    QHeaderView* header = grid.horizontalHeader();
    // Five pixels inside the section, clear of the edge where a press would start a resize.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(heads, std::vector<int>{2});
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(header->sectionViewportPosition(4) + 5, 5));
    // The shift click extends the selection from column 2 to column 4. Column 3, never clicked,
    // must be highlighted as well.
    EXPECT_EQ(std::pair(grid.SelStartCol(), grid.SelEndCol()), std::pair(2, 4));
    EXPECT_EQ(grid.model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(),
              grid.palette().color(QPalette::Highlight));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    EXPECT_EQ(grid.SelStartCol(), -1);

    const int width = grid.columnWidth(1);
    header->resizeSection(1, width + 40);
    // The header has already taken the new size when the event comes, so a refusal means putting
    // the old width back.
    EXPECT_EQ(grid.columnWidth(1), width);
    // Moving is allowed by the setting first, so that the refusal seen below comes from the
    // ColMove handler.
    grid.setAllowColMove(true);
    header->moveSection(0, 3);
    EXPECT_EQ(header->logicalIndex(0), 0);
    grid.verticalScrollBar()->setValue(20);
    EXPECT_EQ(grid.rowAt(0), 0);

    refuse = false;
    header->resizeSection(1, width + 40);
    // Width is kept in whole twips, so the expected pixel width is converted and cut to an int
    // before the comparison.
    EXPECT_EQ(grid.Columns(1).Width(), int(PixelsToTwipsX(width + 40)));
    grid.verticalScrollBar()->setValue(20);
    EXPECT_EQ(grid.rowAt(0), 20);
}

TEST_F(DBGridTest, ColumnsFitTheGridOrTheirTexts)
{
    useLabelColumns();
    grid.Columns(0).AutoSize();
    const int fitted = grid.columnWidth(0);
    // The exact margin depends on the style, so the width is only bounded: at least the text
    // "label 10", and less than twice that.
    EXPECT_GE(fitted, grid.fontMetrics().horizontalAdvance("label 10"));
    EXPECT_LT(fitted, grid.fontMetrics().horizontalAdvance("label 10") * 2);

    const int widthBefore = grid.Columns(3).Width();
    grid.setFitColumns(true);
    int total = 0;
    for (int column = 0; column < grid.Columns().Count(); ++column)
        total += grid.columnWidth(column);
    // Sharing the viewport among the columns rounds each width to whole pixels, hence a tolerance
    // of one pixel for each column.
    EXPECT_NEAR(total, grid.viewport()->width(), grid.Columns().Count());
    // Fitting changes what is shown, not the setting: Width still gives the value from before
    // while columnWidth gives the fitted one.
    EXPECT_EQ(grid.Columns(3).Width(), widthBefore);
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
}

TEST_F(DBGridTest, ACellDragReportsItsStartAndDropAndAPlainClickClearsTheHighlight)
{
    useLabelColumns();
    std::vector<std::pair<int, int>> dragged;  // (unique, column)
    // The handler gets the cell where the press began, row 2 with LZZUN 3, although the pointer
    // has moved on by then. Calling Drag here starts the drag that ends in DragDrop.
    QObject::connect(&grid, &DBGrid::DragCell, [&](int, const QByteArray& bookmark, int col) {
        dragged.emplace_back(grid.Columns(5).CellValue(bookmark).toInt(), col);
        grid.Drag();
    });
    std::vector<int> droppedOnRows;
    QObject::connect(&grid, &DBGrid::DragDrop, [&](QObject* source, double, double y) {
        EXPECT_EQ(source, &grid);
        droppedOnRows.push_back(grid.RowContaining(y));
    });
    QWidget* cells = grid.viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, cellCentre(2, 1));
    // Three moves follow the press, yet the expected list has one entry: DragCell comes once for a
    // drag.
    for (const int row : {3, 4, 5}) {
        QMouseEvent move(QEvent::MouseMove, cellCentre(row, 1), cells->mapToGlobal(cellCentre(row, 1)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cells, &move);
    }
    QTest::mouseRelease(cells, Qt::LeftButton, {}, cellCentre(5, 1));
    EXPECT_EQ(dragged, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(droppedOnRows, std::vector<int>{5});
    // Thirty units past the top of a row, or the left of a column, lie inside it, so each lookup
    // must return the number it began with.
    EXPECT_EQ(grid.RowContaining(grid.RowTop(4) + 30), 4);
    EXPECT_EQ(grid.ColContaining(grid.Columns(2).Left() + 30), 2);
    EXPECT_EQ(grid.ColContaining(0), -1);  // the record selectors

    grid.SelBookmarks().Add(grid.RowBookmark(7));
    // Connected after the bookmark is added, so only changes made by the clicks count. The Ctrl
    // click keeps the highlight, and the plain click clears it with a single SelChange.
    int selChanges = 0;
    QObject::connect(&grid, &DBGrid::SelChange, [&](bool&) { ++selChanges; });
    QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, cellCentre(1, 1));
    EXPECT_EQ(grid.SelBookmarks().Count(), 1);
    QTest::mouseClick(cells, Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_EQ(grid.SelBookmarks().Count(), 0);
    EXPECT_EQ(selChanges, 1);
}

TEST_F(DBGridTest, TheCaptionStandsAboveTheColumnHeaders)
{
    // Taken before the caption is set, to show afterwards that the headers moved down to make room
    // for it.
    const QRect headers = grid.horizontalHeader()->geometry();
    grid.setCaption("Vosta Labels: labels.CLD");
    QFont bold = grid.font();
    bold.setBold(true);
    grid.setCaptionFont(bold);
    auto* title = grid.findChild<QLabel*>("DBGridCaption");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), "Vosta Labels: labels.CLD");
    EXPECT_LE(title->geometry().bottom(), grid.horizontalHeader()->geometry().top());
    EXPECT_GT(grid.horizontalHeader()->geometry().top(), headers.top());
    EXPECT_TRUE(grid.CaptionFont().bold());
    grid.setCaption("");
    // An empty caption hides the label without deleting it, so the pointer found above is still
    // good here.
    EXPECT_FALSE(title->isVisible());
}

TEST_F(DBGridTest, AFontChangeSizesTheRowsAndTheCells)
{
    const int rowHeight = grid.RowHeight();
    QFont large = grid.font();
    large.setPointSize(large.pointSize() * 2);
    grid.setFont(large);
    EXPECT_GT(grid.RowHeight(), rowHeight);
    // Until a height is set, a row is the font's height plus 4 pixels.
    EXPECT_EQ(grid.rowHeight(0), grid.fontMetrics().height() + 4);
    // A bold style gives its cells the grid's font in bold.
    grid.setFetchRowStyle(true);
    QObject::connect(&grid, &DBGrid::FetchRowStyle,
                     [](int, const QByteArray&, DBGridStyle& style) { style.FontBold = true; });
    // Asking the model for the font is enough to raise FetchRowStyle. The style sets bold only, so
    // the size must come from the grid's doubled font.
    const QFont cellFont = grid.model()->index(0, 1).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(cellFont.bold());
    EXPECT_EQ(cellFont.pointSize(), large.pointSize());
    // A height set outright replaces the one derived from the font: 600 twips are 40 pixels at 96
    // dots per inch.
    grid.setRowHeight(600);
    EXPECT_EQ(grid.rowHeight(0), TwipsToPixelsY(600));
}

TEST_F(DBGridTest, TheDeleteKeyDeletesTheCurrentRowOnlyWhereAllowed)
{
    useLabelColumns();
    control.Recordset()->Move(4);
    // Deleting is off at first, so the key leaves label 5 alone. Below, it is allowed but refused
    // by BeforeDelete, and only the third press deletes.
    key(Qt::Key_Delete);
    EXPECT_EQ(stored(5, "LZZUN").toInt(), 5);

    grid.setAllowDelete(true);
    bool refuse = true;
    QObject::connect(&grid, &DBGrid::BeforeDelete, [&](bool& cancel) { cancel = refuse; });
    key(Qt::Key_Delete);
    EXPECT_EQ(stored(5, "LZZUN").toInt(), 5);
    refuse = false;
    key(Qt::Key_Delete);
    EXPECT_TRUE(stored(5, "LZZUN").isNull());
    EXPECT_EQ(grid.model()->rowCount(), kRows - 1);
    EXPECT_EQ(grid.Columns(5).Value().toInt(), 6);  // on the next row, as the data control is
    EXPECT_EQ(control.Recordset()->Fields("LZZUN").Value().toInt(), 6);
}

TEST_F(DBGridTest, AGridClosedWithAPendingEditWritesNothing)
{
    useLabelColumns();
    {
        // A second grid on the same data control, in its own block so that it is destroyed with a
        // value pending and an editor open. Its columns come from the fields, so column 1 is
        // LZZIC.
        DBGrid closing;
        closing.setDataSource(&control);
        closing.Columns(1).setValue("not kept");
        closing.setCol(1);
        closing.setEditActive(true);
        EXPECT_TRUE(closing.DataChanged());
    }
    EXPECT_EQ(stored(1, "LZZIC").toString(), "label 1");
}

TEST_F(DBGridTest, AnEmptyRecordsetShowsNoRowsAndTakesNoTyping)
{
    useLabelColumns();
    control.RecordSource = "SELECT A.*, TEQ.TEQNA FROM A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC WHERE A.LZZUN < 0";
    control.Refresh();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    // The six held columns stay although the new recordset has no rows.
    EXPECT_EQ(grid.Columns().Count(), 6);
    // Without a current row there is nothing to edit, so the keys open no editor and leave no
    // pending change.
    type("abc");
    EXPECT_FALSE(grid.EditActive());
    EXPECT_FALSE(grid.DataChanged());
    EXPECT_TRUE(grid.Bookmark().isEmpty());
    EXPECT_TRUE(grid.Columns(0).Value().isNull());
    EXPECT_EQ(grid.VisibleRows(), 0);

    // A recordset closed under the grid shows no rows either.
    control.RecordSource = "SELECT A.*, TEQ.TEQNA FROM A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC";
    control.Refresh();
    ASSERT_EQ(grid.model()->rowCount(), kRows);
    control.Recordset()->Close();
    // The grid is told to read again after the close, and takes a closed recordset as one with no
    // rows instead of failing.
    grid.Refresh();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_F(DBGridTest, EveryCharacterKeyReachesKeyPressEvenWithEditingOff)
{
    useLabelColumns();
    grid.setAllowUpdate(false);
    std::vector<int> keys;
    QObject::connect(&grid, &DBGrid::KeyPress, [&](int& key) { keys.push_back(key); });
    grid.setCol(0);
    type("a");
    key(Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 1);
    key(Qt::Key_Escape);
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_Left);  // no character
    // Tab, Escape and Ctrl+C arrive as their character codes 9, 27 and 3. Tab and Left still move
    // the current cell, to column 1 and back to 0.
    EXPECT_EQ(keys, (std::vector<int>{'a', 9, 27, 3}));
    EXPECT_FALSE(grid.EditActive());
    EXPECT_EQ(grid.Col(), 0);
}

// A window that holds a row's pending edit its own way: the grid shows its values over the stored
// row, Escape drops them, and the window's row writer writes them, the grid copying no cell.
TEST_F(DBGridTest, ARowEditHeldByItsWindowIsShownDroppedAndWrittenByItsWriter)
{
    // Keeps the pending values by field name where the grid asks by column number; each call
    // translates the number through the column's DataField. Two columns over one field would
    // therefore share a value.
    struct ByField : DBGridRowEdit {
        explicit ByField(const DBGridColumns& columns) : columns(columns) {}
        bool isEmpty() const override { return values.empty(); }
        bool changes(int column) const override { return values.count(field(column)) != 0; }
        // An unchanged column gives a null value. Testing changes first matters, because at throws
        // for a field that is not there.
        QVariant value(int column) const override { return changes(column) ? values.at(field(column)) : QVariant(); }
        void set(int column, const QVariant& value) override { values[field(column)] = value; }
        void clear() override { values.clear(); }
        // Turns the values back into column numbers for the grid. A value whose field has no
        // column is left out.
        std::map<int, QVariant> cells() const override
        {
            std::map<int, QVariant> cells;
            for (int column = 0; column < columns.Count(); ++column)
                if (changes(column))
                    cells[column] = value(column);
            return cells;
        }
        QString field(int column) const { return columns(column).DataField(); }

        const DBGridColumns& columns;
        std::map<QString, QVariant> values;
    };
    useLabelColumns();
    ByField held(grid.Columns());
    grid.gridModel()->setRowEdit(&held);
    QString storedWhenWriting;
    // The writer sets the fields on the recordset it is given and calls Update itself. It first
    // notes what LZZC1 holds, to show whether the grid had copied the edit there.
    grid.setRowWriter([&](Recordset& row) {
        storedWhenWriting = row.Fields("LZZC1").Value().toString();
        for (const auto& [field, value] : held.values)
            row.Fields(field).setValue(value);
        row.Update();
    });
    grid.setCol(3);
    type("typed");
    key(Qt::Key_Return);
    EXPECT_EQ(held.values, (std::map<QString, QVariant>{{"LZZC1", "typed"}}));
    EXPECT_EQ(grid.Columns(3).Text(), "typed");
    EXPECT_TRUE(grid.DataChanged());
    // Enter has closed the editor, so this Escape acts on the row: it empties the held values
    // through clear, and the stored "note" shows again.
    key(Qt::Key_Escape);
    EXPECT_TRUE(held.values.empty());
    EXPECT_EQ(grid.Columns(3).Text(), "note");
    EXPECT_FALSE(grid.DataChanged());

    type("again");
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    EXPECT_EQ(storedWhenWriting, "note") << "the writer writes the edit: the grid set no field";
    EXPECT_EQ(stored(1, "LZZC1").toString(), "again");
    // The writer does not empty the map, so it was the grid that cleared the edit after the write.
    EXPECT_TRUE(held.values.empty());
    // The held edit is a local object and is destroyed before the fixture's grid, so the grid must
    // let go of it first.
    grid.gridModel()->setRowEdit(nullptr);
}
