/*
 * Checks the helpers for recordsets, null-safe numbers and item data in list controls. The
 * database tests share two label rows inserted through one connection, while XCallerRSOK gets only
 * a data control that names the same file. Failures surface in two ways: some helpers throw
 * VbError, others return a failure value and fill gErrRec. The list tests need no database rows,
 * just widgets whose numbers sit in the item data.
 */
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/M_XLBoxCBox.h"
#include "core/M_XRecSet.h"
#include "platform/ui/DataControl.h"
#include "support/LabelDatabase.h"

namespace {

class RecordsetHelpers : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // Only the name is set and the control is never refreshed here, so XCallerRSOK has to
        // manage without an open recordset in it.
        labels.DatabaseName = makeDatabase("Plant.CLD");
        db = open("Plant.CLD");
        // These inserts take counters 1 and 2, on which the expected 3 in the copy test depends.
        db->Execute("INSERT INTO A (LZZIC, LZZC1) VALUES ('C1', 'first')");
        db->Execute("INSERT INTO A (LZZIC, LZZC1) VALUES ('C2', 'second')");
    }

    DataControl labels;
    dao::DatabasePtr db;
};

TEST_F(RecordsetHelpers, HasRecordsUnlessAtBeginningAndEndTogether)
{
    EXPECT_FALSE(XRSHasRecords(nullptr));
    EXPECT_FALSE(XRSHasRecords(db->OpenRecordset("SELECT * FROM A WHERE LZZIC = 'none'").get()));

    dao::RecordsetPtr rows = db->OpenRecordset("SELECT * FROM A");
    EXPECT_TRUE(XRSHasRecords(rows.get()));
    // Stepping past the last row sets EOF while BOF stays false, so EOF alone does not mean that
    // the recordset is empty.
    rows->MoveLast();
    rows->MoveNext();
    ASSERT_TRUE(rows->EOF_());
    EXPECT_TRUE(XRSHasRecords(rows.get()));
}

TEST_F(RecordsetHelpers, CallerQueryIsAReadOnlySnapshotHandedBackEvenWithoutRows)
{
    dao::DatabasePtr callerDb;
    dao::RecordsetPtr rows;
    ASSERT_TRUE(XCallerRSOK(labels, callerDb, rows, "SELECT LZZIC FROM A ORDER BY LZZIC"));
    EXPECT_EQ(rows->Fields(0).Value().toString(), "C1");
    EXPECT_FALSE(rows->Updatable());
    EXPECT_FALSE(callerDb->Updatable());

    dao::DatabasePtr emptyDb;
    dao::RecordsetPtr none;
    // False here means no rows, not an error: both handles are set and usable. The caller tells
    // the cases apart by gErrRec, which must be checked before the bad query below fills it.
    EXPECT_FALSE(XCallerRSOK(labels, emptyDb, none, "SELECT LZZIC FROM A WHERE LZZIC = 'none'"));
    ASSERT_TRUE(emptyDb && none);
    EXPECT_TRUE(none->EOF_());
    EXPECT_EQ(gErrRec.Number, 0) << "an empty result was logged";

    dao::DatabasePtr badDb;
    dao::RecordsetPtr bad;
    EXPECT_FALSE(XCallerRSOK(labels, badDb, bad, "SELECT * FROM NoSuchTable"));
    EXPECT_EQ(gErrRec.Source, " M_XRecSet - XCallerRSOK");
    EXPECT_NE(gErrRec.Number, 0);
}

TEST_F(RecordsetHelpers, CopiedRowGetsItsCounterFromTheTargetTable)
{
    dao::RecordsetPtr source = db->OpenRecordset("SELECT * FROM A WHERE LZZIC = 'C2'");
    dao::RecordsetPtr target = db->OpenRecordset("A", dao::dbOpenDynaset);
    // XRecSetCopy fills only the pending row, so the caller must begin it with AddNew and store it
    // with Update.
    target->AddNew();
    ASSERT_TRUE(XRecSetCopy(*source, *target));
    target->Update();

    dao::RecordsetPtr copy = db->OpenRecordset("SELECT G_TZZPC, LZZIC, LZZC1 FROM A ORDER BY G_TZZPC DESC");
    // The source row had counter 2. The copy takes the table's next one, 3, and so comes first in
    // descending order.
    EXPECT_EQ(copy->Fields(0).Value().toInt(), 3);
    EXPECT_EQ(copy->Fields(1).Value().toString(), "C2");
    EXPECT_EQ(copy->Fields(2).Value().toString(), "second");
}

