#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <set>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/ChildCommands.h"
#include "core/M_Help.h"
#include "core/data/M_SlotRecord.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/M_CLGridInit.h"
#include "labels/grid/FM_ColEdit.h"
#include "labels/base/M_LabelCmds.h"
#include "library/FM_Browse.h"
#include "platform/dao/Connection.h"
#include "platform/ui/DBGrid.h"
#include "shell/F_Main.h"
#include "platform/ui/Yields.h"
#include "labels/base/FM_AddLab.h"
#include "support/ForeignTriggers.h"
#include "support/LabelSlotTest.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

struct ReplaceDialogCase {
    int column;
    const char* typed;
    const char* kept;
};

constexpr int kComment1 = 18, kCableIdNumber = 15;
const QString kAnyValue = QStringLiteral("ANY VALUE ------------------");

// The label grid of slot 1 over four labels whose first comments are pump, fan, valve and
// fan belt, with the find and replace dialog opened on it as the grid opens it.
class ReplaceDialogTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        gSlotGridCfg[kSlot] = {};
        openSlotDatabase("replace.CLD", 4, true);
        const char* comments[] = {"pump", "fan", "valve", "fan belt"};
        for (int key = 1; key <= 4; ++key)
            db->Execute(QStringLiteral("UPDATE A SET LZZC1 = '%1', LZZIN = %2 WHERE G_TZZPC = %2")
                            .arg(comments[key - 1])
                            .arg(key),
                        dao::dbFailOnError);
        grid = openGrid();
    }
    void TearDown() override
    {
        dialog.reset();
        LabelSlotTest::TearDown();
    }

    DBGrid& labels() const { return *grid->TDbG_MLabs; }
    QByteArray bookmarkOfKey(qint32 key) const
    {
        for (int row = 0; row < labels().gridModel()->rowCount(); ++row)
            if (labels().gridModel()->value(row, CLCol::RecID).toInt() == key)
                return labels().gridModel()->bookmarkOf(row);
        return {};
    }
    void goToKey(qint32 key, int column = 12)
    {
        for (int row = 0; row < labels().gridModel()->rowCount(); ++row)
            if (labels().gridModel()->value(row, CLCol::RecID).toInt() == key)
                labels().setCurrentIndex(labels().gridModel()->index(row, column));
    }

    FM_ColEdit& open(int column)
    {
        gSlotGridCfg[kSlot].CurrentCol = qint16(column);
        dialog = std::make_unique<FM_ColEdit>(grid);
        dialog->IMyIndex = kSlot;
        dialog->IHasCurrent = true;
        dialog->IHasHLighted = labels().SelBookmarks().Count() > 0;
        dialog->Form_Load();
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }
    // Presses the "..." button of `box` and chooses `caption` in the menu it shows.
    void chooseOption(int box, const QString& caption)
    {
        bool found = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->isVisible() && action->text() == caption) {
                    found = true;
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        QTest::mouseClick(dialog->Cmd_Opt[size_t(box)], Qt::LeftButton);
        EXPECT_TRUE(found) << "no menu item " << caption.toStdString();
    }
    // Clicks a rows option on its round button.
    static void clickOption(QRadioButton* option)
    {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        EXPECT_TRUE(option->isChecked()) << option->text().toStdString();
    }
    QStringList numbers()
    {
        QStringList values;
        for (int key = 1; key <= 4; ++key)
            values << value("LZZIN", key).toString();
        return values;
    }
    // The dialog on the Cable ID Number, every value set anew from 100 and offset by 5.
    FM_ColEdit& openNumberRun(ScriptedResponder& prompts)
    {
        prompts.expectInput("Enter Starting Cable ID", QString("100"))
            .expectInput("Enter the Offset for the NEW Cable ID", QString("5"));
        FM_ColEdit& d = open(kCableIdNumber);
        chooseOption(0, "Every Value");
        chooseOption(1, "Set New Value for Current and Offset for remainder");
        return d;
    }
    QStringList comments()
    {
        QStringList values;
        for (int key = 1; key <= 4; ++key)
            values << value("LZZC1", key).toString();
        return values;
    }

    F_CLGrid* grid = nullptr;
    std::unique_ptr<FM_ColEdit> dialog;
};

