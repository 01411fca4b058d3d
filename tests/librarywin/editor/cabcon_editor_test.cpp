/*
 * Runs the cable and connector editor, F_CabCon, inside a shown main window. Entries are written
 * to TCCDAB or TCCDON before the editor opens and lists them; commands then go through the main
 * window's menu actions, and the results are checked in the window, the toolbar and the stored
 * rows. Popups and message boxes wait for an answer, so the answer is set up before the command
 * that raises them. Closing a frame only schedules the editor's deletion, so tests that go on
 * after a close flush the deferred deletions first.
 */
#include <QProcess>
#include <QTabWidget>

#include "librarywin/editor/LibraryEditorFixture.h"
#include "support/PopupAnswer.h"
#include "support/TestPaths.h"

namespace {

struct CabConEditorCase {
    QString name;
    QString copy;
};

// The toolbar's Save, Allow Changes and Add buttons.
constexpr int kSaveButton = 2, kAllowButton = 3, kAddButton = 4;

}  // namespace

using CabConEditorTest = LibraryEditorTest;

TEST_F(CabConEditorTest, NewLibraryOpensEmptyAndAddBlankMakesEditableEntriesWithoutUniqueNames)
{
    F_CabCon* window = openCables();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Cable Library: ");
    EXPECT_EQ(window->lst_CabCon->count(), 0);
    EXPECT_EQ(window->CurrListIndex, -1);
    EXPECT_TRUE(window->Txt_FixedD[0]->isHidden());
    EXPECT_TRUE(window->Txt_UsrData[1]->isHidden());
    EXPECT_EQ(window->C1Tab_CabCon->tabText(0), "Cable Selection && General Data");
    EXPECT_EQ(window->C1Tab_CabCon->tabText(2), "Conductors/Pairs Data");
    EXPECT_FALSE(enabled(Command::RecordDelete));
    EXPECT_FALSE(main->commandAction(Command::PrintReport)->isEnabled());

    // The answer must be in place before run(), as the popup opens inside it. With no entry there
    // is nothing to copy, so one item is offered; once an entry is shown, the second popup offers
    // a copy of it as well.
    AnswerPopup(0, [](QMenu* menu) { EXPECT_EQ(PopupShownItems(menu), QStringList{"Add Blank Cable"}); });
    ASSERT_TRUE(run(Command::RecordAddNew));
    AnswerPopup(0, [](QMenu* menu) {
        EXPECT_EQ(PopupShownItems(menu), QStringList({"Add Blank Cable", "Add Copy of Cable: NEW BLANK ENTRY"}));
    });
    ASSERT_TRUE(run(Command::RecordAddNew));
    EXPECT_EQ(listed(*window->lst_CabCon), QStringList({"NEW BLANK ENTRY", "NEW BLANK ENTRY"}));
    EXPECT_EQ(stored("SELECT count(*) FROM TCCDAB WHERE CCDUD = -1 AND CCDD = 'NEW BLANK ENTRY'").toInt(), 2);
    EXPECT_FALSE(nameBox(*window)->isReadOnly());
    EXPECT_FALSE(nameBox(*window)->isHidden());
    EXPECT_EQ(window->windowTitle(), "Cable Library: NEW BLANK ENTRY");
    EXPECT_TRUE(enabled(Command::RecordDelete));
    EXPECT_TRUE(main->commandAction(Command::AllowEdit)->isChecked());
}

