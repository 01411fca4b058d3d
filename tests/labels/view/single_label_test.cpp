#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "core/ChildCommands.h"
#include "core/data/M_System.h"
#include "core/data/StatusLine.h"
#include "SingleLabelFixture.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/FM_AddLab.h"
#include "labels/base/FM_DelLab.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridFloat.h"
#include "labels/grid/F_CLGridPopups.h"
#include "labels/view/LabelPreview.h"
#include "support/ModalAnswer.h"
#include "support/DataControlButtons.h"
#include "core/M_SlotForms.h"

namespace {

struct ActionButtonCase {
    int box;
    bool editing;
    QString menu;
};

TEST_F(SingleLabelTest, EditingACommentAndMovingWritesTheLabelOnceWithItsCableIdParts)
{
    sql("UPDATE A SET LZZIM = 7, LZZINZ = 12, LZZIC = 'STORED-1', LZZPR = -1, LZZRE = -1, G_TZZV = 5 "
        "WHERE G_TZZPC = 1");
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->FieldText(12), "STORED-1") << "arriving shows the stored Cable ID, not a composed one";
    EXPECT_TRUE(window->opt_cidmode[gCIDDefault.Mode]->isChecked()) << "a stored mode of 7 shows the default mode";
    EXPECT_EQ(window->Cmb_CIDn0->currentIndex(), gCIDDefault.LeadZeros);
    EXPECT_FALSE(window->editState().DataChanged);

    allowEditing(*window);
    const qint32 counter = gSyncCounters[kSlot].C[3];
    QTest::keyClicks(box(*window, 13), "Pump room");
    EXPECT_TRUE(window->editState().DataChanged);
    EXPECT_FALSE(window->SSChk_LabStat[F_CLabel::StatPrinted]->isChecked()) << "an edit clears Printed";
    EXPECT_EQ(value("LZZC1", 1).toString(), "") << "nothing is written before the label is left";

    moveNext(*window);
    EXPECT_EQ(window->CurrentKey(), 2);
    EXPECT_EQ(value("LZZC1", 1).toString(), "Pump room");
    EXPECT_EQ(value("LZZIM", 1).toInt(), gCIDDefault.Mode);
    EXPECT_EQ(value("LZZINZ", 1).toInt(), gCIDDefault.LeadZeros);
    EXPECT_EQ(value("LZZIC", 1).toString(), "STORED-1");
    EXPECT_EQ(value("LZZPR", 1).toInt(), 0);
    EXPECT_EQ(value("LZZRE", 1).toInt(), 0);
    EXPECT_EQ(value("G_TZZV", 1).toInt(), 6);
    EXPECT_EQ(gSyncCounters[kSlot].C[3], counter + 1) << "the label-field counter counts the write once";
    EXPECT_EQ(value("G_TZZV", 2).toInt(), value("G_TZZV", 3).toInt()) << "the label moved to is untouched";
}

TEST_F(SingleLabelTest, ADeletedLabelLocksTheFieldsAndPaintsTheHeadingsRedUntilLeft)
{
    sql("UPDATE A SET LZZDE = -1 WHERE G_TZZPC = 2");
    F_CLabel* window = openSingleLabel();
    allowEditing(*window);
    ASSERT_FALSE(box(*window, 13)->isReadOnly());

    moveNext(*window);
    EXPECT_TRUE(window->editState().IsDeleted);
    EXPECT_FALSE(window->EditingAllowed());
    EXPECT_TRUE(box(*window, 13)->isReadOnly());
    EXPECT_FALSE(window->SSChk_LabStat[F_CLabel::StatDeleted]->isEnabled());
    const QStringList headings = {"Cable End &A", "Cable End &B", "Cable",      "General",
                                  "&ID Code",     "Signal Flow",  "Signal Type"};
    const auto headingColours = [&] {
        QStringList colours;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (headings.contains(label->text()))
                colours << label->text() + " " + label->palette().color(QPalette::WindowText).name();
        colours.sort();
        return colours.join(", ");
    };
    EXPECT_EQ(headingColours(),
              "&ID Code #ff0000, Cable #ff0000, Cable #ff0000, Cable End &A #ff0000, "
              "Cable End &B #ff0000, General #ff0000, Signal Flow #ff0000, Signal Type #ff0000");

    moveNext(*window);
    EXPECT_FALSE(headingColours().contains("#ff0000"));
    EXPECT_FALSE(window->EditingAllowed()) << "editing stays off after leaving a deleted label";
}

