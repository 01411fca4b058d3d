// A write the disk refuses, from each kind of window, through the window as the user works it:
// the status line names what the user did and the disk's own cause, never a made-up cause, a
// procedure's or a control's name, and a count it gives of what was kept is what the file holds.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cstring>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/ChildCommands.h"
#include "core/data/M_SlotRecord.h"
#include "platform/dao/Connection.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/FM_ColEdit.h"
#include "labels/view/F_CLabel.h"
#include "platform/ui/DBGrid.h"
#include "shell/F_Main.h"
#include "support/FailingWrites.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"

namespace {

class FailureToldTest;

struct FailingWriteCase {
    const char* name;
    // Opens the window and makes the change the act writes.
    std::function<void(FailureToldTest&)> prepare;
    // Writes it, through the window's keys and buttons.
    std::function<void(FailureToldTest&)> act;
    const char* action;  // what the status line names
    // How many of the changes the file holds, read past the layer.
    std::function<int(FailureToldTest&)> kept;
};

constexpr int kComment1 = 18;

// Three labels of slot 1 in a shown main window, every right granted.
class FailureToldTest : public LabelSlotTest, public ::testing::WithParamInterface<FailingWriteCase> {
public:
    using LabelSlotTest::allowEditing;
    using LabelSlotTest::db;
    using LabelSlotTest::gridKeyTarget;
    using LabelSlotTest::kSlot;
    using LabelSlotTest::openGrid;
    using LabelSlotTest::openSingleLabel;
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("told.CLD", 3, true);
        gSlotGridCfg[kSlot] = {};
    }
    void TearDown() override
    {
        dialog.reset();
        LabelSlotTest::TearDown();
    }

    void typeIntoGrid(const QString& text)
    {
        grid->TDbG_MLabs->setCol(kComment1);
        grid->TDbG_MLabs->setFocus();
        for (const QChar c : text)
            QTest::keyClick(gridKeyTarget(*grid), c.toLatin1());
    }
    void press(Command command) { QTest::mouseClick(main->commandButton(command), Qt::LeftButton); }
    int commentsStored(const QString& comment)
    {
        int count = 0;
        for (qint32 key = 1; key <= 3; ++key)
            count += value("LZZC1", key).toString() == comment ? 1 : 0;
        return count;
    }

    F_CLGrid* grid = nullptr;
    F_CLabel* single = nullptr;
    std::unique_ptr<FM_ColEdit> dialog;
};

const FailingWriteCase kCases[] = {
    {"LabelGridByKey",
     [](FailureToldTest& t) {
         t.grid = t.openGrid();
         FailureToldTest::allowEditing(*t.grid);
         t.typeIntoGrid("Pump");
     },
     [](FailureToldTest& t) { QTest::keyClick(FailureToldTest::gridKeyTarget(*t.grid), Qt::Key_Down); }, "Save Changes",
     [](FailureToldTest& t) { return t.commentsStored("Pump"); }},
    {"LabelGridBySave",
     [](FailureToldTest& t) {
         t.grid = t.openGrid();
         FailureToldTest::allowEditing(*t.grid);
         t.typeIntoGrid("Pump");
     },
     [](FailureToldTest& t) { t.press(Command::RecordSave); }, "Save",
     [](FailureToldTest& t) { return t.commentsStored("Pump"); }},
    {"SingleLabelBySave",
     [](FailureToldTest& t) {
         t.single = t.openSingleLabel();
         ASSERT_TRUE(t.single);
         FailureToldTest::allowEditing(*t.single);
         QTest::keyClicks(qobject_cast<QLineEdit*>(t.single->Txt_Field[13]), "Pump");
     },
     [](FailureToldTest& t) { t.press(Command::RecordSave); }, "Save",
     [](FailureToldTest& t) { return t.commentsStored("Pump"); }},
    {"FindAndReplaceAll", [](FailureToldTest& t) { t.grid = t.openGrid(); },
     [](FailureToldTest& t) {
         // An empty find text finds the empty comments: every label.
         gSlotGridCfg[FailureToldTest::kSlot].CurrentCol = qint16(kComment1);
         t.dialog = std::make_unique<FM_ColEdit>(t.grid);
         t.dialog->IMyIndex = FailureToldTest::kSlot;
         t.dialog->IHasCurrent = true;
         t.dialog->Form_Load();
         t.dialog->show();
         QTest::keyClicks(t.dialog->Txt_replace[1], "Pump");
         QRadioButton* all = t.dialog->Opt_Rows[2];
         QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));
         QTest::mouseClick(t.dialog->Cmd_ReplaceAll, Qt::LeftButton);
     },
     "Replace All", [](FailureToldTest& t) { return t.commentsStored("Pump"); }},
};

TEST_P(FailureToldTest, SaysTheActionAndTheDisksCauseAndWhatTheFileKept)
{
    const FailingWriteCase& c = GetParam();
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    c.prepare(*this);
    if (HasFatalFailure())
        return;
    FailingWrites writes;
    // A disk that failed for good, then one that filled up, from the first write on.
    for (const auto& [error, cause] : {std::pair{EIO, QString("^Disk or file error")},
                                       std::pair{ENOSPC, QString("(?i)^(disk full|not enough space on disk|"
                                                                 "no space left on device)")}}) {
        SCOPED_TRACE(error == EIO ? "failing disk" : "full disk");
        main->promptLabel()->clear();
        writes.arm(1, error, true);
        c.act(*this);
        writes.arm(0, 0);
        if (HasFatalFailure())
            return;
        const QString said = main->promptLabel()->text();
        const std::string shown = said.toStdString();
        ASSERT_TRUE(said.startsWith(QString(c.action) + ": ")) << shown;
        EXPECT_TRUE(QRegularExpression(cause).match(said.mid(int(strlen(c.action)) + 2)).hasMatch()) << shown;
        for (const char* never :
             {"Application-defined", "Unknown error", "Tdbg_mlabs", "TDbG_MLabs", "DoColEdit", "Error 3"})
            EXPECT_FALSE(said.contains(never, Qt::CaseInsensitive)) << shown;
        static const QRegularExpression count("(\\d+):? [^:]* before a failure|Changed: (\\d+) before a failure");
        const QRegularExpressionMatch kept = count.match(said);
        const int held = c.kept(*this);
        if (kept.hasMatch())
            EXPECT_EQ(held, (kept.captured(1) + kept.captured(2)).toInt()) << shown;
        else
            EXPECT_EQ(held, 0) << shown << ": the file holds work the status line does not count";
        EXPECT_TRUE(sqlite3_get_autocommit(db->connection().handle())) << "a transaction is left open";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FailureToldTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailingWriteCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