TEST_F(CabConEditorTest, AddCopyNamesTheCopyByTheLast30CharactersOfNameAndC)
{
    // The copy's name is the old name plus " C", cut from the left to 30 characters: 28 + 2 fits
    // whole, 29 + 2 = 31 loses the first character and 30 + 2 = 32 loses "cb".
    const CabConEditorCase cases[] = {
        {"Belden 8281", "Belden 8281 C"},
        {QString(28, 'a'), QString(28, 'a') + " C"},
        {"b" + QString(28, 'a'), QString(28, 'a') + " C"},   // 29 characters lose their first
        {"cb" + QString(28, 'a'), QString(28, 'a') + " C"},  // 30 characters lose two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each round starts from an empty table, so its entry is the one shown and the count below
        // sees no copy from an earlier round.
        gLibDB->Execute("DELETE * FROM TCCDON");
        const qint32 original = addEntry("TCCDON", c.name, false, "Pin 1\r\nPin 2");
        F_CabCon* window = openConnectors();
        ASSERT_NE(window, nullptr);
        AnswerPopup(1, [&](QMenu* menu) {
            EXPECT_EQ(PopupShownItems(menu), QStringList({"Add Blank Connector", "Add Copy of Connector: " + c.name}));
        });
        ASSERT_TRUE(run(Command::RecordAddNew));
        EXPECT_EQ(nameBox(*window)->text(), c.copy);
        EXPECT_EQ(window->lst_CabCon->currentItem()->text(), c.copy);
        // The original is a supplied entry with CCDUD 0, yet its copy is the user's own with -1.
        // Maker and pins are carried over, CCDDT is filled in, and the key comparison leaves the
        // original out of the count.
        EXPECT_EQ(stored("SELECT count(*) FROM TCCDON WHERE CCDUD = -1 AND CCDM = 'Maker' AND CCDCU = 'Pin 1\r\nPin 2' "
                         "AND CCDPC <> "
                         + QString::number(original) + " AND CCDDT IS NOT NULL")
                      .toInt(),
                  1);
        // The editor sits in an MDI frame, so the frame is what gets closed. Without the flush,
        // the next round could meet the old window instead of a new one.
        window->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CabConEditorTest, SuppliedEntryIsLockedAndOffersNeitherDeleteNorSave)
{
    // The leading letters fix the list order: the user's entry is row 0 and shown on opening, the
    // supplied one is row 1.
    addEntry("TCCDAB", "A user cable", true);
    addEntry("TCCDAB", "B supplied cable", false);
    F_CabCon* window = openCables();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(nameBox(*window)->text(), "A user cable");
    EXPECT_TRUE(enabled(Command::RecordDelete));
    EXPECT_TRUE(toolbarShown(kAllowButton));

    clickRow(*window->lst_CabCon, 1);
    EXPECT_EQ(window->windowTitle(), "Cable Library: B supplied cable");
    // The boxes are of different widget classes, hence the property lookup by name instead of a
    // cast and isReadOnly().
    for (QWidget* box : window->Txt_FixedD)
        EXPECT_TRUE(box->property("readOnly").toBool()) << box->objectName().toStdString();
    EXPECT_TRUE(window->Txt_UsrData[0]->isReadOnly());
    EXPECT_FALSE(enabled(Command::RecordDelete));
    EXPECT_FALSE(enabled(Command::RecordSave));
    EXPECT_FALSE(enabled(Command::RecordUndo));
    EXPECT_FALSE(toolbarShown(kAllowButton));
    // Typing into a locked box changes nothing and offers nothing.
    nameBox(*window)->setFocus();
    QTest::keyClicks(nameBox(*window), "xyz");
    EXPECT_FALSE(window->DataChanged);
    EXPECT_TRUE(toolbarShown(kAddButton));
}

TEST_F(CabConEditorTest, TypedChangesAreSavedOrUndoneAndFilteredCharactersDropped)
{
    addEntry("TCCDAB", "Coax", true);
    F_CabCon* window = openCables();
    ASSERT_NE(window, nullptr);
    QLineEdit* name = nameBox(*window);
    name->setFocus();
    name->end(false);
    // The apostrophe and the asterisk are filtered out while typing, so seven typed characters add
    // five to "Coax".
    QTest::keyClicks(name, "'s RG*6");
    EXPECT_EQ(name->text(), "Coaxs RG6");
    EXPECT_TRUE(window->DataChanged);
    EXPECT_TRUE(toolbarShown(kSaveButton));
    EXPECT_FALSE(toolbarShown(kAddButton));
    EXPECT_FALSE(enabled(Command::RecordAddNew));
    EXPECT_FALSE(main->commandAction(Command::PrintReport)->isEnabled());

    ASSERT_TRUE(run(Command::RecordUndo));
    EXPECT_EQ(name->text(), "Coax");
    EXPECT_FALSE(window->DataChanged);
    EXPECT_FALSE(toolbarShown(kSaveButton));

    QTest::keyClicks(name, " 75");
    QTest::keyClick(name, Qt::Key_Return);  // a finished name renames the list entry
    EXPECT_EQ(window->lst_CabCon->item(0)->text(), "Coax 75");
    EXPECT_EQ(window->windowTitle(), "Cable Library: Coax 75");
    ASSERT_TRUE(run(Command::RecordSave));
    EXPECT_EQ(stored("SELECT CCDD FROM TCCDAB").toString(), "Coax 75");
    EXPECT_FALSE(window->DataChanged);
    EXPECT_TRUE(enabled(Command::RecordAddNew));

    // Saved while the box still has the focus, the new name is listed too.
    QTest::keyClicks(name, " Ohm");
    // No Return precedes this save, so the command itself has to take over the unfinished name and
    // rename the list entry.
    ASSERT_TRUE(run(Command::RecordSave));
    EXPECT_EQ(stored("SELECT CCDD FROM TCCDAB").toString(), "Coax 75 Ohm");
    EXPECT_EQ(window->lst_CabCon->item(0)->text(), "Coax 75 Ohm");
}

TEST_F(CabConEditorTest, PresetLineGoesInAtTheCaretWithALineBreakAndOffersSave)
{
    addEntry("TCCDAB", "Coax", true);
    F_CabCon* window = openCables();
    ASSERT_NE(window, nullptr);
    window->C1Tab_CabCon->setCurrentIndex(1);
    EXPECT_FALSE(enabled(Command::RecordAddNew));  // not on the text pages
    QComboBox* presets = window->Cmb_Presets[0];
    // The preset box starts disabled, is enabled once the text box has been clicked and typed in,
    // and is disabled again after a preset has gone in.
    EXPECT_FALSE(presets->isEnabled());
    QPlainTextEdit* text = window->Txt_UsrData[0];
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QTest::keyClicks(text, "Loss");
    text->moveCursor(QTextCursor::Start);
    ASSERT_TRUE(presets->isEnabled());
    const int impedance = presets->findText("Impedance: ");
    ASSERT_GT(impedance, 0);
    emit presets->activated(impedance);
    // The preset loses its trailing blank and gains a line break, which pushes "Loss" to the
    // second line. The box holds LF, while the stored text has CR LF.
    EXPECT_EQ(text->toPlainText(), "Impedance:\nLoss");
    EXPECT_FALSE(presets->isEnabled());
    EXPECT_TRUE(toolbarShown(kSaveButton));
    ASSERT_TRUE(run(Command::RecordSave));
    EXPECT_EQ(stored("SELECT CCDT FROM TCCDAB").toString(), "Impedance:\r\nLoss");
}

TEST_F(CabConEditorTest, ClosingSavesPendingEdits)
{
    addEntry("TCCDAB", "Coax", true);
    F_CabCon* window = openCables();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->Txt_UsrData[1]->viewport(), Qt::LeftButton);
    QTest::keyClicks(window->Txt_UsrData[1], "Core 1");
    QTest::keyClick(window->Txt_UsrData[1], Qt::Key_Return);
    QTest::keyClicks(window->Txt_UsrData[1], "Core 2");
    // No save command is given and no prompt is scripted: closing alone must write the text.
    // gCableLibForm is checked after the flush, because the window lives on until its deferred
    // deletion runs.
    window->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gCableLibForm, nullptr);
    EXPECT_EQ(stored("SELECT CCDCU FROM TCCDAB").toString(), "Core 1\r\nCore 2");
}