// What the strip shows of the current label: the NOT UNIQUE button, the status boxes ticked, the
// Deleted box's red mark, and the status boxes that can be clicked.
QString StripShows(F_CLabel& window)
{
    QStringList shown;
    if (window.cmd_unique->isVisibleTo(&window))
        shown << "NOT UNIQUE";
    for (const QCheckBox* status : window.SSChk_LabStat)
        if (status->isChecked())
            shown << status->text();
    if (window.Shp_Deleted->palette().color(QPalette::Window) == QColor(255, 0, 0))
        shown << "red";
    shown << "clickable:";
    for (const QCheckBox* status : window.SSChk_LabStat)
        if (status->isEnabled())
            shown << status->text();
    return shown.join(" ");
}

// A label another program deleted since the window read its labels, reached with the Next
// button, is said to be deleted with the button's action; the window shows nothing of it: not an
// empty label numbered 0, nor a stock type it cannot find, nor the marks of the label before it.
TEST_F(SingleLabelTest, ALabelDeletedByAnotherProgramIsSaidToBeDeletedWhenReached)
{
    sql("UPDATE A SET LZZUN = 4, LZZPR = -1, LZZRE = -1, LZZDE = -1, LZZTA = -1 WHERE G_TZZPC = 1");
    sql("UPDATE A SET LZZUN = 0 WHERE G_TZZPC = 3");
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->CurrentKey(), 1);
    ASSERT_EQ(StripShows(*window), "NOT UNIQUE Printed Reported D&eleted Ta&gged red clickable: Ta&gged");
    // The test's own connection stands for the other program.
    db->Execute("DELETE FROM A WHERE G_TZZPC = 2");
    QToolButton* next = DataControlButton(*window->Dat_Labs, ">");
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(prompt(), "Go to Next Record: Record is deleted.");
    EXPECT_FALSE(window->Dat_Labs->Caption().contains("Rec ID")) << window->Dat_Labs->Caption().toStdString();
    EXPECT_FALSE(window->SSPan_Flds->isVisibleTo(window));
    EXPECT_EQ(StripShows(*window), "clickable:");

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window->CurrentKey(), 3);
    EXPECT_EQ(window->Dat_Labs->Caption(), "Rec ID 3");
    EXPECT_EQ(StripShows(*window), "clickable: Ta&gged") << "editing stays off after leaving a deleted label";
}

// UnDelete writes the label as every write does: one more version (from none), and the
// uniqueness mask as the slot's test gives it in place of a stale one.
TEST_F(SingleLabelTest, UnDeleteWritesTheVersionAndTheUniqueMarkAsTheRuleGives)
{
    sql("UPDATE A SET LZZDE = -1, G_TZZV = Null, LZZUN = 4 WHERE G_TZZPC = 2");
    F_CLabel* window = openSingleLabel();
    moveNext(*window);
    ASSERT_TRUE(window->editState().IsDeleted);

    TriggerCommand(*window, Command::UnDelete);
    QApplication::processEvents();

    EXPECT_EQ(value("LZZDE", 2).toInt(), 0);
    ASSERT_FALSE(value("G_TZZV", 2).isNull());
    EXPECT_EQ(value("G_TZZV", 2).toInt(), 1);
    EXPECT_EQ(value("LZZUN", 2).toInt(), 0) << "no column is under the test: the stale mark goes";
}

