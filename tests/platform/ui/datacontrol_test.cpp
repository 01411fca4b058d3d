/*
 * Drives a DataControl with a line edit and a check box bound to two fields of a two-row table,
 * and checks what reaches the database when a record is left. Edits are made in the widgets, moves
 * go through the control's recordset, and the result is read back by a query of its own, so a
 * value seen there was really written. Handlers connected in the tests steer the save, the move or
 * the error through their reference arguments.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "../dao/DaoTestSupport.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"

using namespace dao;

namespace {

// One row of the criteria table: the text given to Refresh, the LZZIC value expected afterwards,
// and the error numbers expected in order, empty when none is raised.
struct CriteriaCase {
    const char* criteria;
    const char* shows;
    std::vector<int> errors;
};

}  // namespace

class DataControlTest : public DaoTest {
protected:
    void SetUp() override
    {
        auto db = createLabelDatabase("labels.CLD");
        db->Execute("INSERT INTO A (LZZIC, LZZPR) VALUES ('alpha', True)", dbFailOnError);
        db->Execute("INSERT INTO A (LZZIC, LZZPR) VALUES ('beta', False)", dbFailOnError);
        db->Close();
        control.DatabaseName = path("labels.CLD");
        // Ordering by the key puts 'alpha' (key 1) at position 0, which the tests take as their
        // starting record.
        control.RecordSource = "SELECT * FROM A ORDER BY G_TZZPC";
        control.Refresh();
        control.bind(&edit, "LZZIC");
        control.bind(&check, "LZZPR");
    }

    // The field name goes into the SQL as it stands, and Fields(0) is read without looking for an
    // end of rows, so the key must exist.
    QVariant stored(int key, const char* field)
    {
        auto rs = control.Database()->OpenRecordset(
            QStringLiteral("SELECT %1 FROM A WHERE G_TZZPC = %2").arg(field).arg(key));
        return rs->Fields(0).Value();
    }

    DataControl control;
    QLineEdit edit;
    QCheckBox check;
};

TEST_F(DataControlTest, LeavingAChangedRecordSavesIt)
{
    EXPECT_EQ(edit.text(), "alpha");
    EXPECT_TRUE(check.isChecked());
    std::vector<std::pair<int, int>> validations;
    int repositions = 0;
    QObject::connect(&control, &DataControl::Validate,
                     [&](int& action, int& save) { validations.emplace_back(action, save); });
    QObject::connect(&control, &DataControl::Reposition, [&] { ++repositions; });

    QTest::keyClicks(&edit, "-1");
    check.click();
    control.Recordset()->MoveNext();
    EXPECT_EQ(stored(1, "LZZIC").toString(), "alpha-1");
    EXPECT_EQ(stored(1, "LZZPR").toInt(), 0);
    EXPECT_EQ(edit.text(), "beta");
    EXPECT_EQ(repositions, 1);

    control.Recordset()->MovePrevious();  // nothing changed: nothing saved
    // The save argument is -1 for the move with edits pending and 0 for the move back.
    EXPECT_EQ(validations,
              (std::vector<std::pair<int, int>>{{vb::vbDataActionMoveNext, -1}, {vb::vbDataActionMovePrevious, 0}}));

    edit.setText("set by the program");
    QTest::keyClicks(&edit, "!");
    control.Recordset()->Move(0);  // saves the edit where it stands
    EXPECT_EQ(stored(1, "LZZIC").toString(), "set by the program!");
}

TEST_F(DataControlTest, ValidateCanCancelTheMoveOrDropTheChanges)
{
    // The handler captures this by reference, so changing it later switches the same handler from
    // cancelling the move to dropping the edits.
    int answer = vb::vbDataActionCancel;
    QObject::connect(&control, &DataControl::Validate, [&](int& action, int& save) {
        if (answer == vb::vbDataActionCancel)
            action = vb::vbDataActionCancel;
        else
            save = 0;
    });
    QTest::keyClicks(&edit, "X");
    control.Recordset()->MoveNext();
    EXPECT_EQ(edit.text(), "alphaX");
    EXPECT_EQ(control.Recordset()->AbsolutePosition(), 0);

    answer = vb::vbDataActionMoveNext;
    control.Recordset()->MoveNext();
    EXPECT_EQ(edit.text(), "beta");
    // With save set to 0 the move goes through, but the typed "alphaX" never reaches the table.
    EXPECT_EQ(stored(1, "LZZIC").toString(), "alpha");
}

TEST_F(DataControlTest, AFailedSaveRaisesTheErrorEventAndStays)
{
    std::vector<int> errors;
    QObject::connect(&control, &DataControl::Error, [&](const VbError& error, int& response) {
        errors.push_back(error.Number);
        response = vb::vbDataErrContinue;
    });
    QTest::keyClicks(&edit, " and a text far too long for its field");
    control.Recordset()->MoveNext();
    EXPECT_EQ(errors, std::vector<int>{err::FieldTooSmall});
    EXPECT_EQ(control.Recordset()->AbsolutePosition(), 0);
    EXPECT_EQ(stored(1, "LZZIC").toString(), "alpha");

    control.DatabaseName = path("missing.CLD");
    control.Refresh();
    EXPECT_EQ(errors.back(), err::FileNotFound);
    EXPECT_EQ(edit.text(), "");
}

TEST_F(DataControlTest, RefreshingAtCriteriaShowsTheFirstMatchAloneOrElseTheFirstRecord)
{
    std::vector<int> errors;
    QObject::connect(&control, &DataControl::Error, [&](const VbError& error, int& response) {
        errors.push_back(error.Number);
        response = vb::vbDataErrContinue;
    });
    std::vector<QString> shown;  // what the bound control showed at each reposition
    QObject::connect(&control, &DataControl::Reposition, [&] { shown.push_back(edit.text()); });

    // 'BETA' finds "beta", so case does not count; a criterion without a match falls back to the
    // first record silently, and a malformed one does so with an error.
    const CriteriaCase cases[] = {
        {"LZZIC = 'BETA'", "beta", {}},
        {"LZZIC = 'gamma'", "alpha", {}},
        {"LZZIC = = 'beta'", "alpha", {err::CriteriaSyntax}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria);
        shown.clear();
        errors.clear();
        control.Refresh(QString::fromLatin1(c.criteria));
        // Comparing the whole list also proves a single reposition: the first record is not shown
        // briefly before the match.
        EXPECT_EQ(shown, std::vector<QString>{QString::fromLatin1(c.shows)});
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(control.Recordset()->Fields("LZZIC").Value().toString(), QString::fromLatin1(c.shows));
    }
}