TEST_F(CabConEditorTest, DeleteAsksWithTheNameOnItsOwnLineAndNoKeepsTheEntry)
{
    addEntry("TCCDON", "DIN 5", true);
    addEntry("TCCDON", "XLR 3", true);
    F_CabCon* window = openConnectors();
    ASSERT_NE(window, nullptr);
    ScriptedResponder prompts;
    // An expected text may be just a part of the message, as the shorter ones below show. Yes on
    // DIN 5 moves the editor to XLR 3; deleting that last entry hides the name box and leaves the
    // title without a name.
    prompts.expectMessage("Delete Connector?\r\nDIN 5\r\nfrom Library", vb::vbNo);
    ASSERT_TRUE(run(Command::RecordDelete));
    EXPECT_EQ(listed(*window->lst_CabCon), QStringList({"DIN 5", "XLR 3"}));
    EXPECT_EQ(prompts.shown.back().title, "Connector Library");

    prompts.expectMessage("Delete Connector?\r\nDIN 5", vb::vbYes);
    ASSERT_TRUE(run(Command::RecordDelete));
    EXPECT_EQ(listed(*window->lst_CabCon), QStringList({"XLR 3"}));
    EXPECT_EQ(nameBox(*window)->text(), "XLR 3");
    prompts.expectMessage("XLR 3", vb::vbYes);
    ASSERT_TRUE(run(Command::RecordDelete));
    EXPECT_EQ(window->lst_CabCon->count(), 0);
    EXPECT_TRUE(nameBox(*window)->isHidden());
    EXPECT_EQ(window->windowTitle(), "Connector Library: ");
    EXPECT_EQ(stored("SELECT count(*) FROM TCCDON").toInt(), 0);
    prompts.verifyAllShown();
}