// The Cable ID number box takes no number past what the field holds: the digit that would pass it
// is refused as typed, with a word, and what the box shows is what is stored.
TEST_F(SingleLabelTest, ACableIdNumberPastTheFieldIsRefusedAsTyped)
{
    F_CLabel* window = openSingleLabel();
    allowEditing(*window);
    const struct {
        const char* typed;
        const char* shown;
        bool refused;
    } cases[] = {{"9999999999", "999999999", true},
                 {"4294967297", "429496729", true},
                 {"2147483648", "214748364", true},
                 {"2147483647", "2147483647", false}};
    QLineEdit* number = box(*window, 26);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A number of ten digits stored (as an add past 999999999 stores) widens the box to ten.
        sql("UPDATE A SET LZZIN = 1000000000 WHERE G_TZZPC = 1");
        window->Dat_Labs->Refresh();
        QApplication::processEvents();
        ASSERT_EQ(number->text(), "1000000000");
        number->setFocus();
        number->selectAll();
        XPrompt(false, QString());
        typeText(number, c.typed);
        EXPECT_EQ(number->text(), c.shown);
        EXPECT_EQ(prompt().contains("out of range"), c.refused) << prompt().toStdString();
        TriggerCommand(*window, Command::RecordSave);
        EXPECT_EQ(value("LZZIN", 1).toLongLong(), QByteArray(c.shown).toLongLong());
    }
}

TEST_F(SingleLabelTest, CableIdModeNumberWithSixZerosShowsAtOnceAndIsStoredWithTheLabel)
{
    sql("UPDATE A SET LZZIN = 42, LZZIC = 'OLD' WHERE G_TZZPC = 1");
    F_CLabel* window = openSingleLabel();
    allowEditing(*window);
    window->opt_cidmode[3]->click();
    window->Cmb_CIDn0->setCurrentIndex(6);
    emit window->Cmb_CIDn0->activated(6);
    EXPECT_EQ(window->FieldText(12), "000042");
    EXPECT_TRUE(window->editState().DataChanged);
    EXPECT_EQ(value("LZZIC", 1).toString(), "OLD");

    TriggerCommand(*window, Command::RecordSave);
    EXPECT_EQ(value("LZZIC", 1).toString(), "000042");
    EXPECT_EQ(value("LZZIM", 1).toInt(), 3);
    EXPECT_EQ(value("LZZINZ", 1).toInt(), 6);
}

TEST_F(SingleLabelTest, TypingWithEditingOffAsksToAllowChangesAndDropsTheKey)
{
    F_CLabel* window = openSingleLabel();
    ScriptedResponder responder;
    responder.expectMessage("Allow Changes to Data", vb::vbYes);
    QTest::keyClicks(box(*window, 14), "x");
    responder.verifyAllShown();
    EXPECT_TRUE(window->EditingAllowed());
    EXPECT_EQ(window->FieldText(14), "") << "the key that asked is dropped";
    QTest::keyClicks(box(*window, 14), "y");
    EXPECT_EQ(window->FieldText(14), "y");
}

TEST_F(SingleLabelTest, BoxesTakeAccentsButNotQuotesOrWildcardsTypedOrPasted)
{
    F_CLabel* window = openSingleLabel();
    allowEditing(*window);
    typeText(box(*window, 13), "Caf\u00e9 'A'*?");
    EXPECT_EQ(window->FieldText(13), "Caf\u00e9 A");
    box(*window, 14)->insert("Pasted \"x\" line");
    EXPECT_EQ(window->FieldText(14), "Pasted x line");

    box(*window, 26)->clear();
    QTest::keyClicks(box(*window, 26), "4a2");
    EXPECT_EQ(window->FieldText(26), "42") << "the number box keeps digits only";
    box(*window, 26)->insert("x");
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(box(*window, 26), &leave);
    EXPECT_EQ(window->FieldText(26), "0") << "a pasted letter makes the number 0 when the box is left";
}

TEST_F(SingleLabelTest, AValueLongerThanItsBoxLoadsWholeAndIsSavedUnchanged)
{
    sql("UPDATE A SET LZZIN = 1234567890 WHERE G_TZZPC = 1");
    F_CLabel* window = openSingleLabel();
    EXPECT_EQ(window->FieldText(26), "1234567890") << "ten digits in a nine-digit box";
    allowEditing(*window);
    QTest::keyClicks(box(*window, 13), "edited");
    moveNext(*window);
    EXPECT_EQ(value("LZZIN", 1).toInt(), 1234567890);
    EXPECT_EQ(value("LZZC1", 1).toString(), "edited");
}