TEST_F(ReplaceDialogTest, TypingAfterEveryValueFindsOnlyTheTypedText)
{
    FM_ColEdit& d = open(kComment1);
    chooseOption(0, "Every Value");
    EXPECT_EQ(d.Txt_replace[0]->text(), kAnyValue);
    QTest::keyClicks(d.Txt_replace[0], "fan");
    EXPECT_EQ(d.Txt_replace[0]->text(), "fan") << "the first key empties the any-value box";
    QTest::keyClicks(d.Txt_replace[1], "blower");
    clickOption(d.Opt_Rows[2]);
    QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible()) << "one run per opening";
    EXPECT_EQ(comments(), (QStringList{"pump", "blower", "valve", "blower belt"}));
    EXPECT_EQ(main->promptLabel()->text(), "Vosta Labels Changed: 2");
    EXPECT_EQ(gSlotGridCfg[kSlot].FindText, "fan");

    // Any value changes every label, and is not kept as a text to find next time.
    FM_ColEdit& again = open(kComment1);
    EXPECT_EQ(again.Txt_replace[0]->text(), "fan");
    chooseOption(0, "Every Value");
    again.Txt_replace[1]->setText("spare");
    clickOption(again.Opt_Rows[2]);
    QTest::mouseClick(again.Cmd_ReplaceAll, Qt::LeftButton);
    EXPECT_EQ(comments(), QStringList(4, "spare"));
    EXPECT_EQ(gSlotGridCfg[kSlot].FindText, "");
    EXPECT_EQ(open(kComment1).Txt_replace[0]->text(), "");
}

TEST_F(ReplaceDialogTest, TheBoxesFilterTypedKeysByColumn)
{
    const ReplaceDialogCase cases[] = {
        {kCableIdNumber, "12a", "12"},
        {kComment1, "a'b\"c*d?e", "abcde"},
        {25, "2026-12-13 10:00", "2026-12-13"},  // the date takes ten characters
    };
    for (const auto& c : cases) {
        FM_ColEdit& d = open(c.column);
        for (QLineEdit* box : d.Txt_replace) {
            box->clear();
            QTest::keyClicks(box, c.typed);
            EXPECT_EQ(box->text(), c.kept) << c.column;
            QTest::keyClick(box, Qt::Key_Home);
            // The Delete key as the X server delivers it, with the DEL character as its text.
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
            EXPECT_EQ(box->text(), QString(c.kept).mid(1)) << "Delete edits the box, column " << c.column;
            // Ctrl+A selects the text, and a paste over it passes the same filter as typing.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(box->selectedText(), box->text()) << c.column;
            QApplication::clipboard()->setText(c.typed);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), c.kept) << "a paste, column " << c.column;
        }
        // Any value is shown whole whatever the column's length, and typing digits ends it.
        chooseOption(0, "Every Value");
        EXPECT_EQ(d.Txt_replace[0]->text(), kAnyValue) << c.column;
        QTest::keyClicks(d.Txt_replace[0], "1");
        EXPECT_EQ(d.Txt_replace[0]->text(), "1") << c.column;
    }
}

TEST_F(ReplaceDialogTest, TheHighlightsTheStartLabelAndTheColumnComeBackAfterTheRun)
{
    goToKey(1);
    labels().SelBookmarks().Add(bookmarkOfKey(3));
    labels().SelBookmarks().Add(bookmarkOfKey(2));
    FM_ColEdit& d = open(kComment1);
    EXPECT_TRUE(d.Opt_Rows[1]->isChecked());
    EXPECT_EQ(labels().Col(), kComment1) << "the chosen column is the grid's current column";
    QTest::keyClicks(d.Txt_replace[0], "a");
    QTest::keyClicks(d.Txt_replace[1], "A");
    goToKey(4, 20);  // the grid moves on meanwhile
    QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
    EXPECT_EQ(comments(), (QStringList{"pump", "fAn", "vAlve", "fan belt"}));
    EXPECT_EQ(LabelCurrentKey(*grid->dat_labs()), 3) << "back on the first highlighted label";
    EXPECT_EQ(labels().Col(), kComment1);
    // The highlighted labels and the label current when the marks were written.
    std::set<qint32> highlighted;
    for (int i = 0; i < labels().SelBookmarks().Count(); ++i)
        for (int row = 0; row < labels().gridModel()->rowCount(); ++row)
            if (labels().gridModel()->bookmarkOf(row) == labels().SelBookmarks().Item(i))
                highlighted.insert(labels().gridModel()->value(row, CLCol::RecID).toInt());
    EXPECT_EQ(highlighted, (std::set<qint32>{2, 3, 4}));
}