TEST_F(CabConEditorTest, ChangedCablePresetsReloadOnlyTheCableEditorAtItsNextActivation)
{
    F_CabCon* connectors = openConnectors();
    F_CabCon* cables = openCables();
    ASSERT_TRUE(connectors && cables);
    const int connectorItems = connectors->Cmb_Presets[0]->count();
    gLibDB->Execute("UPDATE TCCDPST SET CCDCU = 'Shield: \r\nDrain: ' WHERE CCDPSTM = 1");
    // Changed in the file without a counter raised for it, so the connector editor must keep its
    // old items; the raised kLibSyncCables counter is what sends the cable editor back to its
    // presets.
    gLibDB->Execute("UPDATE TCCDPST SET CCDCU = 'Sex: ' WHERE CCDPSTM = 10");
    ++gLibSyncRec.C[kLibSyncCables];

    // The cable editor was opened last and is already active, so the other one is activated first;
    // otherwise the second call would bring no activation and no reload.
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(connectors->parentWidget()));
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(cables->parentWidget()));
    QStringList items;
    for (int i = 0; i < cables->Cmb_Presets[1]->count(); ++i)
        items << cables->Cmb_Presets[1]->itemText(i);
    EXPECT_EQ(items, QStringList({"Shield: ", "Drain: "}));
    EXPECT_EQ(connectors->Cmb_Presets[0]->count(), connectorItems);
}

TEST_F(CabConEditorTest, BoxesTakeNoMoreThanTheirFieldsHoldWithLineBreaksStoredAsTwo)
{
    addEntry("TCCDAB", "Coax", true);
    F_CabCon* window = openCables();
    ASSERT_NE(window, nullptr);
    QLineEdit* name = nameBox(*window);
    name->clear();
    QTest::keyClicks(name, QString(35, 'n'));
    EXPECT_EQ(name->text().size(), 30);

    auto* notes = qobject_cast<QPlainTextEdit*>(window->Txt_FixedD[5]);
    QTest::keyClicks(notes, QString(250, 'a'));
    QTest::keyClick(notes, Qt::Key_Return);  // a line break stored as CR LF: 252
    // 252 of 255 characters are used, so "bcd" fits and "ef" is dropped. Counted as one character,
    // the line break would let four letters in, and the stored text would reach 256.
    QTest::keyClicks(notes, "bcdef");
    EXPECT_EQ(window->fixedText(5), QString(250, 'a') + "\r\nbcd");
    ASSERT_TRUE(run(Command::RecordSave));
    EXPECT_EQ(stored("SELECT length(CCDN) FROM TCCDAB").toInt(), 255);
}