TEST_F(SingleLabelTest, AnInvalidStoredFlowIsSavedAsZeroAndLogged)
{
    sql("UPDATE A SET LZZPDIR = 3 WHERE G_TZZPC = 1");
    F_CLabel* window = openSingleLabel();
    EXPECT_TRUE(window->editState().DataChanged);
    EXPECT_EQ(gErrRec.Source, "f_clabel ConnectShow");
    EXPECT_TRUE(gErrRec.Description.contains("Signal flow 3 of label 1"));
    moveNext(*window);
    EXPECT_EQ(value("LZZPDIR", 1).toInt(), 0);
}

TEST_F(SingleLabelTest, TagAllTagsEveryLabelAndCountsTheCurrentOne)
{
    F_CLabel* window = openSingleLabel();
    const int version = value("G_TZZV", 1).toInt();
    TriggerCommand(*window, Command::TagAll);
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM A WHERE LZZTA = -1").toInt(), 3);
    EXPECT_EQ(value("G_TZZV", 1).toInt(), version + 1) << "the current label's version raised in the tags' unit";
    EXPECT_TRUE(window->SSChk_LabStat[F_CLabel::StatTagged]->isChecked());
}

// ---- matching the other label window ------------------------------------------------------------

TEST_F(SingleLabelTest, MatchingTheSingleViewToItselfBeepsAndStays)
{
    F_CLabel* window = openSingleLabel();
    ScriptedResponder responder;
    EXPECT_FALSE(MatchView(Command::MatchSingleLabel, *window));
    EXPECT_EQ(responder.beeps, 1);
    EXPECT_EQ(window->CurrentKey(), 1);
}

TEST_F(SingleLabelTest, MatchingSavesPendingEditsAndLandsOnTheGridsLabel)
{
    F_CLabel* window = openSingleLabel();
    EXPECT_FALSE(MatchView(Command::MatchLabelGrid, *window)) << "no grid open";
    EXPECT_FALSE(prompt().contains("Matching")) << "the match has ended";

    auto* grid = new GridStandIn(file, 3);
    gSlotForms[kSlot].LabelGrid = grid;
    allowEditing(*window);
    QTest::keyClicks(box(*window, 15), "kept");
    EXPECT_TRUE(MatchView(Command::MatchLabelGrid, *window));
    EXPECT_EQ(value("LZZC3", 1).toString(), "kept");
    EXPECT_EQ(window->CurrentKey(), 3);
    delete grid;
}

TEST_F(SingleLabelTest, OpeningWhileTheGridIsOpenShowsTheGridsLabel)
{
    auto grid = std::make_unique<GridStandIn>(file, 2);
    gSlotForms[kSlot].LabelGrid = grid.get();
    F_CLabel* window = openSingleLabel();
    EXPECT_EQ(window->CurrentKey(), 2);
}

// The strip's help button shows the question mark of the program's other help buttons.
TEST_F(SingleLabelTest, TheHelpButtonShowsAQuestionMark)
{
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    EXPECT_EQ(picture(window->cmd_local[4]->icon()),
              picture(window->style()->standardIcon(QStyle::SP_MessageBoxQuestion)));
}

// Once its last label is deleted the window shows its strip at the top, not in the middle of the
// room the hidden fields leave.
TEST_F(SingleLabelTest, DeletingTheLastLabelKeepsTheStripAtTheTop)
{
    sql("DELETE FROM A WHERE G_TZZPC > 1");
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    window->resize(window->width(), window->height() + 300);
    gDBSlots[kSlot].DeleteWhich = 0;
    gDBSlots[kSlot].DeleteMode = 1;
    LabelCommandView view = LabelCommandViewOf(*window);
    ASSERT_TRUE(LabelDeleteRun(view));
    QApplication::processEvents();
    window->layout()->activate();
    const QWidget* strip = window->findChild<QWidget*>("sspan_tbar");
    ASSERT_TRUE(strip);
    EXPECT_LE(strip->y(), window->layout()->contentsMargins().top());
}

TEST_F(SingleLabelTest, ClosingKeepsTheLabelForTheNextOpening)
{
    F_CLabel* window = openSingleLabel();
    moveNext(*window);
    SlotWindowFrame(window)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gDBSlots[kSlot].LLABPC, 2);
    window = openSingleLabel();
    EXPECT_EQ(window->CurrentKey(), 2);
    EXPECT_EQ(gDBSlots[kSlot].LLABPC, -1);
}

}  // namespace

