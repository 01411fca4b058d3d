/*
 * Checks how the add, copy, delete and find-and-replace dialogs set up their choices and what they
 * hand back. A test fills a dialog's public fields, and where needed the slot's entry in gDBSlots,
 * before calling Form_Load, because Form_Load turns that state into checked, enabled or hidden
 * widgets. It then clicks or types as a user would and reads the outcome from the widgets, from
 * Cancel or from gDBSlots. Add dialogs also need the fixture's rs and db, with labels added first
 * where a test depends on them.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "RecordsFixture.h"
#include "labels/base/FM_AddLab.h"
#include "labels/grid/FM_ColEdit.h"
#include "labels/base/FM_CopyLab.h"
#include "labels/base/FM_DelLab.h"

namespace {

// The flags handed to the dialog, and in chosen the index in Opt_AddOpt that must be checked after
// Form_Load.
struct AddDialogCase {
    bool addCopy, current, highlighted;
    int chosen;
};

struct CopyToCase {
    bool current, highlighted, ok;
};

using Dialogs = LabelRecordsTest;

TEST_F(Dialogs, TheAddDialogChoosesWhatTheWindowAllows)
{
    gDBSlots[1].AddKind = 2;
    FM_AddLab empty;
    LabelCommandView v = view();
    empty.rs = rs.get();
    empty.db = db.get();
    // Both flags offer a copy of a current label, yet the blank option must win because the record
    // set holds no labels.
    empty.IAddCopy = true;
    empty.HasCurrent = true;
    empty.Form_Load();
    EXPECT_TRUE(empty.Opt_AddOpt[0]->isChecked());  // no labels: blank, with a new Cable ID
    EXPECT_FALSE(empty.Chk_IncDec->isEnabled());
    EXPECT_FALSE(empty.Opt_CIDSource[1]->isEnabled());

    addLabels({41, 7});
    v = view(7);
    // With a copy on offer, option 1 wins even over highlighted labels; without it, highlighted
    // labels give option 2, and a current label alone falls back to 0.
    const AddDialogCase cases[] = {{true, true, true, 1}, {false, true, true, 2}, {false, true, false, 0}};
    for (const auto& c : cases) {
        FM_AddLab dialog;
        dialog.IMyIndex = 1;
        dialog.rs = rs.get();
        dialog.db = db.get();
        dialog.IAddCopy = c.addCopy;
        dialog.HasCurrent = c.current;
        dialog.HasSelected = c.highlighted;
        dialog.Form_Load();
        EXPECT_TRUE(dialog.Opt_AddOpt[size_t(c.chosen)]->isChecked()) << c.chosen;
    }

    FM_AddLab dialog;
    dialog.IMyIndex = 1;
    dialog.rs = rs.get();
    dialog.db = db.get();
    dialog.Form_Load();
    // The next number follows the highest one in use, not the current label: with 41 and 7 present
    // and the view on 7, it is 42 and not 8.
    dialog.Cmd_CidNext->click();
    EXPECT_EQ(dialog.Txt_Field[2]->text(), "42");
    EXPECT_EQ(dialog.workingCableID().Number, 42);
    dialog.Opt_CIDSource[1]->setChecked(true);
    EXPECT_FALSE(dialog.Txt_Field[0]->isEnabled());
    EXPECT_EQ(dialog.Chk_NextCID->text(), "&Increment CID Before Adding each Vosta Label");
    // A count of 0 adds nothing, so even the confirming button must end as a cancel and leave
    // AddCount at 0.
    dialog.Txt_AddCount->setText("0");
    dialog.Cmd_Actions[0]->click();
    EXPECT_TRUE(dialog.Cancel);
    EXPECT_EQ(gDBSlots[1].AddCount, 0);
}

TEST_F(Dialogs, EnterInTheAddDialogAddsTheTypedCount)
{
    addLabels({1});
    view(1);
    FM_AddLab dialog;
    dialog.IMyIndex = 1;
    dialog.rs = rs.get();
    dialog.db = db.get();
    dialog.HasCurrent = true;
    dialog.IAddCopy = true;
    dialog.Form_Load();
    dialog.show();
    ASSERT_TRUE(dialog.Cmd_SetUp[0]->isEnabled());
    // A dialog that Enter would open instead is closed and named.
    QStringList opened;
    QTimer watchdog;
    // A modal dialog opened by the Return key would run its own event loop and block keyClick. The
    // timer still fires inside that loop, so the stray dialog is rejected and its title shows up
    // in the failed comparison.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()); other && other != &dialog) {
            opened << other->windowTitle();
            other->reject();
        }
    });
    watchdog.start(50);
    dialog.Txt_AddCount->setFocus();
    // Selecting the old text makes the typed 5 replace it; otherwise the digit would join whatever
    // count is already there.
    dialog.Txt_AddCount->selectAll();
    QTest::keyClicks(dialog.Txt_AddCount, "5");
    QTest::keyClick(dialog.Txt_AddCount, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.Cancel);
    EXPECT_EQ(gDBSlots[1].AddCount, 5);
}

TEST_F(Dialogs, CopyToOffersOkOnlyWithALabelToCopy)
{
    // Either a current label or highlighted ones are enough to enable the button; only the lack of
    // both disables it.
    const CopyToCase cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        FM_CopyLab dialog;
        dialog.IMyIndex = 1;
        dialog.HasCurrent = c.current;
        dialog.HasSelected = c.highlighted;
        dialog.Form_Load();
        EXPECT_EQ(dialog.Cmd_Actions[0]->isEnabled(), c.ok) << c.current << c.highlighted;
    }
}

TEST_F(Dialogs, CopyTargetsAreTheOpenDatabasesThatTakeLabels)
{
    gDBSlots[2].DZZMOD = -1;  // view-only
    // The remembered target is the view-only slot 2, so the dialog can't preselect it and must
    // settle on option 4 instead.
    gDBSlots[1].CopyTarget = 2;
    FM_CopyLab dialog;
    dialog.IMyIndex = 1;
    dialog.HasCurrent = true;
    dialog.Form_Load();
    EXPECT_EQ(dialog.Opt_To[0]->text(), "&1.");
    EXPECT_FALSE(dialog.Opt_To[0]->isEnabled());
    EXPECT_FALSE(dialog.Opt_To[1]->isEnabled());  // its own slot
    EXPECT_FALSE(dialog.Opt_To[2]->isEnabled());
    EXPECT_EQ(dialog.Opt_To[4]->text(), "&5. Slot 4");
    EXPECT_TRUE(dialog.Opt_To[4]->isChecked());
    dialog.Cmd_Actions[0]->click();
    EXPECT_EQ(gDBSlots[1].CopyTarget, kTempStoreSlot);
    EXPECT_FALSE(dialog.Cancel);
}

TEST_F(Dialogs, TheTempStoreOnlyDeletesForGood)
{
    // Both values start opposite to what is expected below, so the checks can't pass unless the
    // dialog itself changed them.
    gDBSlots[kTempStoreSlot].DeleteMode = 0;
    gDBSlots[kTempStoreSlot].SZZDS = -1;
    FM_DelLab store;
    store.IMyIndex = kTempStoreSlot;
    store.HasCurrent = true;
    store.Form_Load();
    store.Cmd_Actions[1]->click();
    EXPECT_TRUE(store.Cancel);
    EXPECT_EQ(gDBSlots[kTempStoreSlot].DeleteMode, 1);  // even when cancelled
    EXPECT_EQ(gDBSlots[kTempStoreSlot].SZZDS, 0);
    // This dialog is never shown, so isVisible would be false for every widget; isHidden is true
    // only for those hidden explicitly.
    EXPECT_TRUE(store.Opt_DelOpt[0]->isHidden());
    EXPECT_TRUE(store.SSChk_Backup->isHidden());

    FM_DelLab other;
    other.IMyIndex = 1;
    other.HasCurrent = true;
    other.Form_Load();
    // Shown first, because the visibility checks and the size comparison below mean something only
    // for a window on screen.
    other.show();
    EXPECT_FALSE(other.SSChk_Backup->isVisible());
    const QSize markSize = other.size();
    other.Opt_DelOpt[1]->setChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(other.SSChk_Backup->isVisible());
    EXPECT_TRUE(other.Lbl_Delete->isVisible());
    // The note is shown whole, and the dialog shrinks back when marking is chosen again.
    EXPECT_GE(other.Lbl_Delete->height(), other.Lbl_Delete->heightForWidth(other.Lbl_Delete->width()));
    other.Opt_DelOpt[0]->setChecked(true);
    // The shrink may need several passes of the event loop, so the size is polled for up to a
    // second instead of compared at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.size() == markSize; }, 1000)) << other.height();
}

TEST_F(Dialogs, TheReplaceDialogsRowChoicesStayReadableWhenNotOffered)
{
    FM_ColEdit dialog;
    dialog.IMyIndex = 1;
    dialog.IHasCurrent = true;
    dialog.Form_Load();
    dialog.show();
    const QRadioButton& highlighted = *dialog.Opt_Rows[1];
    // IHasHLighted was left unset, so the highlighted-rows option is disabled and its disabled
    // colour is the one to measure.
    ASSERT_FALSE(highlighted.isEnabled());
    const QColor caption = highlighted.palette().color(QPalette::Disabled, highlighted.foregroundRole());
    // The grey's lightness is 192, so a caption passes at 144 or darker, or at 240 or lighter.
    EXPECT_GE(qAbs(caption.lightness() - QColor(0xC0, 0xC0, 0xC0).lightness()), 48) << caption.name().toStdString();
}

}  // namespace