// A window's close key pressed in the dialog while it replaces belongs to the dialog, not to the
// grid it stands over: when the run has ended, both windows' closes were the user's to ask.
TEST_F(ReplaceDialogTest, TheCloseKeyPressedInTheDialogDuringARunClosesNoWindow)
{
    allowEditing(*grid);
    const QPointer<F_CLGrid> alive(grid);
    bool pressed = false;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        auto* running = qobject_cast<FM_ColEdit*>(QApplication::activeModalWidget());
        if (pressed || !Yielding() || !running)
            return;
        pressed = true;
        QTest::keyClick(running->focusWidget() ? running->focusWidget() : running, Qt::Key_F4, Qt::ControlModifier);
    });
    WhenModal<FM_ColEdit>([&](FM_ColEdit& d) {
        QTest::keyClicks(d.Txt_replace[0], "fan");
        QTest::keyClicks(d.Txt_replace[1], "blower");
        clickOption(d.Opt_Rows[2]);
        during.start(0);
        QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
        during.stop();
    });
    goToKey(1, kComment1);
    QApplication::setActiveWindow(main.get());
    labels().setFocus();
    QTest::keyClick(gridKeyTarget(*grid), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(pressed);
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(alive) << "the grid closed after the run";
    EXPECT_TRUE(alive->isVisible());
    EXPECT_EQ(comments(), (QStringList{"pump", "blower", "valve", "blower belt"}));
}

// Replace's access key clicks the button a moment after the key; Help clicked within that moment
// shows its box first.  The click waits for the box: the box takes its Escape, and the run that
// starts then can be answered on its own buttons.
TEST_F(ReplaceDialogTest, ReplacesAccessKeyThenHelpWithinItsDelayStartsNoRunUnderTheHelpBox)
{
    SetPromptResponder(nullptr);
    HelpSetFile(QDir(QDir::tempPath()).filePath("no-help-here"));
    allowEditing(*grid);
    bool runUnderBox = true, boxClosedByEscape = false;
    QStringList asked;
    QTimer answer;
    answer.setInterval(20);
    WhenModal<FM_ColEdit>([&](FM_ColEdit& d) {
        QTest::keyClicks(d.Txt_replace[0], "fan");
        QTest::keyClicks(d.Txt_replace[1], "blower");
        clickOption(d.Opt_Rows[2]);
        // Once the key's delay has passed under the help box, Escape is pressed in the box.
        QTimer::singleShot(400, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "the help box is up";
            runUnderBox = !d.Lbl_Prompt->text().isEmpty();
            QTest::keyClick(box, Qt::Key_Escape);
            boxClosedByEscape = !box->isVisible();
            if (boxClosedByEscape)
                return;
            // The deadlock: the run is cancelled and the box closed past the input, to end the test.
            d.Cmd_FR_Action[size_t(ColEditAction::Cancel)]->click();
            QTimer::singleShot(50, box, &QDialog::reject);
            QTimer::singleShot(300, &d, [&d] { static_cast<QDialog&>(d).done(QDialog::Rejected); });
        });
        // The run's questions are answered on the dialog's buttons: Replace, then Cancel.  The
        // texts it shows while it looks for a match ask nothing.
        QObject::connect(&answer, &QTimer::timeout, [&asked, running = QPointer<FM_ColEdit>(&d)] {
            if (!running || QApplication::activeModalWidget() != running)
                return;
            const QString prompt = running->Lbl_Prompt->text();
            if (!prompt.contains("\nFrom: ") || asked.contains(prompt))
                return;
            asked << prompt;
            const ColEditAction action = asked.size() == 1 ? ColEditAction::Replace : ColEditAction::Cancel;
            QTest::mouseClick(running->Cmd_FR_Action[size_t(action)], Qt::LeftButton);
        });
        answer.start();
        QApplication::setActiveWindow(&d);
        QTest::keyClick(&d, Qt::Key_R, Qt::AltModifier);
        QTest::mouseClick(d.Cmd_Action[1], Qt::LeftButton);
    });
    goToKey(1, kComment1);
    QApplication::setActiveWindow(main.get());
    labels().setFocus();
    QTest::keyClick(gridKeyTarget(*grid), Qt::Key_M, Qt::ControlModifier);
    answer.stop();
    ScriptedResponder::installDefault();
    EXPECT_FALSE(runUnderBox) << "the delayed click started the run under the help box";
    EXPECT_TRUE(boxClosedByEscape);
    ASSERT_EQ(asked.size(), 2) << asked.join(" | ").toStdString();
    EXPECT_EQ(comments(), (QStringList{"pump", "blower", "valve", "fan belt"}));
}