namespace {

TEST_F(SingleLabelTest, EditCommandsClearAnOpenBoxAndLeaveALockedOneAlone)
{
    sql("UPDATE A SET LZZC1 = 'first', LZZC2 = 'second' WHERE G_TZZPC = 1");
    F_CLabel* window = openSingleLabel();
    window->Txt_Field[13]->setFocus();
    TriggerCommand(*window, Command::EditClear);
    EXPECT_EQ(window->FieldText(13), "first") << "a locked box is not cleared";

    allowEditing(*window);
    window->Txt_Field[13]->setFocus();
    box(*window, 13)->setCursorPosition(2);
    TriggerCommand(*window, Command::EditClear);
    EXPECT_EQ(window->FieldText(13), "") << "clear empties the whole box";
    EXPECT_EQ(window->FieldText(14), "second");
}

// Clicks the action button of `box` and answers the popup menu it shows with item `answer`
// (Escape when negative); gives the menu's first shown caption, empty when no menu showed.
QString ClickAction(F_CLabel& window, int box, int answer = -1)
{
    QString caption;
    QTimer::singleShot(0, [&caption, answer] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions())
            if (item->isVisible() && !item->isSeparator() && caption.isEmpty())
                caption = item->text();
        if (answer < 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        menu->setActiveAction(menu->actions().at(answer));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    if (window.EditingAllowed())
        QTest::mouseClick(window.Cmd_Action[box], Qt::LeftButton);
    else
        window.cmd_action_Click(qint16(box));  // the buttons are hidden while editing is off
    QApplication::processEvents();
    return caption;
}

TEST_F(SingleLabelTest, EachActionButtonOffersItsBoxsMenuAndOnlyEquipmentAndSignalWhileNotEditing)
{
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    const QString endA = window->FieldText(0);
    const QString endB = window->FieldText(7);
    const ActionButtonCase cases[] = {
        {13, false, ""},
        {1, false, ""},
        {22, false, ""},
        {0, false, "Show: " + endA + "'s data"},
        {11, false, "Show: " + endB + "'s data"},
        {6, false, "Show Signal Data"},
        {5, true, "Flow: " + endA + " <-> " + endB + "   (Bi-Directional: A to/from B)"},
        {4, true, "Show: " + endA + "'s data"},
        {18, true, "View Database Field"},
        {19, true, "View Database Field"},
        {26, true, "View Database Field"},
    };
    for (const ActionButtonCase& c : cases) {
        if (c.editing && !window->EditingAllowed())
            allowEditing(*window);
        EXPECT_EQ(ClickAction(*window, c.box), c.menu) << "box " << c.box;
    }

    const int tab = window->C1Tab_GenCID->currentIndex();
    ClickAction(*window, 12);
    EXPECT_NE(window->C1Tab_GenCID->currentIndex(), tab) << "the Cable ID button switches the Cable ID tabs";

    ClickAction(*window, 18, 1);
    EXPECT_EQ(window->FieldText(18), DateTimeCellText(CLField::Date, QDateTime::currentDateTime()))
        << "Insert Today's Date fills the date box";
    EXPECT_TRUE(window->editState().DataChanged);
}

// The same database beside a main window that is shown, so that the window's editors show.
class ShownSingleLabelTest : public SingleLabelTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("plant.CLD", 3, true);
    }
};

// An end tied through its action button's Select Equipment while one write of the save fails,
// each write in turn: the label's end and its adjacency rows are both as before or both new.
TEST_F(ShownSingleLabelTest, AnEndTiedOnAFailingDiskLeavesTheLabelAndItsAdjacencyRowsBothOldOrBothNew)
{
    qint32 racks[2] = {};
    for (qint32& rack : racks) {
        sql(QString(
                "INSERT INTO TEQ (TEQNA, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES ('RACK%1', 0, 0, 4, 255, 0)")
                .arg(&rack - racks + 1));
        rack = scalar(*db, "SELECT max(G_TZZPC) FROM TEQ").toInt();
    }
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    allowEditing(*window);
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    const auto tie = [&](int rack) {
        ClickAction(*window, 0, 1);
        CLFloatEditors* editors = window->findChild<CLFloatEditors*>();
        ASSERT_TRUE(editors && editors->isOpen());
        editors->txt_float->setText(QString("rack%1").arg(rack + 1));
        QTest::keyClick(editors->txt_float, Qt::Key_Return);
        QApplication::processEvents();
    };
    expectEndTiesWholeOnFailingDisks(window->CurrentKey(), racks, tie, [&] {
        ASSERT_TRUE(window->labelDatabase()->isOpen());
        if (window->editState().DataChanged) {
            TriggerCommand(*window, Command::RecordUndo);
        }
    });
}

