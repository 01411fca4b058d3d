#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "core/ChildCommands.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "core/data/StatusLine.h"
#include "labels/base/FM_AddLab.h"
#include "labels/base/FM_CopyLab.h"
#include "labels/base/FM_DelLab.h"
#include "labels/grid/FM_ColEdit.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/M_CLGridInit.h"
#include "labels/view/F_CLabel.h"
#include "platform/dao/Connection.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "shell/F_Main.h"
#include "support/ReplaceFill.h"
#include "support/SaidCount.h"
#include "support/FailingWrites.h"
#include "support/LabelSlotTest.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

class ManyRowsTest;

// A command of the label grid that writes many labels: how the user gives it, how the file is
// set before each run, and how many labels of its change the file holds after it.
struct ManyRowsCase {
    const char* name;
    const char* action;  // the user's action, as the status line names it
    int whole;           // the labels the whole change writes
    std::function<void(ManyRowsTest&)> reset;
    std::function<void(ManyRowsTest&)> give;
    std::function<int(ManyRowsTest&)> held;
};

void PrintTo(const ManyRowsCase& c, std::ostream* out) { *out << c.name; }

constexpr int kLabels = 3;
constexpr qint16 kTargetSlot = 2;

// Three labels in slot 1 shown in the label grid, editing allowed, the single-label window open
// behind it, and a second database in slot 2 to copy labels into.
class ManyRowsTest : public LabelSlotTest, public ::testing::WithParamInterface<ManyRowsCase> {
public:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("many.CLD", kLabels, true);
        target = path("target.CLD");
        ASSERT_TRUE(QFile::copy(file, target));
        gSlots[kTargetSlot].Reset();
        gDBSlots[kTargetSlot].Path = target;
        gDBSlots[kTargetSlot].Name = QStringLiteral("target.CLD");
        gDBSlots[kTargetSlot].PUZZAA = -1;
        targetDb = DBWorkspace().OpenDatabase(target);
        ASSERT_TRUE(openSingleLabel());
        grid = openGrid();
        QApplication::setActiveWindow(main.get());
        grid->TDbG_MLabs->setFocus();
        QTest::keyClick(grid->TDbG_MLabs, Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(grid->editState().AllowUpdate);
    }
    void TearDown() override
    {
        gShowPopups = false;
        targetDb.reset();
        LabelSlotTest::TearDown();
        gSlots[kTargetSlot].Reset();
    }

    // Sets the file with another connection and lets the window read its labels again, on the
    // first label.
    void resetTo(const QString& sqliteSql)
    {
        db->connection().exec(sqliteSql);
        grid->requeryAt(1);
        SYNC_GetAll(kSlot, grid->editState().Sync);
        QApplication::processEvents();
    }
    int count(const QString& condition) { return scalar(*db, "SELECT COUNT(*) FROM A WHERE " + condition).toInt(); }
    int targetLabels() { return scalar(*targetDb, "SELECT COUNT(*) FROM A").toInt(); }
    void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // The test platform leaves no window active once a dialog closes; a desktop gives the
        // activation back to the main window.
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(main.get());
        QTest::keyClick(gridKeyTarget(*grid), key, modifiers);
        QApplication::processEvents();
    }
    void menu(Command command)
    {
        main->commandAction(command)->trigger();
        QApplication::processEvents();
    }
    // Another window of the slot to the front, then the grid again.
    void bringGridForward()
    {
        QMdiArea& area = *main->mdiArea();
        for (QMdiSubWindow* frame : area.subWindowList())
            if (frame->widget() != grid) {
                area.setActiveSubWindow(frame);
                break;
            }
        for (QMdiSubWindow* frame : area.subWindowList())
            if (frame->widget() == grid)
                area.setActiveSubWindow(frame);
        QApplication::processEvents();
    }
    void highlightAll() { menu(Command::SelectAll); }
    // The rows the grid shows, as "key:comment:tagged:deleted", in their order.
    std::string shownRows() const
    {
        QStringList rows;
        const DBGridModel& model = *grid->TDbG_MLabs->gridModel();
        for (int row = 0; row < model.rowCount(); ++row)
            rows << QStringLiteral("%1:%2:%3:%4")
                        .arg(model.value(row, CLCol::RecID).toInt())
                        .arg(model.value(row, 18).toString())
                        .arg(model.value(row, CLCol::Tagged).toInt() != 0)
                        .arg(model.value(row, CLCol::Deleted).toInt() != 0);
        return rows.join(' ').toStdString();
    }
    // The rows the window's query gives, read past the layer.
    std::string storedRows()
    {
        QStringList rows;
        auto all =
            db->OpenRecordset("SELECT G_TZZPC, LZZC1, LZZTA, LZZDE FROM A ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        for (; !all->EOF_(); all->MoveNext())
            rows << QStringLiteral("%1:%2:%3:%4")
                        .arg(all->Fields(0).Value().toInt())
                        .arg(all->Fields(1).Value().toString())
                        .arg(all->Fields(2).Value().toInt() != 0)
                        .arg(all->Fields(3).Value().toInt() != 0);
        return rows.join(' ').toStdString();
    }
    QString said() const { return main->promptLabel()->text(); }

    QString target;
    dao::DatabasePtr targetDb;
    F_CLGrid* grid = nullptr;
};