// Another program's triggers log every insert, update and delete of labels and equipment in
// tables of their own: each command of the label window counts and says its own labels alone,
// and the file holds what it says.
TEST_F(ReplaceDialogTest, CommandsSayTheirOwnLabelsAloneUnderAnotherProgramsTriggers)
{
    struct CountedCommand {
        const char* name;
        std::function<void()> run;
        QString said;
        const char* held;  // a count of the file's labels that the command leaves at 4
        int labels;
    };
    AddForeignTriggers(file, {"A", "TEQ"});
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    const CountedCommand commands[] = {
        {"Replace All",
         [this] {
             FM_ColEdit& d = open(kComment1);
             chooseOption(0, "Every Value");
             d.Txt_replace[1]->setText("spare");
             clickOption(d.Opt_Rows[2]);
             QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
         },
         "Vosta Labels Changed: 4", "SELECT count(*) FROM A WHERE LZZC1 = 'spare'", 4},
        {"Add of blank labels",
         [this] {
             WhenModal<FM_AddLab>([](FM_AddLab& add) {
                 add.Opt_AddOpt[0]->click();
                 add.Txt_AddCount->setFocus();
                 add.Txt_AddCount->selectAll();
                 QTest::keyClicks(add.Txt_AddCount, "450");
                 QTest::keyClick(add.Txt_AddCount, Qt::Key_Return);
             });
             TriggerCommand(*grid, Command::RecordAddNew);
         },
         "450: Vosta Labels Added", "SELECT count(*) FROM A", 454},
    };
    for (const CountedCommand& command : commands) {
        SCOPED_TRACE(command.name);
        command.run();
        QApplication::processEvents();
        EXPECT_EQ(main->promptLabel()->text(), command.said);
        EXPECT_EQ(scalar(*db, command.held).toInt(), command.labels);
    }
    EXPECT_GT(scalar(*db, "SELECT count(*) FROM Log_A").toInt(), 450) << "the other program's triggers ran";
}

TEST_F(ReplaceDialogTest, AnEditPendingInTheGridIsKeptBesideTheReplacements)
{
    TriggerCommand(*grid, Command::AllowEdit);
    goToKey(2, 19);
    labels().setFocus();
    for (const char c : QByteArray("typed"))  // the first key opens the cell's editor
        QTest::keyClick(labels().editorWidget() ? labels().editorWidget() : &labels(), c);
    FM_ColEdit& d = open(kComment1);
    QTest::keyClicks(d.Txt_replace[0], "fan");
    QTest::keyClicks(d.Txt_replace[1], "blower");
    clickOption(d.Opt_Rows[2]);
    QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
    EXPECT_EQ(comments(), (QStringList{"pump", "blower", "valve", "blower belt"}));
    EXPECT_EQ(value("LZZC2", 2).toString(), "typed");
}

// While a replacement is asked about, the file stays open to other writers (another window's
// connection, another program): the replacements answered so far are already written.
TEST_F(ReplaceDialogTest, AQuestionLeftUpLocksNobodyOutOfTheFile)
{
    FM_ColEdit& d = open(kComment1);
    QTest::keyClicks(d.Txt_replace[0], "fan");
    QTest::keyClicks(d.Txt_replace[1], "blower");
    clickOption(d.Opt_Rows[2]);
    const auto press = [&d](ColEditAction action) {
        QTest::mouseClick(d.Cmd_FR_Action[size_t(action)], Qt::LeftButton);
    };
    int otherWrite = -1;
    QString keptWhileAsked;
    // Answers the questions as they come up: Replace the first, and at the second, while it is
    // up, another connection writes at once, without waiting; then Cancel.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        const QString asked = d.Lbl_Prompt->text();
        if (asked.contains("From: 'fan'")) {
            press(ColEditAction::Replace);
        } else if (asked.contains("From: 'fan belt'")) {
            answer.stop();
            sqlite3* other = nullptr;
            sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(other, 0);
            otherWrite =
                sqlite3_exec(other, "UPDATE A SET LZZC2 = 'other' WHERE G_TZZPC = 3", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            keptWhileAsked = value("LZZC1", 2).toString();
            press(ColEditAction::Cancel);
        }
    });
    answer.start();
    QTest::mouseClick(d.Cmd_Action[0], Qt::LeftButton);
    EXPECT_EQ(otherWrite, SQLITE_OK) << "locked out while the question was up";
    EXPECT_EQ(keptWhileAsked, "blower") << "the answered replacement was written before the next question";
    EXPECT_EQ(comments(), (QStringList{"pump", "blower", "valve", "fan belt"}));
    EXPECT_EQ(value("LZZC2", 3).toString(), "other");
}