// A key pressed on the window as a user presses it, the main window active: at the control of the
// window that has the focus.
void PressOn(F_CLabel& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QApplication::setActiveWindow(window.window());
    if (!window.focusWidget())
        window.setFocus();
    QTest::keyClick(window.focusWidget(), key, modifiers);
}

// Waits until `window` has gone; false when it is still there after two seconds.
bool Closes(const QPointer<F_CLabel>& window)
{
    for (int i = 0; i < 200 && window; ++i) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return !window;
}

// Ctrl+F4 and keys that move and edit, pressed on the window while its Delete asks which labels
// to delete: the window takes none of them, the label is deleted, and the window closes once the
// command has ended.
TEST_F(ShownSingleLabelTest, ClosingTheWindowWhileItsDeleteAsksClosesItOnceTheDeleteHasEnded)
{
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    allowEditing(*window);
    const QPointer<F_CLabel> alive(window);
    const qint32 deleted = window->CurrentKey();
    gDBSlots[kSlot].DeleteWhich = 0;
    gDBSlots[kSlot].DeleteMode = 1;
    gDBSlots[kSlot].SZZDS = 0;
    bool openUnderTheQuestion = false;
    WhenModal<FM_DelLab>([&](FM_DelLab& dialog) {
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_F4})
            PressOn(*window, key, Qt::ControlModifier);
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openUnderTheQuestion = alive && SlotWindowFrame(alive)->isVisible() && alive->CurrentKey() == deleted;
        QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
    });
    PressOn(*window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(openUnderTheQuestion);
    EXPECT_TRUE(Closes(alive));
    EXPECT_EQ(scalar(*db, QString("SELECT count(*) FROM A WHERE G_TZZPC = %1").arg(deleted)).toInt(), 0);
}

// Once its last label is deleted the window shows no label's marks, and no status box can be
// clicked.
TEST_F(ShownSingleLabelTest, DeletingTheLastLabelLeavesNoMarkOfIt)
{
    sql("DELETE FROM A WHERE G_TZZPC > 1");
    sql("UPDATE A SET LZZUN = 4, LZZPR = -1, LZZRE = -1, LZZTA = -1 WHERE G_TZZPC = 1");
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    allowEditing(*window);
    ASSERT_EQ(StripShows(*window), "NOT UNIQUE Printed Reported Ta&gged clickable: Printed Reported Ta&gged");
    gDBSlots[kSlot].DeleteWhich = 0;
    gDBSlots[kSlot].DeleteMode = 1;
    gDBSlots[kSlot].SZZDS = 0;
    WhenModal<FM_DelLab>([](FM_DelLab& dialog) { QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton); });
    PressOn(*window, Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(scalar(*db, "SELECT count(*) FROM A").toInt(), 0);
    EXPECT_EQ(StripShows(*window), "clickable:");
}

// Typing, Enter, Ctrl+Up and Ctrl+F4 pressed on the window while it adds labels: the window takes
// none of them, every label is added, and the window closes once the command has ended.
TEST_F(ShownSingleLabelTest, KeysAndACloseWhileLabelsAreAddedWaitForTheAddToEnd)
{
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    allowEditing(*window);
    const QPointer<F_CLabel> alive(window);
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    gDBSlots[kSlot].AddCount = 60;
    bool pressed = false;
    bool openWhileAdding = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (pressed || !alive || !main->percentBar()->isVisible())
            return;
        pressed = true;
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_X, Qt::NoModifier},
                                             {Qt::Key_Return, Qt::NoModifier},
                                             {Qt::Key_Up, Qt::ControlModifier},
                                             {Qt::Key_F4, Qt::ControlModifier}})
            PressOn(*alive, key, modifiers);
        openWhileAdding = alive && SlotWindowFrame(alive)->isVisible();
    });
    WhenModal<FM_AddLab>([&](FM_AddLab& dialog) {
        during.start(0);
        QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
    });
    PressOn(*window, Qt::Key_A, Qt::ControlModifier);
    during.stop();
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(openWhileAdding);
    EXPECT_TRUE(Closes(alive));
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM A").toInt(), 3 + 60);
}