void replaceComments(ManyRowsTest&)
{
    WhenModal<FM_ColEdit>([](FM_ColEdit& dialog) {
        FillCommentReplace(dialog, "old", "new");
        QTest::mouseClick(dialog.Cmd_ReplaceAll, Qt::LeftButton);
        if (dialog.isVisible())
            QTest::mouseClick(dialog.Cmd_Action[2], Qt::LeftButton);
    });
}

void addLabels(bool copy)
{
    WhenModal<FM_AddLab>([copy](FM_AddLab& dialog) {
        dialog.Opt_AddOpt[copy ? 1 : 0]->setChecked(true);
        dialog.Txt_AddCount->setText("2");
        QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
    });
}

const ManyRowsCase kCases[] = {
    {"ReplaceAll", "Search & Replace", kLabels, [](ManyRowsTest& t) { t.resetTo("UPDATE A SET LZZC1 = 'old'"); },
     [](ManyRowsTest& t) {
         replaceComments(t);
         t.shortcut(Qt::Key_M);
     },
     [](ManyRowsTest& t) { return t.count("LZZC1 = 'new'"); }},
    {"TagAll", "Tag All Vosta Labels", kLabels, [](ManyRowsTest& t) { t.resetTo("UPDATE A SET LZZTA = 0"); },
     [](ManyRowsTest& t) { t.menu(Command::TagAll); }, [](ManyRowsTest& t) { return t.count("LZZTA <> 0"); }},
    {"UnTagAll", "UnTag All Vosta Labels", kLabels, [](ManyRowsTest& t) { t.resetTo("UPDATE A SET LZZTA = -1"); },
     [](ManyRowsTest& t) { t.menu(Command::UnTagAll); }, [](ManyRowsTest& t) { return t.count("LZZTA = 0"); }},
    {"TagHighlighted", "Tag", kLabels,
     [](ManyRowsTest& t) {
         t.resetTo("UPDATE A SET LZZTA = 0");
         t.highlightAll();
     },
     [](ManyRowsTest& t) {
         AnswerPopup(0);
         t.menu(Command::Tag);
     },
     [](ManyRowsTest& t) { return t.count("LZZTA <> 0"); }},
    {"UnTagPrinted", "UnTag", kLabels, [](ManyRowsTest& t) { t.resetTo("UPDATE A SET LZZTA = -1, LZZPR = -1"); },
     [](ManyRowsTest& t) {
         AnswerPopup(2);
         t.menu(Command::UnTag);
     },
     [](ManyRowsTest& t) { return t.count("LZZTA = 0"); }},
    {"Add", "Add New/Blank", 2, [](ManyRowsTest& t) { t.resetTo("DELETE FROM A WHERE G_TZZPC > 3"); },
     [](ManyRowsTest& t) {
         addLabels(false);
         t.shortcut(Qt::Key_A);
     },
     [](ManyRowsTest& t) { return t.count("G_TZZPC > 3"); }},
    {"AddCopy", "Add Copy", 2, [](ManyRowsTest& t) { t.resetTo("DELETE FROM A WHERE G_TZZPC > 3"); },
     [](ManyRowsTest& t) {
         addLabels(true);
         t.shortcut(Qt::Key_Y);
     },
     [](ManyRowsTest& t) { return t.count("G_TZZPC > 3"); }},
    {"CopyTo", "Copy current To", kLabels,
     [](ManyRowsTest& t) {
         t.targetDb->connection().exec("DELETE FROM A");
         t.resetTo("UPDATE A SET LZZDE = 0");
         t.highlightAll();
     },
     [](ManyRowsTest& t) {
         WhenModal<FM_CopyLab>([](FM_CopyLab& dialog) {
             dialog.Opt_Copy[1]->setChecked(true);
             dialog.Opt_To[kTargetSlot]->setChecked(true);
             QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
         });
         t.shortcut(Qt::Key_B);
     },
     [](ManyRowsTest& t) { return t.targetLabels(); }},
    {"Delete", "Delete", kLabels,
     [](ManyRowsTest& t) {
         t.resetTo("UPDATE A SET LZZDE = 0");
         t.highlightAll();
     },
     [](ManyRowsTest& t) {
         WhenModal<FM_DelLab>([](FM_DelLab& dialog) {
             dialog.Opt_Delete[1]->setChecked(true);
             dialog.Opt_DelOpt[0]->setChecked(true);
             QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
         });
         t.shortcut(Qt::Key_D);
     },
     [](ManyRowsTest& t) { return t.count("LZZDE <> 0"); }},
    {"UnDelete", "UnDelete", 1, [](ManyRowsTest& t) { t.resetTo("UPDATE A SET LZZDE = -1 WHERE G_TZZPC = 1"); },
     [](ManyRowsTest& t) { t.menu(Command::UnDelete); },
     [](ManyRowsTest& t) { return 1 - t.count("LZZDE <> 0 AND G_TZZPC = 1"); }},
};

