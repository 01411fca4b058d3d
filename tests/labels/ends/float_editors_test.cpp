/*
 * Tests the floating type-ahead editor that picks equipment or a signal by name, and where it is
 * placed over the grid. Typed text moves the list selection and sets a state of EXIST or NEW;
 * Enter then applies the selected entry or asks before adding a new name. Results reach the
 * outside through hooks, which the fixture records as field and key pairs. Fields 0 and 7 are the
 * equipment of ends A and B, and field 6 is the signal.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gmock/gmock.h>

#include "core/data/M_System.h"
#include "labels/ends/LabelEndsFixture.h"
#include "labels/grid/F_CLGridFloat.h"
#include "support/ScriptedResponder.h"

namespace {

// The text typed, the list entry that should be selected for it, and the state that should result.
struct TypeAheadCase {
    QString typed, selected, state;
};

using ::testing::ElementsAre;

class FloatEditorsTest : public LabelEndsTest {
protected:
    void SetUp() override
    {
        LabelEndsTest::SetUp();
        // Three names known to sort as ALPHA, RACK1, RACK2; tests rely on this order when they use
        // list rows.
        alpha_ = addEquipment("ALPHA");
        rack1_ = addEquipment("RACK1");
        rack2_ = addEquipment("RACK2");
        host_.resize(600, 400);
        CLFloatEditors::Hooks hooks;
        // The hook is given an end, which is mapped back to field 0 or 7 so that it matches the
        // number passed to open().
        hooks.applyEquipment = [this](LabelEnd end, qint32 pc) { applied.push_back({end == LabelEnd::A ? 0 : 7, pc}); };
        hooks.applySignal = [this](qint32 pc) { applied.push_back({6, pc}); };
        hooks.bump = [this](qint32 flags) { bumps.push_back(flags); };
        editors_ = new CLFloatEditors(&host_, hooks);
        editors_->setSource(&db(), 0);
        host_.show();
    }

    void open(qint16 field, const QString& start = QString())
    {
        editors_->FloatersShow(field, true, QRect(10, 10, 200, 20), QRect(10, 30, 200, 150), start);
    }
    // The editor keeps its state in the text box's Tag property, so the tests read it from there.
    QString state() const { return editors_->txt_float->property("Tag").toString(); }
    QString selected() const
    {
        auto* item = editors_->lst_float->currentItem();
        return item ? item->text() : QString();
    }
    QColor background() const { return editors_->txt_float->palette().color(QPalette::Base); }
    // setText replaces the text without key events and so bypasses the key filter. That is how
    // names with quotes or asterisks get into the box here.
    void type(const QString& text) { editors_->txt_float->setText(text); }
    void enter() { QTest::keyClick(editors_->txt_float, Qt::Key_Return); }

    QWidget host_;
    CLFloatEditors* editors_ = nullptr;
    qint32 alpha_ = 0, rack1_ = 0, rack2_ = 0;
    std::vector<std::pair<int, qint32>> applied;
    std::vector<qint32> bumps;
};

TEST_F(FloatEditorsTest, TypeAheadSelectsTheFirstNameNotLessAndTellsExistingFromNew)
{
    open(0);
    ASSERT_TRUE(editors_->isOpen());
    // Case and outer spaces are ignored when names are compared. "RAC" selects RACK1, the first
    // name not less than it, but is not equal to it, so it is NEW. "ZULU" sorts after the last
    // name and stays on RACK2.
    for (const TypeAheadCase& c : {TypeAheadCase{"rack1", "RACK1", "EXIST"}, TypeAheadCase{"RAC", "RACK1", "NEW"},
                                   TypeAheadCase{"ZULU", "RACK2", "NEW"}, TypeAheadCase{" alpha ", "ALPHA", "EXIST"}}) {
        type(c.typed);
        EXPECT_EQ(selected(), c.selected) << c.typed.toStdString();
        EXPECT_EQ(state(), c.state) << c.typed.toStdString();
        EXPECT_EQ(background(), c.state == "EXIST" ? QColor(255, 255, 255) : QColor(255, 180, 180));
    }
    // Emptying the box returns to NEW, and so far no typing has applied anything.
    type("ZULU");
    type("");
    EXPECT_EQ(state(), "NEW");
    EXPECT_TRUE(applied.empty());
}

TEST_F(FloatEditorsTest, StartTextIsMatchedAgainstTheNamesJustRead)
{
    // The list is filled before the start text is matched; matching first would find no entry and
    // report NEW.
    open(7, "rack2");
    EXPECT_EQ(selected(), "RACK2");
    EXPECT_EQ(state(), "EXIST");
    EXPECT_EQ(editors_->openField(), 7);
}

TEST_F(FloatEditorsTest, EnterAppliesTheSelectedEntryOrAddsANewNameOnOk)
{
    open(0);
    type("rack1");
    enter();
    EXPECT_FALSE(editors_->isOpen());
    EXPECT_THAT(applied, ElementsAre(std::pair<int, qint32>{0, rack1_}));

    ScriptedResponder responder;
    // Cancelling the question keeps the editor open with the name still in it and adds no row, so
    // the count stays 3.
    responder.expectMessage("Add : Zulu 9\r\n to Equipment Database", vb::vbCancel);
    open(7);
    type("Zulu 9");
    enter();
    EXPECT_TRUE(editors_->isOpen());
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 3);

    responder.expectMessage("Add Equipment", vb::vbOK);
    enter();
    responder.verifyAllShown();
    EXPECT_FALSE(editors_->isOpen());
    // Keys grow, so the highest one belongs to the record just added; the hook must receive that
    // key.
    const qint32 added = count("SELECT max(G_TZZPC) FROM TEQ");
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 4);
    EXPECT_EQ(count("SELECT TEQEQBC FROM TEQ WHERE TEQNA = 'Zulu 9'"), gDefBackColour);
    EXPECT_EQ(count("SELECT TEQEQFC FROM TEQ WHERE TEQNA = 'Zulu 9'"), gDefForeColour);
    // One bump in total: applying the existing RACK1 earlier raised none, because nothing was
    // added to the database.
    EXPECT_THAT(bumps, ElementsAre(kSyncEquipAdded));
    EXPECT_EQ(applied.back(), (std::pair<int, qint32>{7, added}));
}

TEST_F(FloatEditorsTest, EmptyNewNameIsRefusedAndNewSignalsAreRealSignals)
{
    open(0);
    // Spaces alone count as an empty name. No responder is set up yet, so a question at this point
    // would be unexpected.
    type("   ");
    enter();  // no question: nothing is asked or added
    EXPECT_TRUE(editors_->isOpen());
    EXPECT_TRUE(applied.empty());

    ScriptedResponder responder;
    // The quote, brackets and asterisk have meaning in SQL text or patterns. The name must still
    // be stored letter by letter; the doubled quote in the count below is SQL's way of writing
    // one.
    responder.expectMessage("Add : O'Neil [A]*\r\n to Signal Database", vb::vbOK);
    open(6);
    type("O'Neil [A]*");
    enter();
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE CA = 0 AND NA = 'O''Neil [A]*'"), 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].first, 6);
    EXPECT_THAT(bumps, ElementsAre(kSyncSignalsAdded));
}

TEST_F(FloatEditorsTest, AClickAppliesAndIsRememberedForTheNextOpening)
{
    open(0);
    auto* list = editors_->lst_float;
    list->setCurrentRow(2);
    // Selecting a row is not a click, so the signal is emitted to make the editor apply it.
    emit list->itemClicked(list->currentItem());
    EXPECT_THAT(applied, ElementsAre(std::pair<int, qint32>{0, rack2_}));
    EXPECT_EQ(gDBSlots[0].FloatEquipPC, rack2_);
    EXPECT_FALSE(editors_->isOpen());

    // The remembered key is shared by both ends: RACK2 was chosen for end A and is preselected for
    // end B. Opening must not apply it, so the count stays at 1.
    open(7);
    EXPECT_EQ(selected(), "RACK2");
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(FloatEditorsTest, OpeningRulesAndKeyFilter)
{
    open(0);
    open(0);  // the same field again closes it
    EXPECT_FALSE(editors_->isOpen());
    // 12 is not a field with a floating editor, so the request is ignored; passing false for show
    // opens nothing either.
    open(12);
    EXPECT_FALSE(editors_->isOpen());
    editors_->FloatersShow(0, false, QRect(), QRect(), QString());
    EXPECT_FALSE(editors_->isOpen());

    open(0);
    editors_->txt_float->setFocus();
    // Sent as real keystrokes, since the filter works on typing: quotes, the asterisk and the
    // question mark are dropped and the letters stay.
    QTest::keyClicks(editors_->txt_float, "a'b\"c*d?e");
    EXPECT_EQ(editors_->txt_float->text(), "abcde");
    QTest::keyClick(editors_->txt_float, Qt::Key_Escape);
    EXPECT_FALSE(editors_->isOpen());
}

TEST(FloatPlacement, NearTheGridsBottomTheListOpensAbove)
{
    // The grid spans y 100 to 400. For a row at 20 with height 20 the editor sits below it at 100
    // + 20 + 20 = 140, and the list of 150 starts at 160 and ends at 310, inside the grid.
    const QRect grid(0, 100, 500, 300);
    const FloatPlacement below = FloatPlaceOverGrid(grid, 20, 20, 50, 120, 150);
    EXPECT_EQ(below.editor, QRect(50, 140, 120, 20));
    EXPECT_EQ(below.list.top(), 160);
    // For a row at 200 the list would run from 340 to 490, past the bottom. The editor therefore
    // goes above the row at 100 + 200 - 20 = 280, with the list above that at 280 - 150 = 130.
    const FloatPlacement above = FloatPlaceOverGrid(grid, 200, 20, 50, 120, 150);
    EXPECT_EQ(above.editor, QRect(50, 280, 120, 20));
    EXPECT_EQ(above.list, QRect(50, 130, 120, 150));
}

}  // namespace