// The status line tells what the last command did: after UnDelete has made a label marked deleted
// live again, in the single-label window and in the grid, it no longer says the label is marked
// as deleted.
TEST_F(ShownSingleLabelTest, UnDeleteSaysTheLabelIsBackInPlaceOfItsDeletion)
{
    gDBSlots[kSlot].DeleteWhich = 0;
    gDBSlots[kSlot].DeleteMode = 0;
    gDBSlots[kSlot].SZZDS = 0;
    const struct {
        const char* window;
        std::function<QWidget*()> open;
    } windows[] = {{"single label", [this] { return static_cast<QWidget*>(openSingleLabel()); }},
                   {"grid", [this] { return static_cast<QWidget*>(openGrid()); }}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        QWidget* window = w.open();
        ASSERT_TRUE(window);
        auto* child = dynamic_cast<ChildWindow*>(window);
        ASSERT_TRUE(child);
        TriggerCommand(*child, Command::AllowEdit);
        WhenModal<FM_DelLab>([](FM_DelLab& dialog) { QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton); });
        QApplication::setActiveWindow(main.get());
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(value("LZZDE", 1).toInt(), -1);
        ASSERT_EQ(prompt(), "Vosta Label Marked as Deleted");
        QAction* unDelete = main->commandAction(Command::UnDelete);
        ASSERT_TRUE(unDelete->isEnabled());
        unDelete->trigger();
        QApplication::processEvents();
        EXPECT_EQ(value("LZZDE", 1).toInt(), 0);
        EXPECT_EQ(prompt(), "Vosta Label UnDeleted");
        SlotWindowFrame(window)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A database opened from the File menu by its key leaves no step that ended on the status line:
// neither the text of the command before it nor the open-time backup's.
TEST_F(ShownSingleLabelTest, AnOpenLeavesNoEndedStepOnTheStatusLine)
{
    const QString second = path("second.CLD");
    ASSERT_TRUE(QFile::copy(file, second));
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    for (const qint16 backup : {0, -1}) {
        SCOPED_TRACE(backup);
        gBackupOnOpen = backup;
        XPrompt(false, "Repairing Database - Completed");
        prompts.expectFile(second);
        QApplication::setActiveWindow(main.get());
        QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        prompts.verifyAllShown();
        qint16 opened = -1;
        for (qint16 slot = 0; slot < 4; ++slot)
            if (gDBSlots[slot].Path == second)
                opened = slot;
        ASSERT_GE(opened, 0) << "the database was not opened";
        EXPECT_FALSE(prompt().contains("Repairing")) << prompt().toStdString();
        EXPECT_FALSE(prompt().contains("Creating Backup")) << prompt().toStdString();
        ASSERT_TRUE(DBClose(opened));
    }
}

// Ctrl+A in a text box of the single-label window does what the Record menu shows for it: Add
// New/Blank, not a selection of the box's text.
TEST_F(ShownSingleLabelTest, CtrlAInATextBoxAddsANewLabelAsTheMenuShows)
{
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    allowEditing(*window);
    ASSERT_EQ(main->commandAction(Command::RecordAddNew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    gDBSlots[kSlot].AddCount = 1;
    bool asked = false;
    WhenModal<FM_AddLab>([&](FM_AddLab& dialog) {
        asked = true;
        QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
    });
    QLineEdit* comment = box(*window, 13);
    ASSERT_TRUE(comment);
    QApplication::setActiveWindow(main.get());
    comment->setFocus();
    comment->deselect();
    QTest::keyClick(comment, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(asked) << "Ctrl+A did not run Add New/Blank";
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM A").toInt(), 4);
}

}  // namespace