// Entries another program deleted since the window listed them: choosing one, or deleting the one
// shown, neither fails nor leaves it listed; the list ends as the file holds it.
TEST_F(CabConEditorTest, EntriesAnotherProgramDeletedLeaveTheListAsTheFileHoldsIt)
{
    addEntry("TCCDAB", "A coax", true);
    const qint32 b = addEntry("TCCDAB", "B pair", true);
    const qint32 c = addEntry("TCCDAB", "C quad", true);
    addEntry("TCCDAB", "D fibre", true);
    F_CabCon* window = openCables();
    ASSERT_NE(window, nullptr);
    ScriptedResponder prompts;
    const auto deleteElsewhere = [](qint32 key) {
        // A separate process deletes the row, so the window hears nothing of it. An ASSERT_ in a
        // lambda leaves only the lambda, not the test, and requires that it returns void.
        QProcess tool;
        tool.start("sqlite3", {"-cmd", ".load " + ProgramDir() + "/libjetsql", gLibPath,
                               "DELETE FROM TCCDAB WHERE CCDPC = " + QString::number(key)});
        ASSERT_TRUE(tool.waitForFinished());
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    };

    // Chosen after it went.
    deleteElsewhere(b);
    clickRow(*window->lst_CabCon, 1);
    EXPECT_NE(nameBox(*window)->text(), "B pair");
    // The rows below move up once B pair is gone, so C quad is next looked up by its text and not
    // by a fixed row.
    EXPECT_FALSE(listed(*window->lst_CabCon).contains("B pair"));

    // Shown, then deleted.
    clickRow(*window->lst_CabCon, int(listed(*window->lst_CabCon).indexOf("C quad")));
    ASSERT_EQ(nameBox(*window)->text(), "C quad");
    deleteElsewhere(c);
    // The question still comes, since the window shows the entry as it read it earlier; the row is
    // already gone from the file, and the list must lose the entry all the same.
    prompts.expectMessage("C quad", vb::vbYes);
    run(Command::RecordDelete);
    EXPECT_EQ(listed(*window->lst_CabCon), QStringList({"A coax", "D fibre"}));
    EXPECT_EQ(stored("SELECT count(*) FROM TCCDAB").toInt(), 2);
    prompts.verifyAllShown();
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join('\n').toStdString();
}

// A library of more entries than a 16-bit number counts: an entry far down the list is shown when
// chosen, and the list follows the data control to it.
TEST_F(CabConEditorTest, AnEntryPastThe32767thIsShownWhenChosen)
{
    constexpr int kEntries = 33000;
    // Zero padding to five digits makes name order equal number order, so row 32998 holds "Entry
    // 32998".
    gLibDB->atomically([](dao::Connection&) {
        for (int n = 0; n < kEntries; ++n)
            gLibDB->Execute("INSERT INTO TCCDON (CCDUD, CCDD) VALUES (-1, ?)",
                            {QString("Entry %1").arg(n, 5, 10, QChar('0'))}, dao::dbFailOnError);
    });
    F_CabCon* window = openConnectors();
    ASSERT_NE(window, nullptr);
    QListWidget& list = *window->lst_CabCon;
    ASSERT_EQ(list.count(), kEntries);
    // This is 32998, past 32767; in a signed 16-bit number it would become -32538.
    const int row = kEntries - 2;
    // An item scrolled out of view has its rectangle outside the viewport, where the click would
    // miss it.
    list.scrollToItem(list.item(row));
    clickRow(list, row);
    EXPECT_EQ(window->CurrListIndex, row);
    EXPECT_EQ(nameBox(*window)->text(), list.item(row)->text());
    EXPECT_EQ(window->windowTitle(), "Connector Library: " + list.item(row)->text());
}