TEST(NullSafeNumbers, NullAndEmptyTextReadAsZero)
{
    // True reads as -1, the Visual Basic value, and 7.5 is rounded, not cut to 7. Of the bad
    // values below, 1e12 is a number but passes the 32-bit limit of 2147483647.
    const std::pair<QVariant, qint32> cases[] = {
        {QVariant(), 0},    {QVariant(QString()), 0}, {QVariant("123"), 123}, {QVariant(" 12 "), 12},
        {QVariant(7.5), 8}, {QVariant(true), -1},     {QVariant(-4), -4},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(XNullToLong(value), expected) << value.toString().toStdString();
    }
    for (const QVariant& bad : {QVariant("abc"), QVariant(1e12)}) {
        EXPECT_THROW(XNullToLong(bad), VbError) << bad.toString().toStdString();
    }
}

template <typename Box>
void fill(Box& box, std::initializer_list<int> itemData)
{
    for (int data : itemData) {
        if constexpr (std::is_same_v<Box, QComboBox>) {
            box.addItem(QString::number(data), data);
        } else {
            // Giving the list as parent both inserts the item and hands over its ownership. The
            // data goes under Qt::UserRole, where addItem also puts its second argument.
            auto* item = new QListWidgetItem(QString::number(data), &box);
            item->setData(Qt::UserRole, data);
        }
    }
}

TEST(ItemDataPositions, NoMatchFallsBackToTheFirstEntry)
{
    QComboBox combo;
    QListWidget list;
    QComboBox emptyCombo;
    fill(combo, {7, 9, 11});
    fill(list, {7, 9, 11});

    // The missing 8 gives position 0, the same as the 7 that is really there, so a caller cannot
    // tell the two apart from the result.
    const std::pair<qint32, qint16> cases[] = {{9, 1}, {11, 2}, {7, 0}, {8, 0}};
    for (const auto& [value, position] : cases) {
        EXPECT_EQ(XCBoxIndexOfItemData(&combo, value), position) << value;
        EXPECT_EQ(XCtlFindItemData(&combo, value), position) << value;
        EXPECT_EQ(XCtlFindItemData(&list, value), position) << value;
    }
    // The two functions differ on an empty combo box: this one returns -1, XCtlFindItemData
    // returns 0, which is then no valid position.
    EXPECT_EQ(XCBoxIndexOfItemData(nullptr, 7), -1);
    EXPECT_EQ(XCBoxIndexOfItemData(&emptyCombo, 7), -1);
    EXPECT_EQ(XCtlFindItemData(&emptyCombo, 7), 0);
}

TEST(ItemDataPositions, AControlThatIsNoListIsTheCallersFailure)
{
    QLabel label;
    for (const QWidget* control : {static_cast<const QWidget*>(nullptr), static_cast<const QWidget*>(&label)}) {
        EXPECT_THROW(XCtlFindItemData(control, 1), VbError);
    }
}

class ListSelection : public LabelDatabaseTest {};

TEST_F(ListSelection, FindsOnlyInAListWithASelection)
{
    QListWidget list;
    fill(list, {7, 9, 11});
    EXPECT_EQ(XLBoxFindItemData(&list, 9), -1) << "nothing selected";

    // Any selection opens the search to the whole list: with row 0 selected, 9 is still found in
    // row 1.
    list.setCurrentRow(0);
    EXPECT_EQ(XLBoxFindItemData(&list, 9), 1);
    EXPECT_EQ(XLBoxFindItemData(&list, 8), -1);

    // Neither a missing selection nor a missing value counts as an error; only the null list below
    // is logged.
    EXPECT_EQ(gErrRec.Number, 0);
    EXPECT_EQ(XLBoxFindItemData(nullptr, 9), -1);
    EXPECT_EQ(gErrRec.Source, "XLBoxFindItemData");
}

}  // namespace