// Each command of the label grid that writes many labels, given through the main window on a
// disk full from each of its writes on and with each write refused once: no second box, a failure
// said once as "<action>: <cause> - <count>" with the count of labels the file holds of the change
// (the box, with pop-ups on, the same), a run that is not said to have failed leaving the whole
// change in the file, and the grid then, and after Match with Single Vosta Label View (F2), showing
// the labels as the file holds them.
TEST_P(ManyRowsTest, SaysOnceWhatTheFileHoldsAndShowsIt)
{
    const ManyRowsCase& c = GetParam();
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    FailingWrites writes;
    c.reset(*this);
    writes.arm(0, 0);
    c.give(*this);
    const qint64 total = FailingWrites::count();
    ASSERT_GT(total, 0);
    ASSERT_EQ(c.held(*this), c.whole) << said().toStdString();
    FailingWrites::forEachFailure(total, [&](qint64 failAt, bool onward) {
        c.reset(*this);
        ASSERT_EQ(c.held(*this), 0);
        gShowPopups = !onward;
        prompts.shown.clear();
        writes.armFailure(failAt, onward);
        c.give(*this);
        writes.arm(0, 0);
        gShowPopups = false;
        const QString text = said();
        const bool failed = ExpectSaidOnce(text, prompts, c.action, c.held(*this), c.whole);
        // Labels the grid could not read again while the disk failed are read when the user
        // brings it forward again; any other grid shows the file at once.
        if (!grid->dat_labs()->Recordset()) {
            EXPECT_TRUE(failed) << text.toStdString();
            bringGridForward();
        }
        EXPECT_EQ(shownRows(), storedRows()) << text.toStdString();
        shortcut(Qt::Key_F2, Qt::NoModifier);
        EXPECT_EQ(shownRows(), storedRows()) << "after F2";
    });
}

INSTANTIATE_TEST_SUITE_P(Commands, ManyRowsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ManyRowsCase>& info) { return info.param.name; });

}  // namespace
