/*
 * Tests how SignalPresetsGrid moves presets between SDP_ and a FlexGrid. In the table a preset is
 * a row with flags; in the grid each flag has its own column, 1 to 5, with the names listed from
 * row 1 down. Most tests load through Sig_PstData_LoadSave(true), change cells directly and then
 * check the grid, or save with false and read the table. The last one types into the cell editor
 * to check the length limit.
 */
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/FlexGrid.h"
#include "signals/SignalDatabase.h"
#include "signals/SignalPresetsGrid.h"
#include "support/ScriptedResponder.h"
#include "support/X11Keys.h"

namespace {

class SignalPresetsGridTest : public SignalDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, since it creates the database file that openSignals
        // opens.
        SignalDatabaseTest::SetUp();
        db = openSignals();
        presets.setUp();
    }

    void addPreset(const QString& name, const QString& flags)
    {
        // The values are bound by position: the name first, then one per entry of
        // kSignalAttributeFields, whose order must match the columns SY to TR in the statement.
        QVariantList values{name};
        for (const QString& field : kSignalAttributeFields)
            values << (flags.split(',').contains(field) ? -1 : 0);
        db->Execute("INSERT INTO SDP_ (NA, NO, SY, FM, EN, MO, TR, LO) VALUES (?, '', ?, ?, ?, ?, ?, 0)", values);
    }

    // The names of a grid column from row 1 down to its last name.
    QStringList columnNames(int col) const
    {
        // Only blanks after the last name are dropped. A blank between two names stays in the
        // list, so a gap in the column shows.
        QStringList names;
        for (int row = 1; row < grid.Rows(); ++row)
            names << grid.TextMatrix(row, col);
        while (!names.isEmpty() && names.last().isEmpty())
            names.removeLast();
        return names;
    }

    // Every preset row as "name:flag".
    QStringList rows()
    {
        QStringList found;
        for (auto rs = db->OpenRecordset("SELECT * FROM SDP_ ORDER BY G_TZZPC", dao::dbOpenSnapshot); !rs->EOF_();
             rs->MoveNext()) {
            QStringList flags;
            for (const QString& field : kSignalAttributeFields)
                if (rs->Fields(field).Value().toInt() != 0)
                    flags << field;
            found << rs->Fields("NA").Value().toString() + ":" + flags.join(',');
        }
        return found;
    }

    dao::DatabasePtr db;
    FlexGrid grid;
    // Takes the grid by reference, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    SignalPresetsGrid presets{grid};
};

