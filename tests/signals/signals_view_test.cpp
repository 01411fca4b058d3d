#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_Sync.h"
#include "signals/SignalDatabase.h"
#include "signals/SignalsView.h"

namespace {

// Virtual signals 11 [RGB] and 12 [Y]; signal 1 Video with members naming [RGB], a deleted virtual
// signal (99) and none (0); signal 2 Audio with a member naming another deleted one (55).
class SignalsViewTest : public SignalDatabaseTest {
protected:
    void SetUp() override
    {
        SignalDatabaseTest::SetUp();
        db = openSignals();
        for (const char* sql : {
                 "INSERT INTO SDB_ (G_TZZPC, NA) VALUES (11, '[RGB]')",
                 "INSERT INTO SDB_ (G_TZZPC, NA) VALUES (12, '[Y]')",
                 "INSERT INTO SD_ (G_TZZPC, NA, CA) VALUES (1, 'Video', 0)",
                 "INSERT INTO SD_ (G_TZZPC, NA, CA) VALUES (2, 'Audio', 0)",
                 "INSERT INTO SD_ (G_TZZPC, NA, CA, CPC, BPC, SY, TR) VALUES (21, 'c', 1, 1, 11, 'Analog', 'Coax')",
                 "INSERT INTO SD_ (G_TZZPC, NA, CA, CPC, BPC, SY, TR) VALUES (22, 'a', 1, 1, 99, 'Digital', 'Fibre')",
                 "INSERT INTO SD_ (G_TZZPC, NA, CA, CPC, BPC, SY, TR) VALUES (23, 'b', 1, 1, 0, 'Analog', 'Air')",
                 "INSERT INTO SD_ (G_TZZPC, NA, CA, CPC, BPC) VALUES (24, 'd', 1, 2, 55)",
             })
            db->Execute(sql, dao::dbFailOnError);
    }

    dao::DatabasePtr db;
};

struct OrderCase {
    const char* what;
    bool (SignalsView::*choose)(int);
    void (SignalsView::*told)();
    int choice;
    bool taken;
    QString (SignalsView::*source)() const;
    const char* expectedSource;
};

// A choice of the sort menu is taken and told, the same one again included (it reads the rows
// again); a choice outside the menu changes and tells nothing.  Only signal 7's members are read.
TEST(SignalsView, AChosenOrderIsToldAndGivesTheListsSource)
{
    const OrderCase cases[] = {
        {"signals by name down", &SignalsView::chooseSignalOrder, &SignalsView::signalOrderChosen, 1, true,
         &SignalsView::signalSource, "SELECT * FROM SD_ where CA = 0 order by NA desc"},
        {"signals past the menu", &SignalsView::chooseSignalOrder, &SignalsView::signalOrderChosen, 2, false,
         &SignalsView::signalSource, "SELECT * FROM SD_ where CA = 0"},
        {"signals, no choice", &SignalsView::chooseSignalOrder, &SignalsView::signalOrderChosen, -1, false,
         &SignalsView::signalSource, "SELECT * FROM SD_ where CA = 0"},
        {"virtuals by name up", &SignalsView::chooseVirtualOrder, &SignalsView::virtualOrderChosen, 0, true,
         &SignalsView::virtualSource, "SELECT * FROM SDB_ order by NA asc"},
        {"members by transport", &SignalsView::chooseMemberOrder, &SignalsView::memberOrderChosen, 5, true,
         &SignalsView::memberSource,
         "select * from SD_ where ( (CA = 1) and (CPC = 7)) order by TR,SY,FM,EN,MO,NA asc"},
        {"members past the menu", &SignalsView::chooseMemberOrder, &SignalsView::memberOrderChosen, 6, false,
         &SignalsView::memberSource, "select * from SD_ where ( (CA = 1) and (CPC = 7))"},
    };
    for (const OrderCase& c : cases) {
        SignalsView view;
        view.setSignal({7, "Video"});
        view.readMembersOfSignal();
        view.setSignal({8, "Audio"});
        QSignalSpy told(&view, c.told);
        EXPECT_EQ((view.*c.choose)(c.choice), c.taken) << c.what;
        if (c.taken)
            (view.*c.choose)(c.choice);
        EXPECT_EQ(told.count(), c.taken ? 2 : 0) << c.what;
        EXPECT_EQ((view.*c.source)(), c.expectedSource) << c.what;
    }
}

TEST(SignalsView, NoMembersAreReadBeforeASignalsAre)
{
    SignalsView view;
    QSignalSpy told(&view, &SignalsView::memberOrderChosen);
    EXPECT_TRUE(view.chooseMemberOrder(0));
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(view.memberSource(), "") << "an order chosen without a signal reads no members";
    view.readMembersOfSignal();
    EXPECT_EQ(view.memberSource(), "") << "no current signal";
}

// A showing starts in browse mode with the orders the slot kept; an order the window does not
// offer is logged and none is used; the members start in their stored order.
TEST_F(SignalsViewTest, OpeningTakesTheKeptOrdersAndEndsEditing)
{
    SignalsView view;
    view.setEditMode(true);
    view.chooseMemberOrder(1);
    QSignalSpy editModes(&view, &SignalsView::editModeChanged);
    gErrRec = {};
    view.open(" order by NA desc", " order by NO");
    EXPECT_EQ(view.signalOrder(), " order by NA desc");
    EXPECT_EQ(view.virtualOrder(), "");
    EXPECT_EQ(gErrRec.Source, "f_signals ST");
    EXPECT_EQ(view.memberOrder(), "");
    EXPECT_FALSE(view.editMode());
    ASSERT_EQ(editModes.count(), 1);
    EXPECT_FALSE(editModes.at(0).at(0).toBool());
}

// A part is told once per change, with the signal's previous key, and not for the same value
// again; a pick of colours is a change of the current signal, which stays current.
TEST(SignalsView, EachPartIsToldOnlyWhenItChanges)
{
    SignalsView view;
    QSignalSpy signalRows(&view, &SignalsView::signalChanged);
    QSignalSpy members(&view, &SignalsView::memberChanged);
    QSignalSpy virtuals(&view, &SignalsView::virtualChanged);
    QSignalSpy pages(&view, &SignalsView::pageChanged);
    QSignalSpy grids(&view, &SignalsView::focusGridChanged);
    QSignalSpy editModes(&view, &SignalsView::editModeChanged);

    view.setSignal({1, "Video", 0, 0xF0F0F0, "feeds"});
    view.setSignal({1, "Video", 0, 0xF0F0F0, "feeds"});
    view.setSignal({2, "Audio"});
    view.setSignalColours(0xFF, 0x00FF00);
    view.setSignalColours(0xFF, 0x00FF00);
    ASSERT_EQ(signalRows.count(), 3);
    EXPECT_EQ(signalRows.at(0).at(0).toInt(), 0);
    EXPECT_EQ(signalRows.at(1).at(0).toInt(), 1);
    EXPECT_EQ(signalRows.at(2).at(0).toInt(), 2);
    EXPECT_EQ(view.signal(), (SignalRow{2, "Audio", 0xFF, 0x00FF00, ""}));

    SignalMemberRow member{21, 11, 1, "[RGB]", "c", {"Analog", "", "", "", "Coax"}};
    view.setMember(member);
    view.setMember(member);
    member.attributes[4] = "Fibre";
    view.setMember(member);
    EXPECT_EQ(members.count(), 2);
    EXPECT_EQ(view.member().attributes[4], "Fibre");

    view.setVirtualSignal({11, "[RGB]", ""});
    view.setVirtualSignal({11, "[RGB]", ""});
    EXPECT_EQ(virtuals.count(), 1);

    view.setPage(SignalsView::kSignals);
    view.setPage(SignalsView::kPresets);
    view.setFocusGrid(SignalsView::kSignals);
    view.setFocusGrid(SignalsView::kMembers);
    view.setEditMode(false);
    view.setEditMode(true);
    view.setEditMode(true);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).at(0).toInt(), SignalsView::kPresets);
    ASSERT_EQ(grids.count(), 1);
    EXPECT_EQ(grids.at(0).at(0).toInt(), SignalsView::kMembers);
    ASSERT_EQ(editModes.count(), 1);
    EXPECT_TRUE(view.editMode());
}