TEST_F(ReplaceDialogTest, TheLayoutToFindIsPickedFromTheDatabasesLayouts)
{
    FM_ColEdit& d = open(31);
    EXPECT_TRUE(d.Txt_replace[0]->isReadOnly());
    EXPECT_TRUE(d.Txt_replace[1]->isReadOnly());
    // The pick list opens on its first layout; Ok takes it.
    QString listed;
    QTimer okOnList;
    QObject::connect(&okOnList, &QTimer::timeout, [&] {
        auto* list = qobject_cast<FM_Browse*>(QApplication::activeModalWidget());
        if (!list)
            return;
        listed = list->windowTitle();
        for (QPushButton* button : list->findChildren<QPushButton*>())
            if (button->text() == "&Ok")
                button->click();
    });
    okOnList.start(50);
    chooseOption(0, "Select Vosta Label Layout");
    EXPECT_TRUE(listed.contains("Vosta Label Layouts")) << listed.toStdString();
    EXPECT_EQ(d.Txt_replace[0]->text(), scalar(*db, "SELECT YZZNA FROM B ORDER BY rowid LIMIT 1").toString());
}

// A run that a refused label stops keeps the labels changed before it and says how many, as a
// failure, on the status line.
TEST_F(ReplaceDialogTest, ARunThatAFailureStopsSaysHowManyLabelsItChanged)
{
    db->connection().exec(
        "CREATE TRIGGER refuse BEFORE UPDATE OF LZZIN ON A WHEN OLD.G_TZZPC = 3 BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    FM_ColEdit& d = openNumberRun(prompts);
    clickOption(d.Opt_Rows[2]);
    QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
    EXPECT_EQ(numbers(), (QStringList{"100", "105", "3", "4"}));
    EXPECT_EQ(main->promptLabel()->text(),
              "Replace All: Database engine error: refused - Vosta Labels Changed: 2 before a failure");
}

// Another program changes the labels' table while the file is open: a column added, or a view put
// in the table's place.  Replace All then either replaces as asked or changes no label and says
// what happened once, in the user's words; never "Record is deleted" label by label.
class ReplaceAfterOutsideChangeTest : public ReplaceDialogTest {
protected:
    // Runs `sql` on the file as another program would, on a connection of its own.
    void otherProgram(const char* sql)
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(other, 2000);
        // The other program knows the text order the file's indexes name.
        sqlite3_create_collation(other, "JETTEXT", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* a, int n2, const void* b) {
                                     const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
                                     return c != 0 ? c : n1 - n2;
                                 });
        const int changed = sqlite3_exec(other, sql, nullptr, nullptr, nullptr);
        const std::string why = sqlite3_errmsg(other);
        sqlite3_close(other);
        ASSERT_EQ(changed, SQLITE_OK) << why;
        QTest::qWait(250);  // the user's click comes a moment later, when the file's change is seen
    }
    // The labels replaced as asked, or none of them and the change said once as another
    // program's, never as a record deleted.
    void expectReplacedOrToldOnce(const ScriptedResponder& prompts)
    {
        const QString said = main->promptLabel()->text();
        EXPECT_FALSE(said.contains("Record is deleted")) << said.toStdString();
        int told = 0;
        for (const ScriptedResponder::Shown& shown : prompts.shown) {
            EXPECT_FALSE(shown.text.contains("Record is deleted") || shown.text.contains("3167"))
                << shown.text.toStdString();
            told += shown.text.contains("changed by another program") ? 1 : 0;
        }
        EXPECT_LE(told, 1) << "told once, not per label";
        if (comments() == QStringList{"pump", "blower", "valve", "blower belt"})
            return;  // replaced as asked
        EXPECT_EQ(comments(), (QStringList{"pump", "fan", "valve", "fan belt"}));
        EXPECT_TRUE(
            said.contains("the database was changed by another program: close and open it again", Qt::CaseInsensitive))
            << said.toStdString();
    }
};

class ReplaceAllAfterOutsideChangeTest : public ReplaceAfterOutsideChangeTest,
                                         public ::testing::WithParamInterface<const char*> {};