TEST_F(SignalPresetsGridTest, LoadShowsEachFlagInItsColumnAndSaveWritesARowPerCell)
{
    addPreset("Video", "SY,FM");
    addPreset("Audio", "SY");
    addPreset("PAL", "EN");
    ASSERT_TRUE(presets.Sig_PstData_LoadSave(true, *db));
    EXPECT_EQ(grid.Rows(), 300);
    // "Video" has two flags and so appears in two columns, each time in the first free row.
    EXPECT_EQ(columnNames(1), QStringList({"Video", "Audio"}));
    EXPECT_EQ(columnNames(2), QStringList({"Video"}));
    EXPECT_EQ(columnNames(3), QStringList({"PAL"}));
    EXPECT_FALSE(presets.PstChanged);

    grid.setTextMatrix(1, 4, "  FM  ");
    grid.setTextMatrix(2, 5, QString(40, 'x'));
    ASSERT_TRUE(presets.Sig_PstData_LoadSave(false, *db));
    // Saving goes row by row and from left to right within a row. Each filled cell becomes a
    // record with one flag, so "Video" with SY and FM comes back as two. The blanks around "FM"
    // are trimmed and the 40 letters are cut to 30.
    EXPECT_EQ(rows(), QStringList({"Video:SY", "Video:FM", "PAL:EN", "FM:MO", "Audio:SY", QString(30, 'x') + ":TR"}));
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SDP_ WHERE LO <> 0").toInt(), 0);

    // An empty grid empties the table.
    grid.Clear();
    ASSERT_TRUE(presets.Sig_PstData_LoadSave(false, *db));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(SignalPresetsGridTest, MorePresetsThanTheGridHoldsAreShownAndKept)
{
    db->BeginTrans();
    for (int i = 0; i < 320; ++i)
        addPreset(QString("T%1").arg(i, 3, 10, QChar('0')), "SY");
    db->CommitTrans();
    ASSERT_TRUE(presets.Sig_PstData_LoadSave(true, *db));
    // One row for each of the 320 names plus row 0; the grid grows past its usual 300 rows when
    // the names need it.
    EXPECT_EQ(grid.Rows(), 321);
    ASSERT_TRUE(presets.Sig_PstData_LoadSave(false, *db));
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM SDP_").toInt(), 320);

    // The column is full: its last row holds a name.
    grid.setCol(1);
    qint32 row = -1;
    EXPECT_FALSE(presets.Pst_NextFreeRow(row));
}

TEST_F(SignalPresetsGridTest, NextFreeRowFollowsTheLowestName)
{
    ASSERT_TRUE(presets.Sig_PstData_LoadSave(true, *db));
    grid.setTextMatrix(1, 2, "a");
    grid.setTextMatrix(4, 2, "b");
    grid.Select(1, 2);
    // A value that is not the answer, so that a changed row can be told from one left alone.
    qint32 row = 7;
    ASSERT_TRUE(presets.Pst_NextFreeRow(row));
    // The gap in rows 2 and 3 is not used: the free row is the one below the lowest name, which
    // stands in row 4.
    EXPECT_EQ(row, 5);
    grid.Select(1, 3);
    row = 7;
    ASSERT_TRUE(presets.Pst_NextFreeRow(row));
    EXPECT_EQ(row, 7);  // no name: left as passed
    // Row 299 is the last of the 300, so nothing is free below it, although the rows above are
    // empty.
    grid.setTextMatrix(299, 3, "z");
    EXPECT_FALSE(presets.Pst_NextFreeRow(row));
    // Column 0 holds no presets, so it has no free row either.
    grid.Select(1, 0);
    EXPECT_FALSE(presets.Pst_NextFreeRow(row));
}

TEST_F(SignalPresetsGridTest, SortMovesWholeRowsOnOneColumn)
{
    ASSERT_TRUE(presets.Sig_PstData_LoadSave(true, *db));
    const QStringList types = {"b", "", "a"};
    const QStringList systems = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        grid.setTextMatrix(i + 1, 1, types[i]);
        grid.setTextMatrix(i + 1, 2, systems[i]);
    }
    grid.Select(5, 3);
    presets.Pst_Sort(1, true);
    // Blank cells of the key column sort first; the other column follows its rows.
    EXPECT_EQ(grid.TextMatrix(298, 1), "a");
    // Of the 299 rows below row 0, 297 have a blank key and sort first, which puts "a" and "b" in
    // the last two. The row with "y" has a blank key as well.
    EXPECT_EQ(grid.TextMatrix(299, 1), "b");
    EXPECT_EQ(grid.TextMatrix(298, 2), "z");
    EXPECT_EQ(grid.TextMatrix(299, 2), "x");
    // Sorting must leave the current cell where it was.
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.Col(), 3);
    presets.Pst_Sort(1, false);
    EXPECT_EQ(grid.TextMatrix(1, 1), "b");
    EXPECT_EQ(grid.TextMatrix(2, 1), "a");
    EXPECT_EQ(grid.TextMatrix(2, 2), "z");
}

TEST_F(SignalPresetsGridTest, TheEditorRefusesA31stCharacterButNotTheEditKeys)
{
    ScriptedResponder responder;
    ASSERT_TRUE(presets.Sig_PstData_LoadSave(true, *db));
    grid.setEditable(flexEDKbdMouse);
    // The test wires this itself: the limit works by keyPressEdit changing the key through the
    // reference before the editor gets it.
    QObject::connect(&grid, &FlexGrid::KeyPressEdit, [this](int, int, int& key) { presets.keyPressEdit(key); });
    grid.resize(600, 400);
    grid.show();
    grid.Select(1, 1);
    presets.Pst_PutAndEdit(1, QString(30, 'a'));
    auto* editor = qobject_cast<QLineEdit*>(grid.focusWidget());
    ASSERT_NE(editor, nullptr);
    // setText drops any selection and puts the cursor at the end, so the next key would add a 31st
    // character instead of replacing text.
    editor->setText(QString(30, 'a'));
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(editor->text(), QString(30, 'a'));
    EXPECT_EQ(responder.beeps, 1);
    EXPECT_TRUE(presets.PstChanged);
    // At the start of the text Delete has a character to remove; at the end it would do nothing.
    editor->setCursorPosition(0);
    PressX11Delete(editor);
    EXPECT_EQ(editor->text(), QString(29, 'a'));
    EXPECT_EQ(responder.beeps, 1);
    editor->setText(QString(30, 'a'));
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), QString(29, 'a'));
    EXPECT_EQ(responder.beeps, 1);
    // With 29 characters there is room for one more, so the limit must let this key through.
    QTest::keyClick(editor, Qt::Key_C);
    EXPECT_EQ(editor->text(), QString(29, 'a') + "c");
    // Ending the edit is what writes the editor's text into the cell.
    grid.setEditActive(false);
    EXPECT_EQ(grid.TextMatrix(1, 1), QString(29, 'a') + "c");
}

}  // namespace