// The member grid names every virtual signal, and each key the current signal's members hold of
// no virtual signal (a deleted one, none) as an empty name; another signal's unknown keys stay out.
TEST_F(SignalsViewTest, MembersNameEveryVirtualSignalAndTheirOwnUnknownKeys)
{
    SignalsView view;
    view.setSignal({1, "Video"});
    QMap<qint32, QString> names;
    for (const VirtualSignalName& name : view.memberVirtualNames(*db))
        names.insert(name.key.toInt(), name.name);
    EXPECT_EQ(names, (QMap<qint32, QString>{{0, ""}, {11, "[RGB]"}, {12, "[Y]"}, {99, ""}}));

    view.setSignal({3, "None"});
    EXPECT_EQ(view.memberVirtualNames(*db).size(), 2u);
}

// The members' source reads the members of the signal current when they were read, in the order
// chosen, whatever signal is current since.
TEST_F(SignalsViewTest, TheMembersSourceReadsTheSignalsMembersInTheChosenOrder)
{
    SignalsView view;
    view.setSignal({1, "Video"});
    view.readMembersOfSignal();
    view.setSignal({2, "Audio"});
    EXPECT_EQ(column(*db, view.memberSource(), "NA"), (QStringList{"c", "a", "b"}));
    view.chooseMemberOrder(0);  // by name
    EXPECT_EQ(column(*db, view.memberSource(), "NA"), (QStringList{"a", "b", "c"}));
    view.chooseMemberOrder(5);  // by transport
    EXPECT_EQ(column(*db, view.memberSource(), "TR"), (QStringList{"Air", "Coax", "Fibre"}));
    view.readMembersOfSignal();
    EXPECT_EQ(column(*db, view.memberSource(), "NA"), (QStringList{"d"}));
}

// A change the window made itself is counted without being read back; one made elsewhere is seen
// until the window catches up.
TEST(SignalsView, SignalsAddedElsewhereAreSeenUntilTheWindowCatchesUp)
{
    constexpr qint16 kSlot = 3;
    SYNC_Reset(kSlot);
    SignalsView view(kSlot);
    view.catchUp();
    EXPECT_FALSE(view.signalsAddedElsewhere());
    view.bump(kSyncSignalsAdded);
    EXPECT_FALSE(view.signalsAddedElsewhere()) << "its own addition";
    SyncCounters other;
    SYNC_GetAll(kSlot, other);
    SYNC_Bump(kSyncSignalsAdded, kSlot, other);
    EXPECT_TRUE(view.signalsAddedElsewhere());
    view.catchUp();
    EXPECT_FALSE(view.signalsAddedElsewhere());
    EXPECT_EQ(view.sync(), other);
    SYNC_Reset(kSlot);
}

}  // namespace
