/*
 * Drives the library's pick list: the splitting of stored text into items, and the modal FM_Browse
 * window that CCDB_Browse fills and shows. The ListText tests call the splitter and the list
 * filler directly, without a database. The PickListTest ones add rows through gLibDB, then go
 * through browse(), which records the shown window and answers it; the outcome is read afterwards
 * from OCancel, ODetails and OSelection. gLibDB and gLibReady are global, so the fixture sets the
 * library up and releases it around each test.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "library/FM_Browse.h"
#include "library/M_CCDB.h"
#include "library/M_CCDBLists.h"
#include "support/LabelDatabase.h"
#include "support/ModalAnswer.h"

using ::testing::ElementsAre;

namespace {

struct SeparatorCase {
    const char* text;
    QStringList items;
};

struct ActionCase {
    const char* action;
    std::function<void(FM_Browse&)> act;
    bool cancel;
    bool details;
    QString selection;
};

struct PresetKindCase {
    qint16 kind;
    const char* caption;
    int count;
    QStringList head;
};

TEST(ListText, SeparatorsEndItemsAndCrLfEndsOne)
{
    // A separator is a TAB, CR or LF together with one more of these directly behind it, if there
    // is one; text becomes an item only once a separator ends it. Pairs are taken from the left:
    // in "a\t\t\t" the first two TABs end "a" and the third ends an empty item, while "\t\t" is a
    // single pair and gives one empty item.
    const SeparatorCase cases[] = {
        {"", {}},
        {"a\tb\t", {"a", "b"}},
        {"a\tb", {"a"}},                             // text after the last separator is no item
        {"x\tlong name\t", {"x", "long name"}},      // a one-character item stands alone
        {"one\r\n\r\ntwo\r\n", {"one", "", "two"}},  // an empty line gives one empty item
        {"\r\nInput\r\n", {"", "Input"}},            // a leading separator adds an empty item
        {"a\t\t\t", {"a", ""}},                      // three TABs give one empty item
        {"a\r\n\t", {"a", ""}},                      // a TAB after CR LF ends an empty item
        {"a\n\rb\r\r", {"a", "b"}},                  // LF CR and CR CR end one item as CR LF does
        {"\t\t", {""}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(CCDB_ListItems(text), c.items) << c.text;
    }
}

TEST(ListText, ListAndComboAreEmptiedAndFilledAlike)
{
    QListWidget list;
    QComboBox combo;
    // The old entries show that filling replaces what a widget held: three items are expected
    // below, not four.
    list.addItem("old");
    combo.addItem("old");
    const QString text = "\r\nPin: \r\nConnector: \r\n";
    ASSERT_TRUE(CCDB_ListBoxFill(list, text));
    ASSERT_TRUE(CCDB_ListBoxFill(combo, text));
    ASSERT_EQ(list.count(), 3);
    ASSERT_EQ(combo.count(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.item(row)->text(), combo.itemText(row));
    EXPECT_EQ(list.item(2)->text(), "Connector: ");
}

// The default library of a first start, ready, in a fresh program folder.
class PickListTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        ASSERT_TRUE(CCDB_Init(SysDataFile("SORVATLI.CCL"), SysDataFile("_WCLDBLU._LU"), SysDataFile("SORVATLI.BLI")));
        ASSERT_TRUE(gLibReady);
    }
    void TearDown() override
    {
        // The library is released before the base class cleans up, the reverse of SetUp. The flag
        // is global and outlives the fixture, so it is cleared for the next test.
        CCDB_InitDe();
        gLibReady = false;
        LabelDatabaseTest::TearDown();
    }

    static void addEntry(const QString& table, const QString& name, const QString& lines)
    {
        // Name and lines are bound as parameters, so apostrophes and line breaks arrive unchanged;
        // the table name has to be joined into the statement, as a parameter can't stand for a
        // table.
        gLibDB->Execute("INSERT INTO " + table + " (CCDUD, CCDD, CCDCU) VALUES (-1, ?, ?)", {name, lines},
                        dao::dbFailOnError);
    }

    static QListWidget& listOf(FM_Browse& window) { return *window.findChild<QListWidget*>("Lst_Browse"); }
    // Finds a button by its object name. The tests use index 0 for Ok, 1 for help, 2 for Cancel
    // and 3 for Details; the result is dereferenced at once, so the index must be one the window
    // has.
    static QPushButton& button(FM_Browse& window, int index)
    {
        return *window.findChild<QPushButton*>(QStringLiteral("Cmd_Action(%1)").arg(index));
    }
    static QStringList items(FM_Browse& window)
    {
        QStringList texts;
        for (int row = 0; row < listOf(window).count(); ++row)
            texts << listOf(window).item(row)->text();
        return texts;
    }
    // Clicks the item in `row` of the shown list.
    static void clickRow(FM_Browse& window, int row)
    {
        QListWidget& list = listOf(window);
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list itself; the row must be in view.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }

    // What the shown window looked like.
    struct Seen {
        QString caption;
        QStringList items;
        int selectedRow = -1;
        bool details = false;
        // The list at the left over the window's whole height, the buttons right of it.
        bool listBesideButtons = false;
        bool help = false;
    };
    // Shows the library list of `kind` and answers it with `act` once it shows.
    bool browse(FM_Browse& window, qint16 kind, const QString& name, std::function<void(FM_Browse&)> act,
                Seen* seen = nullptr)
    {
        // The answer is registered first because CCDB_Browse blocks while the window is shown.
        // `seen` is captured as a pointer, so the caller's Seen must outlive the call. The window
        // is recorded before `act` runs, since `act` closes it and its buttons would then no
        // longer count as visible.
        WhenModal<FM_Browse>([act, seen](FM_Browse& shown) {
            if (seen) {
                seen->caption = shown.windowTitle();
                seen->items = items(shown);
                seen->selectedRow = listOf(shown).selectedItems().isEmpty() ? -1 : listOf(shown).currentRow();
                seen->details = button(shown, 3).isVisible();
                const QRect list = listOf(shown).geometry();
                seen->listBesideButtons = list.topLeft() == QPoint(0, 0) && list.height() == shown.height()
                                          && list.right() < button(shown, 0).x()
                                          && button(shown, 0).x() == button(shown, 2).x();
                seen->help = button(shown, 1).isVisible();
            }
            act(shown);
        });
        // True means that the window was shown, even if it was then cancelled; the choice itself
        // is in the window's output fields.
        return CCDB_Browse(window, kind, name);
    }
    static void press(FM_Browse& window, int index) { QTest::mouseClick(&button(window, index), Qt::LeftButton); }
};

TEST_F(PickListTest, AttributesOfTheDefaultLibraryListTwelveItemsAndOkTakesTheFirst)
{
    FM_Browse window;
    Seen seen;
    EXPECT_TRUE(browse(
        window, 3, QString(), [](FM_Browse& shown) { press(shown, 0); }, &seen));
    EXPECT_EQ(seen.caption, "Attributes  Loaded 12 Entries");
    ASSERT_EQ(seen.items.size(), 12);
    EXPECT_EQ(seen.items.first(), "");
    EXPECT_EQ(seen.items[1], "Input");
    EXPECT_EQ(seen.items[2], "Input: Terminated");
    EXPECT_EQ(seen.items[10], "UnCommitted");
    EXPECT_EQ(seen.items.last(), "");
    // Row 0 is the empty item before "Input", and it is preselected. Ok therefore returns an empty
    // OSelection with OCancel false, so OCancel is what tells an empty choice from a cancelled
    // list.
    EXPECT_EQ(seen.selectedRow, 0);
    EXPECT_FALSE(seen.details);
    EXPECT_FALSE(seen.help);
    EXPECT_TRUE(seen.listBesideButtons);
    EXPECT_FALSE(window.OCancel);
    EXPECT_FALSE(window.ODetails);
    EXPECT_EQ(window.OSelection, "");
}

TEST_F(PickListTest, ClickOkDoubleClickDetailsCancelAndEscAnswerAsTheyShould)
{
    // Added out of alphabetical order: the list shows "Belden 8451" first, so that is the
    // preselected row which Details and Enter return without a click, and clickRow(w, 1) means
    // "Mic Cable".
    addEntry("TCCDAB", "Mic Cable", "");
    addEntry("TCCDAB", "Belden 8451", "");
    const ActionCase cases[] = {
        {"click, Ok",
         [](FM_Browse& w) {
             clickRow(w, 1);
             press(w, 0);
         },
         false, false, "Mic Cable"},
        {"double click",
         [](FM_Browse& w) {
             QListWidget& list = listOf(w);
             const QPoint item = list.visualItemRect(list.item(1)).center();
             QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item);
             QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, item);
         },
         false, false, "Mic Cable"},
        {"Details", [](FM_Browse& w) { press(w, 3); }, false, true, "Belden 8451"},
        {"Cancel",
         [](FM_Browse& w) {
             clickRow(w, 1);
             press(w, 2);
         },
         true, false, ""},
        {"Esc", [](FM_Browse& w) { QTest::keyClick(&listOf(w), Qt::Key_Escape); }, true, false, ""},
        {"Enter in the list, as Ok", [](FM_Browse& w) { QTest::keyClick(&listOf(w), Qt::Key_Return); }, false, false,
         "Belden 8451"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        FM_Browse window;
        Seen seen;
        EXPECT_TRUE(browse(window, 1, QString(), c.act, &seen));
        EXPECT_THAT(seen.items, ElementsAre("Belden 8451", "Mic Cable"));
        EXPECT_EQ(seen.caption, "Cable Database  Loaded 2 Entries");
        EXPECT_TRUE(seen.details);
        EXPECT_EQ(window.OCancel, c.cancel);
        EXPECT_EQ(window.ODetails, c.details);
        EXPECT_EQ(window.OSelection, c.selection);
    }
}

TEST_F(PickListTest, EmptyListSelectsNothingAndOkOrDetailsReportACancel)
{
    // Ok and Details have no row to return here, so both end as a cancel; browse() is still true
    // because the window was shown.
    for (int command : {0, 3}) {
        FM_Browse window;
        Seen seen;
        EXPECT_TRUE(browse(
            window, 2, QString(), [command](FM_Browse& w) { press(w, command); }, &seen));
        EXPECT_EQ(seen.caption, "Connector Database  Loaded 0 Entries");
        EXPECT_EQ(seen.selectedRow, -1);
        EXPECT_TRUE(window.OCancel) << command;
        EXPECT_FALSE(window.ODetails) << command;
    }
}

TEST_F(PickListTest, PresetKindsListEveryRowInTableOrderUnderTheirCaption)
{
    // Gives kind 8 a second row to join. A TAB follows each row's text: behind "Data" and its line
    // break, that TAB pairs with the CR of this row and ends one empty item, the LF left over ends
    // another, and the TAB behind "Shield" and its line break ends the eleventh item.
    gLibDB->Execute("INSERT INTO TCCDPST (CCDPSTM, CCDCU) VALUES (40, ?)", QVariantList{"\r\nShield\r\n"},
                    dao::dbFailOnError);
    const PresetKindCase cases[] = {
        {5, "Cable Pairs/Conductors  Loaded 12 Entries", 12, {"", "Foil: ", "Shield: "}},
        {7, "Conector Pins  Loaded 4 Entries", 4, {"", "Pin: ", "Connector: ", ""}},
        // Both rows of kind 40, the first row first, with the empty items that their leading and
        // trailing line breaks and the TAB between them give.
        {8,
         "Wiring Presets  Loaded 11 Entries",
         11,
         {"", "Ground", "Earth", "Signal", "Signal + ", "Signal - ", "Data", "", "", "Shield", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        FM_Browse window;
        Seen seen;
        EXPECT_TRUE(browse(
            window, c.kind, QString(), [](FM_Browse& w) { press(w, 2); }, &seen));
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.items.size(), c.count);
        EXPECT_EQ(seen.items.mid(0, c.head.size()), c.head);
        EXPECT_FALSE(seen.details);
    }
}

TEST_F(PickListTest, NamesWithApostrophesAreLookedUpAsTheyStand)
{
    addEntry("TCCDAB", "Belden's 8451", "\r\nPair 1: Red\r\nPair 2: Blue\r\n");
    // The lookup ignores case, so "belden's 8451" matches both spellings and their lines are
    // joined: three items from the first row, an empty one from the TAB after it, then "Drain" and
    // a last empty item, six in total.
    addEntry("TCCDAB", "BELDEN'S 8451", "Drain\r\n");
    addEntry("TCCDAB", "Other", "Pair 9\r\n");
    addEntry("TCCDON", "D'Sub 9", "Pin 1\r\nPin 2\r\n");

    FM_Browse cable;
    Seen seen;
    EXPECT_TRUE(browse(
        cable, 9, "belden's 8451",
        [](FM_Browse& w) {
            clickRow(w, 2);
            press(w, 0);
        },
        &seen));
    EXPECT_EQ(seen.caption, "Cable Conductors/Pair Loaded 6 Entries");
    EXPECT_THAT(seen.items, ElementsAre("", "Pair 1: Red", "Pair 2: Blue", "", "Drain", ""));
    EXPECT_FALSE(cable.OCancel);
    EXPECT_EQ(cable.OSelection, "Pair 2: Blue");

    FM_Browse connector;
    EXPECT_TRUE(browse(
        connector, 10, "D'Sub 9",
        [](FM_Browse& w) {
            clickRow(w, 1);
            press(w, 0);
        },
        &seen));
    EXPECT_EQ(seen.caption, "Connector Pins Loaded 3 Entries");
    EXPECT_EQ(connector.OSelection, "Pin 2");

    // A name that would change a statement built from it finds no entry.
    for (const char* name : {"Nothing", "x' OR 'a'='a"}) {
        FM_Browse none;
        EXPECT_TRUE(browse(
            none, 9, name, [](FM_Browse& w) { press(w, 2); }, &seen));
        EXPECT_TRUE(seen.items.isEmpty()) << name;
    }
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(PickListTest, UnknownKindsAndALibraryNotReadyShowNothingAndCancel)
{
    // Numbers below, between and above the kinds that have a list.
    for (qint16 kind : {0, 4, 6, 11}) {
        FM_Browse window;
        EXPECT_FALSE(CCDB_Browse(window, kind, QString())) << kind;
        EXPECT_TRUE(window.OCancel) << kind;
    }
    // The library stays open; clearing the flag alone must be enough to refuse. No answer is
    // registered, so CCDB_Browse has to return without showing the modal window.
    gLibReady = false;
    FM_Browse window;
    EXPECT_FALSE(CCDB_Browse(window, 1, QString()));
    EXPECT_TRUE(window.OCancel);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PickListTest, AListThatCannotBeReadIsLoggedAndCancelled)
{
    // Makes the read for kind 2 fail. The error does not reach the caller: CCDB_Browse returns
    // false, sets OCancel and leaves one log line, with its own name as the source.
    gLibDB->Execute("DROP TABLE TCCDON", dao::dbFailOnError);
    FM_Browse window;
    EXPECT_FALSE(CCDB_Browse(window, 2, QString()));
    EXPECT_TRUE(window.OCancel);
    EXPECT_EQ(gErrRec.Source, "CCDB_Browse");
    ASSERT_EQ(logLines().size(), 1);
}

}  // namespace
