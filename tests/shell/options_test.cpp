/*
 * Checks how the options dialog loads the global option values, which edits it takes or refuses,
 * and when they reach the globals. SetUp gives the globals known values, open() builds a fresh
 * dialog from them, and a test then works the child widgets by name and looks at the globals. Some
 * settings change at the click, others only at close, and page sizes only through their own save
 * button. Prompts are answered by a script queued beforehand; modal windows and popups are worked
 * by timers that must be started before the click that opens them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "labelrows/M_CID.h"
#include "platform/ui/FlexGrid.h"
#include "printing/M_LabForms.h"
#include "shell/FM_Options.h"
#include "shell/F_Main.h"
#include "shell/fm_Coloursel.h"
#include "stock/M_CLTypes.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

// Column 1 is the page width and column 2 the height. An answer of nullopt cancels the prompt, and
// `cell` is the text expected in the grid afterwards.
struct PageSizeCase {
    int col;
    std::optional<QString> answer;
    QString cell;
};

// `shown` is the field's text after the paste, `stored` the number kept once the dialog has
// closed.
struct OptionsCase {
    const char* pasted;
    const char* shown;
    qint32 stored;
};

// Every option value the dialog edits.
struct OptionValues {
    QString autoLoad[5];
    qint16 backupOnOpen, optFc, optCac, optDfl, optDefpt, defaultView, beepMode;
    qint32 defBack, defFore;
    bool logOn, showPopups;
    CIDDefaults cid;

    static OptionValues current()
    {
        // The initialisers are positional and must follow the order of the members above. The
        // array starts empty and is copied in below, since an array cannot be initialised from
        // another one.
        OptionValues v{{},        gBackupOnOpen,  gOptFc,         gOptCac, gOptDfl,     gOptDefpt,  gDefaultView,
                       gBeepMode, gDefBackColour, gDefForeColour, gLogOn,  gShowPopups, gCIDDefault};
        std::copy(std::begin(gAutoLoadDB), std::end(gAutoLoadDB), std::begin(v.autoLoad));
        return v;
    }
    // A member added to the struct must be compared here and filled in current(), or a change to
    // it goes unnoticed.
    bool operator==(const OptionValues& o) const
    {
        return std::equal(std::begin(autoLoad), std::end(autoLoad), std::begin(o.autoLoad))
               && backupOnOpen == o.backupOnOpen && optFc == o.optFc && optCac == o.optCac && optDfl == o.optDfl
               && optDefpt == o.optDefpt && defaultView == o.defaultView && beepMode == o.beepMode
               && defBack == o.defBack && defFore == o.defFore && logOn == o.logOn && showPopups == o.showPopups
               && cid.Mode == o.cid.Mode && cid.LeadZeros == o.cid.LeadZeros && cid.Text1 == o.cid.Text1
               && cid.Number == o.cid.Number && cid.Text2 == o.cid.Text2;
    }
};

class Options : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        LPB_Forms_Create_Init(-1);
        // The dialog's entry n belongs to element n + 1, so element 1 appears in
        // txt_dbautoload(0).
        gAutoLoadDB[1] = path("first.CLD");
        gAutoLoadDB[2] = "";
        gAutoLoadDB[3] = path("third.CLD");
        gAutoLoadDB[4] = "";
        // Flags held as numbers use -1 for on and 0 for off.
        gBackupOnOpen = -1;
        gOptFc = 0;
        gOptCac = -1;
        gOptDfl = 2;
        gOptDefpt = 0;
        gDefaultView = 4;
        gBeepMode = 2;
        gDefBackColour = XRGB(9, 8, 7);
        gDefForeColour = XRGB(250, 251, 252);
        gShowPopups = false;
        gCIDDefault = {3, 4, "Rack ", 12345, "-B"};
        // Empty paths make every slot a free one, so a test that needs a loaded database sets its
        // slot's path itself.
        for (DBSlotInfo& slot : gDBSlots)
            slot.Path.clear();
    }

    void TearDown() override
    {
        // The dialog goes before the base class clears up what it was working on.
        options.reset();
        LabelDatabaseTest::TearDown();
    }

    FM_Options& open()
    {
        // A second call in the same test replaces the dialog, so edits that never reached the
        // globals are dropped. The new dialog is built before the old one is destroyed.
        options = std::make_unique<FM_Options>();
        options->show();
        return *options;
    }

    template <typename T>
    T* child(const QString& name) const
    {
        T* found = options->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // click() runs the button's handler before it returns, including any modal window the handler
    // opens, so results can be checked on the next line.
    void press(const QString& button) const { child<QPushButton>(button)->click(); }
    FlexGrid* pages() const { return child<FlexGrid>("VSFG_PrtOpt"); }

    // The call fills the last three arguments. Stored widths are 1000 times the figure in the
    // grid: 200000 is shown as "200".
    static qint32 storedWidth(int entry)
    {
        QString name;
        qint32 width = 0, length = 0;
        Forms_SizeGetSet(-1, entry, name, width, length);
        return width;
    }

    // Runs `act` on the next modal window of type T once it is up.
    template <typename T>
    static void whenModal(std::function<void(T*)> act)
    {
        // The click that opens a modal window does not return until that window closes, so the
        // action has to run from a timer inside the window's own event loop. If no window of type
        // T is active after 10 ms, the timer is set again. `act` is captured by value because the
        // caller's copy is gone by then.
        QTimer::singleShot(10, [act] {
            if (T* window = qobject_cast<T*>(QApplication::activeModalWidget()))
                act(window);
            else
                whenModal<T>(act);
        });
    }

    ScriptedResponder prompts;
    std::unique_ptr<FM_Options> options;
};

TEST_F(Options, CloseWithoutChangesKeepsEveryValue)
{
    const OptionValues before = OptionValues::current();
    open();
    // The shown texts are checked before closing, so that an equal result at the end cannot come
    // from a dialog that loaded nothing. View 4 reads "Zepora", flow 2 "B to A", and print head 0
    // ticks the second button.
    EXPECT_EQ(child<QLineEdit>("txt_dbautoload(0)")->text(), gAutoLoadDB[1]);
    EXPECT_EQ(child<QComboBox>("Cmb_DefaultView")->currentText(), "Zepora");
    EXPECT_EQ(child<QComboBox>("cmb_defFlow")->currentText(), "B to A");
    EXPECT_TRUE(child<QRadioButton>("opt_prthead(1)")->isChecked());
    EXPECT_EQ(pages()->TextMatrix(1, 1), "200");
    press("Cmd_Action(0)");
    EXPECT_TRUE(before == OptionValues::current());
    EXPECT_TRUE(options->isHidden());
    EXPECT_EQ(storedWidth(0), 200000);
}

TEST_F(Options, EscapeClosesAndKeepsEdits)
{
    open();
    // The setting starts at -1, so the click clears the box and 0 is the edited value.
    child<QCheckBox>("Chk_BackSaveAs")->click();
    QTest::keyClick(options.get(), Qt::Key_Escape);
    EXPECT_EQ(gBackupOnOpen, 0);
    EXPECT_TRUE(options->isHidden());
}

TEST_F(Options, LoggingFollowsItsCheckBoxAtClose)
{
    // Logging is turned off first; the click alone must leave it off, and only the close turns it
    // on.
    ELogOpenClose(false);
    open();
    child<QCheckBox>("Chk_Options(0)")->click();
    EXPECT_FALSE(gLogOn);
    press("Cmd_Action(0)");
    EXPECT_TRUE(gLogOn);
}

TEST_F(Options, StoredChoicesOutsideTheirListsShowTheirFallbacks)
{
    // Each value lies outside its list. View 9 falls back to "None", flow 7 to "A to B", 12
    // leading zeros to "6" and mode 5 to index 1, while print head 3 ticks neither button.
    gDefaultView = 9;
    gOptDfl = 7;
    gCIDDefault.LeadZeros = 12;
    gCIDDefault.Mode = 5;
    gOptDefpt = 3;
    open();
    EXPECT_EQ(child<QComboBox>("Cmb_DefaultView")->currentText(), "None");
    EXPECT_EQ(child<QComboBox>("cmb_defFlow")->currentText(), "A to B");
    EXPECT_EQ(child<QComboBox>("Cmb_CIDn0")->currentText(), "6");
    EXPECT_EQ(child<QComboBox>("Cmb_CIDMode")->currentIndex(), 1);
    EXPECT_FALSE(child<QRadioButton>("opt_prthead(0)")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("opt_prthead(1)")->isChecked());
}

TEST_F(Options, GridLookAndPrintHeadTakeEffectWhenClicked)
{
    open();
    child<QCheckBox>("Chk_GridMode(0)")->click();
    child<QCheckBox>("Chk_GridMode(1)")->click();
    child<QRadioButton>("opt_prthead(0)")->click();
    // The dialog is still open here, so these three were written by the clicks. Each has flipped
    // from its SetUp value: 0, -1 and 0.
    EXPECT_EQ(gOptFc, -1);
    EXPECT_EQ(gOptCac, 0);
    EXPECT_EQ(gOptDefpt, -1);
}

TEST_F(Options, CableIDNumberIsRoundedHalfToEvenAtClose)
{
    // The two halves show the rule: 12.5 goes down to 12 and 13.5 up to 14, both even. An empty
    // field counts as 0.
    for (const auto& [text, number] : {std::pair{"12.7", 13}, {"12.5", 12}, {"13.5", 14}, {"", 0}}) {
        open();
        // setText is not validated, so a decimal point gets in here that typing would drop.
        child<QLineEdit>("Txt_Field(2)")->setText(text);
        press("Cmd_Action(0)");
        EXPECT_EQ(gCIDDefault.Number, number) << text;
    }
}

// A text 1 that a new database could not hold with the number is refused where it is typed.
TEST_F(Options, CableIDText1ThatANewDatabaseCannotHoldIsRefusedAtClose)
{
    open();
    // 26 characters are over the limit of 24 named in the message; the later text of exactly 24
    // must pass.
    child<QLineEdit>("Txt_Field(0)")->setText(QString(26, 'C'));
    child<QLineEdit>("Txt_Field(2)")->setText("0");
    prompts.expectMessage("at most 24 characters");
    press("Cmd_Action(0)");
    prompts.verifyAllShown();
    EXPECT_FALSE(options->isHidden()) << "the dialog stays open";
    EXPECT_NE(gCIDDefault.Text1, QString(26, 'C'));

    child<QLineEdit>("Txt_Field(0)")->setText(QString(24, 'C'));
    press("Cmd_Action(0)");
    EXPECT_TRUE(options->isHidden());
    EXPECT_EQ(gCIDDefault.Text1, QString(24, 'C'));
}

TEST_F(Options, CableIDNumberTakesDigitsOnly)
{
    open();
    QLineEdit* number = child<QLineEdit>("Txt_Field(2)");
    number->clear();
    // Unwanted keys are dropped one at a time and the rest stay, so the letter, point and quote
    // vanish and 123 remains. Text 1 loses its quotes, star and question mark in the same way.
    QTest::keyClicks(number, "1a2.3'");
    EXPECT_EQ(number->text(), "123");
    QLineEdit* text1 = child<QLineEdit>("Txt_Field(0)");
    text1->clear();
    QTest::keyClicks(text1, "A'b*c?d\"");
    EXPECT_EQ(text1->text(), "Abcd");
}

TEST_F(Options, CableIDNumberRefusesPastedTextsThatAreNoWholeNumberInItsRange)
{
    // A refused paste leaves the old 77 in place as a whole. An accepted one stays as written
    // until the close turns it into a number: "1e5" becomes 100000 and "12.7" is rounded to 13.
    const OptionsCase cases[] = {
        {"1e10", "77", 77},
        {"-1", "77", 77},
        {"abc", "77", 77},
        {"9e8.5", "77", 77},
        {"999999999", "999999999", 999999999},
        {"1e5", "1e5", 100000},
        {"12.7", "12.7", 13},
    };
    for (const auto& c : cases) {
        open();
        QLineEdit* number = child<QLineEdit>("Txt_Field(2)");
        number->setText("77");
        // With everything selected, the paste would replace the 77 instead of being added to it.
        number->selectAll();
        QApplication::clipboard()->setText(c.pasted);
        number->paste();
        EXPECT_EQ(number->text(), c.shown) << c.pasted;
        press("Cmd_Action(0)");
        EXPECT_TRUE(options->isHidden()) << c.pasted;
        EXPECT_EQ(gCIDDefault.Number, c.stored) << c.pasted;
    }
}

TEST_F(Options, PageSizeAnswersOutsideTheLimitsLeaveTheCell)
{
    // Widths of 90 and 250 are taken while 89.9 and 250.1 are not; heights are taken from 55 up,
    // and 320 still passes. A comma, an empty answer and a cancel also leave the starting 200 or
    // 63.53.
    const PageSizeCase cases[] = {
        {1, "250", "250"},    {1, "250.1", "200"}, {1, "89.9", "200"},       {1, "90", "90"},
        {1, "1,50", "200"},   {1, "", "200"},      {1, std::nullopt, "200"}, {2, "320", "320"},
        {2, "54.9", "63.53"}, {2, "55", "55"},     {2, "-60", "63.53"},
    };
    for (const PageSizeCase& c : cases) {
        open();
        prompts.expectInput(
            c.col == 1 ? "Change Page Width for:\n2 Rows of Type A" : "Change Page Height for:\n2 Rows of Type A",
            c.answer);
        // Emitting the signal stands in for a click on the cell's button. The prompt is answered
        // within this call, so the cell can be read at once.
        emit pages()->CellButtonClick(1, c.col);
        EXPECT_EQ(pages()->TextMatrix(1, c.col), c.cell) << c.answer.value_or("<cancel>").toStdString();
        prompts.verifyAllShown();
    }
}

TEST_F(Options, PageSizesAreKeptOnlyBySaveChanges)
{
    open();
    prompts.expectInput("Change Page Width for:", "250");
    emit pages()->CellButtonClick(1, 1);
    press("Cmd_Action(0)");
    EXPECT_EQ(storedWidth(0), 200000);

    open();
    prompts.expectInput("Change Page Width for:", "250");
    emit pages()->CellButtonClick(1, 1);
    // This button stores the grid, where closing the dialog had dropped the same edit. Entry 4 was
    // not edited and must keep its own width.
    press("cmd_prtopt(1)");
    EXPECT_EQ(storedWidth(0), 250000);
    EXPECT_EQ(storedWidth(4), 210000);

    // The cell returns to 200 although 250 has just been stored, so this button brings back the
    // default and not the last saved size.
    press("cmd_prtopt(0)");
    EXPECT_EQ(pages()->TextMatrix(1, 1), "200");
}

TEST_F(Options, PageCellsCannotBeTypedInto)
{
    open();
    pages()->Select(1, 1);
    QTest::keyClicks(pages(), "999");
    EXPECT_EQ(pages()->TextMatrix(1, 1), "200");
}

TEST_F(Options, EquipmentColoursComeFromThePickerAndReachTheValuesAtClose)
{
    open();
    // Cancel changes nothing.
    whenModal<fm_Coloursel>([](fm_Coloursel* picker) {
        EXPECT_EQ(picker->windowTitle(), "Default Equipment Colour");
        picker->findChild<QPushButton*>("cmd_Action(2)")->click();
    });
    press("cmd_EqColour");
    // Filled by the second picker action. Capturing it by reference works because that action runs
    // while press() below is still waiting for the picker.
    qint32 chosen = 0;
    whenModal<fm_Coloursel>([&chosen](fm_Coloursel* picker) {
        FlexGrid* grid = picker->findChild<FlexGrid*>("vsfg_presetcol");
        grid->Select(16, 9);
        chosen = PresetCellColour(*grid, 16, 9);
        picker->findChild<QPushButton*>("cmd_Action(0)")->click();
    });
    press("cmd_EqColour");
    // The picked colour waits in the dialog; the global keeps its old value until the close.
    EXPECT_EQ(gDefBackColour, XRGB(9, 8, 7));
    press("Cmd_Action(0)");
    EXPECT_EQ(gDefBackColour, chosen);
    EXPECT_EQ(gDefForeColour, XRGB(250, 251, 252));
}

class OptionsAutoLoad : public Options {
protected:
    // Chooses item `index` of the popup that the entry's ".." button shows.
    void choose(int entry, int index)
    {
        // The popup holds up the click that opens it, so the choice is timed to run while it is
        // showing. Item 0 opens the file dialog and item n stands for slot n - 1.
        QTimer::singleShot(10, [index] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menu->setActiveAction(menu->actions().at(index));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        press(QString("cmd_autoload(%1)").arg(entry));
    }

    F_Main main;
};

TEST_F(OptionsAutoLoad, EntriesTakeASlotsPathOrAreCleared)
{
    // Only slot 0 has a path. Item 1 therefore fills an entry, while items 2 and 5 are free slots
    // that empty theirs.
    gDBSlots[0].Path = path("open.CLD");
    open();
    choose(1, 1);
    EXPECT_EQ(child<QLineEdit>("txt_dbautoload(1)")->text(), path("open.CLD"));
    // A free slot empties the entry.
    choose(0, 2);
    EXPECT_EQ(child<QLineEdit>("txt_dbautoload(0)")->text(), "");
    choose(2, 5);
    EXPECT_EQ(child<QLineEdit>("txt_dbautoload(2)")->text(), "");
    press("Cmd_Action(0)");
    EXPECT_EQ(gAutoLoadDB[1], "");
    EXPECT_EQ(gAutoLoadDB[2], path("open.CLD"));
    EXPECT_EQ(gAutoLoadDB[3], "");
}

TEST_F(OptionsAutoLoad, ADatabaseChosenInTheFileDialogIsTaken)
{
    const QString chosen = makeDatabase("chosen.CLD");
    open();
    QLineEdit* entry = child<QLineEdit>("txt_dbautoload(3)");
    prompts.expectFile(chosen);
    choose(3, 0);
    EXPECT_EQ(entry->text(), chosen);
    EXPECT_EQ(prompts.lastFileRequest.title, "Database to Auto Load");
    // A cancelled file dialog must keep the path chosen before, unlike a free slot, which clears
    // it.
    prompts.expectFile(std::nullopt);
    choose(3, 0);
    EXPECT_EQ(entry->text(), chosen);
}

}  // namespace