TEST_P(ReplaceAllAfterOutsideChangeTest, ReplacesOrIsToldOnceAsAChangeByAnotherProgram)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    FM_ColEdit& d = open(kComment1);
    QTest::keyClicks(d.Txt_replace[0], "fan");
    QTest::keyClicks(d.Txt_replace[1], "blower");
    clickOption(d.Opt_Rows[2]);
    otherProgram(GetParam());

    QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
    expectReplacedOrToldOnce(prompts);
}

// The labels' table a view over the renamed table, with or without the other program's trigger
// that writes through it.
const char* const kViewInPlace = "ALTER TABLE A RENAME TO A_kept; CREATE VIEW A AS SELECT * FROM A_kept";
const char* const kViewWithTrigger =
    "ALTER TABLE A RENAME TO A_kept; CREATE VIEW A AS SELECT * FROM A_kept;"
    "CREATE TRIGGER A_write INSTEAD OF UPDATE ON A BEGIN "
    "UPDATE A_kept SET LZZC1 = NEW.LZZC1, LZZUN = NEW.LZZUN, G_TZZV = NEW.G_TZZV WHERE G_TZZPC = OLD.G_TZZPC; END";

INSTANTIATE_TEST_SUITE_P(Changes, ReplaceAllAfterOutsideChangeTest,
                         ::testing::Values("ALTER TABLE A ADD COLUMN LZZXX TEXT", kViewInPlace, kViewWithTrigger));

struct ViewCase {
    const char* change;
    bool gridOpenedAfter;  // the grid opened again on the file as the other program left it
    bool replaceOne;       // Replace, answered label by label, else Replace All
};

class ReplaceOnAViewTest : public ReplaceAfterOutsideChangeTest, public ::testing::WithParamInterface<ViewCase> {};

// Search & Replace on a file whose labels' table another program made a view: Replace All and
// Replace answered label by label, in a grid open before the change or opened after it.
TEST_P(ReplaceOnAViewTest, ReplacesOrIsToldOnceAsAChangeByAnotherProgram)
{
    const ViewCase& c = GetParam();
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    otherProgram(c.change);
    if (c.gridOpenedAfter) {
        SlotWindowFrame(grid)->close();
        QApplication::processEvents();
        grid = openGrid();
    }
    FM_ColEdit& d = open(kComment1);
    QTest::keyClicks(d.Txt_replace[0], "fan");
    QTest::keyClicks(d.Txt_replace[1], "blower");
    clickOption(d.Opt_Rows[2]);
    if (c.replaceOne) {
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&d] {
            if (d.Lbl_Prompt->text().contains("From: 'fan"))
                QTest::mouseClick(d.Cmd_FR_Action[size_t(ColEditAction::Replace)], Qt::LeftButton);
        });
        answer.start();
        QTest::mouseClick(d.Cmd_Action[0], Qt::LeftButton);
    } else {
        QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
    }
    expectReplacedOrToldOnce(prompts);
}

INSTANTIATE_TEST_SUITE_P(Views, ReplaceOnAViewTest,
                         ::testing::Values(ViewCase{kViewInPlace, false, true}, ViewCase{kViewWithTrigger, false, true},
                                           ViewCase{kViewInPlace, true, false}, ViewCase{kViewInPlace, true, true},
                                           ViewCase{kViewWithTrigger, true, false},
                                           ViewCase{kViewWithTrigger, true, true}));

TEST_F(ReplaceDialogTest, ANewCableIdNumberFromAStartWithAnOffset)
{
    ScriptedResponder prompts;
    FM_ColEdit& d = openNumberRun(prompts);
    prompts.verifyAllShown();
    EXPECT_EQ(d.Txt_OptPrompt->text(), "Starting Cable ID: 100, Offset by: 5");
    EXPECT_TRUE(d.Txt_OptPrompt->isVisible());
    EXPECT_EQ(d.Txt_OptPrompt->geometry(), d.Txt_replace[1]->geometry()) << "laid over the With box";
    clickOption(d.Opt_Rows[2]);
    QTest::mouseClick(d.Cmd_ReplaceAll, Qt::LeftButton);
    EXPECT_EQ(numbers(), (QStringList{"100", "105", "110", "115"}));

    // A refused start arms nothing.
    prompts.expectInput("Enter Starting Cable ID", QString("-5"));
    FM_ColEdit& refused = open(kCableIdNumber);
    chooseOption(1, "Set New Value for Current and Offset for remainder");
    EXPECT_FALSE(refused.Txt_OptPrompt->isVisible());
    EXPECT_EQ(main->promptLabel()->text(), "Cable ID must be between: 0 and 999999999");
}

}  // namespace
