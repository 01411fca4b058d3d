/*
 * Checks the dialog that browses the values of one field and the run that finds and replaces
 * values in one label column. A replace test adds labels, calls view to open the recordset the run
 * walks, and passes a choice together with a scripted prompt. The run either asks about each
 * change or writes in batches, and several tests require both ways to leave the same cells,
 * uniqueness marks and versions. Results are read from table A in key order, so expected lists
 * follow the order in which the labels were added.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "RecordsFixture.h"
#include "recwin/FM_LabFBrowse.h"
#include "labels/grid/M_ColEdit.h"
#include "recwin/M_FieldBrowse.h"
#include "platform/dao/Connection.h"
#include "support/FailingWrites.h"
#include "support/KillSwitch.h"

namespace {

// An empty find text with findAny false matches only empty cells; with findAny true every cell is
// replaced.
struct ReplaceAllCase {
    QString find, with;
    bool findAny;
};

// The choice is held by reference, so it must be declared before the table of cases and outlive
// it.
struct ReplaceCase {
    ColEditRows rows;
    const ColEditChoice& choice;
    bool prompting;
    QStringList checked;
};

// Replaces the text `find` by `with` in field `column` of the label field table.
ColEditChoice TextReplace(int column, const QString& find, const QString& with)
{
    ColEditChoice choice;
    choice.column = column;
    choice.findText = find;
    choice.withText = with;
    return choice;
}

using Browse = LabelRecordsTest;

// The browser on one field of table A, loaded as its first showing loads it.
struct Browser {
    FM_LabFBrowse dialog;
    Browser(dao::Database& db, const QString& field, bool withRecordId, qint16 page)
    {
        // All inputs are set before loadRows, which fills the list from them.
        dialog.Idb = &db;
        dialog.ISQL = FieldBrowseQuery(field, QStringLiteral("A"), withRecordId, QString());
        dialog.IFldName = field;
        dialog.IGetPC = withRecordId;
        dialog.IPCFldName = QStringLiteral("G_TZZPC");
        dialog.INumEntries = page;
        dialog.loadRows();
    }
    // Counts the entries of the page now shown, not of the whole field.
    int rows() const { return dialog.Lst_FieldDat->count(); }
    // Asks isHidden because isVisible would also be false for a button whose dialog has not been
    // shown. The button is hidden when no further page follows.
    bool pageDown() const { return !dialog.Cmd_Action[3]->isHidden(); }
};

TEST_F(Browse, ListsThePagesOfTheValues)
{
    db->BeginTrans();
    // Padding to four digits makes text order equal number order, so v0000 to v3199 come out in
    // sequence. The second comment is the same in every row, to show repeated values folding into
    // one.
    for (int n = 0; n < 3200; ++n)
        db->Execute(QStringLiteral("INSERT INTO A (LZZC1, LZZC2) VALUES ('v%1', 'same')").arg(n, 4, 10, QChar('0')));
    db->CommitTrans();
    Browser paged(*db, QStringLiteral("LZZC1"), false, 1500);
    std::vector<std::pair<int, bool>> pages{{paged.rows(), paged.pageDown()}};
    for (int i = 0; i < 2; ++i) {
        paged.dialog.Cmd_Action[3]->click();
        pages.emplace_back(paged.rows(), paged.pageDown());
    }
    // 3200 values at 1500 a page give 1500, 1500 and 200. The third page therefore starts at the
    // value numbered 3000.
    EXPECT_EQ(pages, (std::vector<std::pair<int, bool>>{{1500, true}, {1500, true}, {200, false}}));
    EXPECT_EQ(paged.dialog.Lst_FieldDat->item(0)->text(), "v3000");
    paged.dialog.Cmd_Action[2]->click();
    paged.dialog.Cmd_Action[2]->click();
    EXPECT_EQ(paged.dialog.Lst_FieldDat->item(0)->text(), "v0000");

    // Each value once, or once per row with its record identifier.
    Browser distinct(*db, QStringLiteral("LZZC2"), false, 1500);
    EXPECT_EQ(distinct.rows(), 1);
    EXPECT_TRUE(distinct.dialog.Cmd_Action[3]->isHidden());
    Browser rows(*db, QStringLiteral("LZZC2"), true, 5000);
    EXPECT_EQ(rows.rows(), 3200);
    // With record identifiers asked for, each entry carries its row's key as user data, which is
    // how equal texts remain distinguishable.
    EXPECT_EQ(rows.dialog.Lst_FieldDat->item(0)->data(Qt::UserRole).toInt(), 1);
}

TEST_F(Browse, ATypedPrefixChoosesAndOkReturnsIt)
{
    addLabels({1, 2, 3});
    // Only this label's text begins with the typed letters, and it does so in another letter case,
    // so the search must ignore case.
    db->Execute("UPDATE A SET LZZC1 = 'Abacus' WHERE LZZIN = 2");
    Browser browser(*db, QStringLiteral("LZZC1"), true, 1500);
    browser.dialog.search(QStringLiteral("ab"));
    ASSERT_TRUE(browser.dialog.Cmd_Action[0]->isEnabled());
    browser.dialog.search(QStringLiteral("zz"));
    EXPECT_FALSE(browser.dialog.Cmd_Action[0]->isEnabled());
    // The failed search has just disabled OK, so the match has to be found again before the click
    // can return it.
    browser.dialog.search(QStringLiteral("ab"));
    browser.dialog.Cmd_Action[0]->click();
    EXPECT_FALSE(browser.dialog.OCancel);
    EXPECT_EQ(browser.dialog.ONewString, "Abacus");
    EXPECT_EQ(browser.dialog.ONewPC, 2);

    Browser viewer(*db, QStringLiteral("LZZC1"), false, 1500);
    // With the OK button switched off, even a matching prefix must not enable it.
    viewer.dialog.IShowOkButton = false;
    viewer.dialog.search(QStringLiteral("ab"));
    EXPECT_FALSE(viewer.dialog.Cmd_Action[0]->isEnabled());
}

// Answers every change with the same action and keeps what it was shown.
class Answers : public ColEditPrompt {
public:
    explicit Answers(std::vector<ColEditAction> actions) : actions_(std::move(actions)) {}
    ColEditAction ask(const QString& change) override
    {
        asked << change;
        // The actions are used in order and the last one repeats: with Replace and Cancel, the
        // first change is replaced and any later one cancels. The change is recorded first, so the
        // index starts at 0; the list must hold at least one action.
        const ColEditAction action = actions_[std::min(asked.size() - 1, qsizetype(actions_.size() - 1))];
        return action;
    }
    void show(const QString& text) override { shown << text; }
    QStringList asked, shown;

private:
    std::vector<ColEditAction> actions_;
};

using Replace = LabelRecordsTest;

TEST_F(Replace, TextsNumbersListsAndLinksChangeAsTheirColumnSays)
{
    addLabels({20, 21, 22});
    db->Execute("UPDATE A SET LZZC2 = 'xABCx', LZZPR = True, LZZRE = True, LZZAPPI = 5 WHERE LZZIN = 21");
    db->Execute("UPDATE A SET LZZC2 = '', LZZAPPI = 6 WHERE LZZIN <> 21");
    // Called for its side effect: it opens the recordset that the runs below walk. The returned
    // view is not needed.
    view();
    const auto run = [&](const ColEditChoice& choice,
                         std::vector<ColEditAction> actions = {ColEditAction::ReplaceAll}) {
        Answers answers(std::move(actions));
        return ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, choice, true, answers);
    };

    ColEditChoice comment;  // the first occurrence, whatever its letter case
    comment.column = 19;
    comment.findText = "abc";
    comment.withText = "-";
    EXPECT_EQ(run(comment).changed, 1);
    // Label 21 started with both marks set and comes out with both cleared: changing a comment
    // resets LZZPR and LZZRE.
    EXPECT_EQ(columnOf(*db, "LZZC2 & '|' & IIf(LZZPR, 1, 0) & IIf(LZZRE, 1, 0)"),
              (QStringList{"|00", "x-x|00", "|00"}));
    comment.findText.clear();  // an empty find text finds the empty cells
    comment.withText = "was empty";
    EXPECT_EQ(run(comment).changed, 2);
    EXPECT_EQ(columnOf(*db, "LZZC2"), (QStringList{"was empty", "x-x", "was empty"}));

    ColEditChoice number;  // from 100 on, every examined row five further, passed rows included
    number.column = 15;
    number.findAny = true;
    number.numberMode = kColEditSetNew;
    number.start = 100;
    number.offset = 5;
    // The first label gets 100, the second is passed but still uses up 105, and the third gets
    // 110. The Cable ID text is rebuilt along with the number.
    EXPECT_EQ(run(number, {ColEditAction::Replace, ColEditAction::FindNext, ColEditAction::Replace}).changed, 2);
    EXPECT_EQ(columnOf(*db, "LZZIN & '|' & LZZIC"), (QStringList{"100|C-100", "21|C-21", "110|C-110"}));
    number.numberMode = kColEditOffsetOld;
    number.offset = -50;
    run(number);
    // Adding -50 gives 50 and 60 for the outer labels; 21 - 50 would be negative and is stored as
    // 0.
    EXPECT_EQ(columnOf(*db, "LZZIN"), (QStringList{"50", "0", "60"}));

    ColEditChoice printed;  // a mark: the other mark stays
    printed.column = 27;
    printed.findItem = kColEditAny;
    printed.withItem = -1;
    run(printed);
    // Set after the first run so that the second can show that clearing LZZPR leaves LZZRE alone,
    // unlike a comment change, which clears both.
    db->Execute("UPDATE A SET LZZRE = True");
    printed.withItem = 0;
    run(printed);
    EXPECT_EQ(columnOf(*db, "LZZPR & LZZRE"), QStringList(3, "0-1"));

    ColEditChoice equipment;  // disconnecting the A end of the labels tied to equipment 5
    equipment.column = 0;
    equipment.findRecord = 5;
    equipment.withRecord = 0;
    equipment.withText = "Disconnect from Equipment";
    run(equipment);
    EXPECT_EQ(columnOf(*db, "LZZAPPI"), (QStringList{"6", "0", "6"}));

    // The find choice is left at its default, which the run must treat as not chosen: it returns a
    // refusal text and writes nothing.
    ColEditChoice unchosen;  // a list column without a find choice changes nothing
    unchosen.column = 5;
    unchosen.withItem = 1;
    const ColEditOutcome refused = run(unchosen);
    EXPECT_EQ(refused.refusal, "Please Select the 'Replace' value");
    EXPECT_EQ(refused.changed, 0);
}

TEST_F(Replace, CancelKeepsTheChangesMadeAndAskingShowsTheChange)
{
    addLabels({1, 2, 3});
    view();
    ColEditChoice comment;
    comment.column = 18;
    comment.findText = "label";
    comment.withText = "cable";
    // The first label is written before the second is asked about, so the cancel leaves one change
    // in the table.
    Answers answers({ColEditAction::Replace, ColEditAction::Cancel});
    const ColEditOutcome outcome = ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, comment, true, answers);
    EXPECT_EQ(outcome.changed, 1);
    EXPECT_EQ(answers.asked.front(), "Change: Comment 1\nFrom: 'label 1'\nTo:   'cable 1'");
    EXPECT_EQ(columnOf(*db, "LZZC1"), (QStringList{"cable 1", "label 2", "label 3"}));

    // Without asking, the run counts the labels checked every tenth label.
    for (int n = 4; n <= 25; ++n)
        addLabels({n});
    // Opened again so that the run covers the labels just added. Of the 25 labels, the first
    // already reads "cable 1", so 24 change. Progress is shown at 10 and 20 and not for the last
    // five.
    view();
    Answers quiet({ColEditAction::ReplaceAll});
    EXPECT_EQ(ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, comment, false, quiet).changed, 24);
    EXPECT_TRUE(quiet.asked.isEmpty());
    EXPECT_EQ(quiet.shown.filter("Checked"), (QStringList{"10 Vosta Labels Checked", "20 Vosta Labels Checked"}));
}

TEST_F(Replace, TheLabelsCheckedAreCountedWhetherTheyMatchOrNot)
{
    for (int n = 1; n <= 25; ++n)
        addLabels({n});
    // Makes label 3 the current one, which the Current cases start from. The bookmarks below are
    // taken from this recordset, so it has to be open first.
    view(3);
    std::vector<QByteArray> everyLabel;
    for (int n = 1; n <= 25; ++n)
        everyLabel.push_back(bookmarkOf(n));
    ColEditChoice comment;  // one label matches, and is passed by
    comment.column = 18;
    // Matches label 5 alone: "label 15" and "label 25" have another digit after the space.
    comment.findText = "label 5";
    comment.withText = "x";
    ColEditChoice printed;  // none matches, nothing is asked
    printed.column = 27;
    printed.findItem = -1;
    printed.withItem = 0;
    const QStringList tens{"10 Vosta Labels Checked", "20 Vosta Labels Checked"};
    const ReplaceCase cases[] = {
        {ColEditRows::All, comment, true, tens},
        {ColEditRows::Highlighted, printed, false, tens},
        {ColEditRows::Current, comment, true, {"1 Vosta Label Checked"}},
        {ColEditRows::Current, printed, false, {"1 Vosta Label Checked"}},
    };
    for (const auto& c : cases) {
        Answers answers({ColEditAction::FindNext});
        const ColEditOutcome outcome =
            ColEditRun({*db, 1, sync}, *rs, c.rows, everyLabel, c.choice, c.prompting, answers);
        EXPECT_EQ(answers.shown.filter("Checked"), c.checked) << int(c.rows);
        EXPECT_EQ(outcome.changed, 0);
        // The Current cases come after two runs over the whole list on the same recordset, and
        // still start at label 3, so a run must not leave the view on another label.
        EXPECT_EQ(outcome.startKey, c.rows == ColEditRows::Current ? 3 : 1);
    }
}

TEST_F(Replace, ReplacingWithoutAskingWritesWhatAskingWould)
{
    // The run that asks changes row by row; the one that does not writes whole batches: the same
    // cells must come out of both, whatever the letter case, the length and the empty cells.
    const QStringList cells{"xABCx", "abcabc", "ABC", "no match", "", "abc" + QString(27, 'z'), "tail abc"};
    ReplaceAllCase cases[] = {
        {"abc", "-", false},
        {"ABC", "a longer replacement", false},
        {"abc", QString(30, 'w'), false},
        {"", "was empty", false},
        {"", "every cell", true},
    };
    // Refills the table for every run so that both ways start from the same cells. Labels 1 to 7
    // have LZZPR set, so a cleared mark shows which of them were written. The change count goes
    // first in the result and is compared too.
    const auto replaced = [&](const ReplaceAllCase& c, bool prompting) {
        db->Execute("DELETE * FROM A", dao::dbFailOnError);
        addLabels({1, 2, 3, 4, 5, 6, 7, 8});
        for (int i = 0; i < cells.size(); ++i)
            db->Execute("UPDATE A SET LZZC3 = ?, LZZPR = True WHERE LZZIN = ?", {cells[i], i + 1}, dao::dbFailOnError);
        db->Execute("UPDATE A SET LZZC3 = Null WHERE LZZIN = 8", dao::dbFailOnError);
        view();
        ColEditChoice choice = TextReplace(20, c.find, c.with);
        choice.findAny = c.findAny;
        Answers answers({ColEditAction::ReplaceAll});
        const ColEditOutcome outcome =
            ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, choice, prompting, answers);
        return QStringList{QString::number(outcome.changed)} + columnOf(*db, "LZZC3 & '|' & IIf(LZZPR, 1, 0)");
    };
    for (const ReplaceAllCase& c : cases)
        EXPECT_EQ(replaced(c, false), replaced(c, true)) << c.find.toStdString() << " / " << c.with.toStdString();
}

// Labels made equal by one run are tested as if replaced one at a time, however the run is
// answered: the first of them was unique when it was written, the later ones are not.
TEST_F(Replace, LabelsMadeEqualTogetherAreTestedOneAtATime)
{
    constexpr int kComment5 = 22;
    for (const bool prompting : {true, false}) {
        db->Execute("DELETE * FROM A", dao::dbFailOnError);
        addLabels({1, 2, 3});
        db->Execute("UPDATE A SET LZZUN = 0, LZZC5 = IIf(LZZIN = 3, 'gamma', 'beta')", dao::dbFailOnError);
        // Turns on the uniqueness test for comment 5. Its place in the flags, 11, also gives its
        // failure bit, 1 << 11 = 2048.
        gSlotUnique[1].FieldFlags[11] = -1;
        view();
        const ColEditChoice choice = TextReplace(kComment5, "beta", "alpha");
        Answers answers({ColEditAction::ReplaceAll});
        ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, choice, prompting, answers);
        // Label 1 is alone with "alpha" when it is written and gets 0. Label 2 then finds label 1
        // and gets 2048; label 3 is not changed.
        EXPECT_EQ(columnOf(*db, "LZZC5 & '|' & LZZUN"), (QStringList{"alpha|0", "alpha|2048", "gamma|0"}))
            << "asking: " << prompting;
    }
}

TEST_F(Replace, AReplacedValueIsWrittenThroughTheLabelRules)
{
    // Comment 5 must be unique: replacing "beta" by "alpha" makes label 2 a duplicate of label 1,
    // whether the run asks row by row or writes a whole batch.
    constexpr int kComment5 = 22;
    constexpr qint32 kComment5Bit = 1 << 11;
    for (const bool prompting : {true, false}) {
        db->Execute("DELETE * FROM A", dao::dbFailOnError);
        addLabels({1, 2, 3});
        // The next statement turns label 3 to "gamma", so before the run only label 1 holds
        // "alpha". Versions start at 5, so just the changed label must reach 6.
        db->Execute("UPDATE A SET LZZUN = 0, G_TZZV = 5, LZZC5 = IIf(LZZIN = 2, 'beta', 'alpha')", dao::dbFailOnError);
        db->Execute("UPDATE A SET LZZC5 = 'gamma' WHERE LZZIN = 3", dao::dbFailOnError);
        gSlotUnique[1].FieldFlags[11] = -1;
        view();
        const ColEditChoice choice = TextReplace(kComment5, "beta", "alpha");
        Answers answers({ColEditAction::ReplaceAll});
        const qint32 fieldChangesBefore = sync.C[3];
        EXPECT_EQ(ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, choice, prompting, answers).changed, 1);
        EXPECT_EQ(columnOf(*db, "LZZC5 & '|' & LZZUN & '|' & G_TZZV"),
                  (QStringList{"alpha|0|5", "alpha|" + QString::number(kComment5Bit) + "|6", "gamma|0|5"}))
            << "asking: " << prompting;
        EXPECT_EQ(sync.C[3], fieldChangesBefore + 1) << "one label-field change for the run";
        // The table argument is pasted after FROM, so a condition can be passed along with the
        // name.
        EXPECT_EQ(columnOf(*db, "LZZIN", "A WHERE NOT LZZUN = 0"), QStringList{"2"}) << "found as NOT UNIQUE";
    }

    // The Unique column itself is written as chosen, not tested again.
    ColEditChoice unique;
    // Label 2 still duplicates label 1 here and carries 2048 from the loop. It ends at 0 because a
    // write to this column is not followed by a new test.
    unique.column = 33;
    unique.withItem = 0;
    unique.withItemText = "OK";
    Answers answers({ColEditAction::ReplaceAll});
    ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, unique, false, answers);
    EXPECT_EQ(columnOf(*db, "LZZUN"), (QStringList{"0", "0", "0"}));
}

// A replacement written batch by batch on a disk that fails part-way keeps the batches written
// before the failure, each whole with its versions raised, and nothing of the failing one; no
// transaction stays open and the connection's settings are as they were.
TEST_F(Replace, ARunOnAFailingDiskKeepsWholeBatches)
{
    // 1200 labels make batches of 500, 500 and 200, so a failed run may keep 0, 500 or 1000
    // changed labels.
    constexpr int kLabels = 1200, kBatch = 500;
    const auto fill = [this] {
        db->Execute("DELETE * FROM A", dao::dbFailOnError);
        db->BeginTrans();
        for (int n = 1; n <= kLabels; ++n)
            addLabels({n});
        db->CommitTrans();
        view();
    };
    const auto run = [this] {
        const ColEditChoice choice = TextReplace(18, "label", "cable");  // comment 1
        Answers answers({ColEditAction::ReplaceAll});
        return ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, choice, false, answers).changed == kLabels;
    };
    fill();
    qint64 total = 0;
    {
        FailingWrites counter;
        // Armed with zeros, nothing fails and the writes are only counted. The total then gives
        // the range in which the failures are placed.
        counter.arm(0, 0);
        ASSERT_TRUE(run());
        total = FailingWrites::count();
    }
    // The counting run has replaced every label, so the table is filled again before the first
    // failing run.
    fill();
    const auto expectWholeBatches = [&](bool done) {
        EXPECT_FALSE(db->inTransaction());
        dao::Statement tempStore = db->connection().prepare(QStringLiteral("PRAGMA temp_store"));
        // Zero is SQLite's default for temp_store; a value the run sets for itself must be put
        // back even when it fails.
        EXPECT_TRUE(tempStore.step() && tempStore.int64(0) == 0);
        const QStringList changed = columnOf(*db, "G_TZZPC", "A WHERE LZZC1 Like 'cable*' AND Nz(G_TZZV, 0) = 1");
        const QStringList kept = columnOf(*db, "G_TZZPC", "A WHERE LZZC1 Like 'label*' AND Nz(G_TZZV, 0) = 0");
        // Each list asks for the text and the version together. A label with new text but its old
        // version, or the reverse, falls into neither list and makes the sum less than 1200.
        EXPECT_EQ(changed.size() + kept.size(), kLabels);
        EXPECT_TRUE(done ? changed.size() == kLabels : changed.size() % kBatch == 0) << changed.size();
        // Both lists are in key order, so comparing the last changed key with the first kept one
        // shows that the changed labels are an unbroken run from the start.
        EXPECT_TRUE(changed.isEmpty() || kept.isEmpty() || changed.last().toInt() < kept.first().toInt())
            << "in the view's order";
        fill();
    };
    RunOnFailingDisks(KillPoints(total, 10), run, expectWholeBatches);
}

}  // namespace
