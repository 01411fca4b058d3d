// A layout renamed or deleted in the layout editor while label windows of the slot are open: the
// labels it carried along show their new layout in each window at its next activation.
#include <QLineEdit>

#include "core/ChildCommands.h"
#include "labels/grid/F_CLGrid.h"
#include "layouts/editor/F_Layout.h"
#include "platform/ui/DBGrid.h"
#include "SingleLabelFixture.h"

namespace {

constexpr int kGridLayout = 31;  // the grid's column of LZZLY
constexpr int kBoxLayout = 22;   // the single-label window's box of LZZLY

class LayoutBesideLabelWindows : public SingleLabelTest {
protected:
    void SetUp() override
    {
        SingleLabelTest::SetUp();
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZBA = slot.PUZZBE = slot.PUZZBD = -1;
        slot.SZZDLA = "CLASSIC";
        editor = std::make_unique<F_Layout>();
        editor->IMyIndex = kSlot;
        editor->MyFType = kKindLayouts;
        editor->SlotWindowLoad();
        TriggerCommand(*editor, Command::RecordAddNew);
        sql("UPDATE A SET LZZLY = '" + editor->currentName() + "'");
        grid = openGrid();
        window = openSingleLabel();
    }
    void TearDown() override
    {
        editor.reset();
        SingleLabelTest::TearDown();
    }

    // What each label window shows as the current label's layout once activated again.
    QString gridShows()
    {
        grid->Form_Activate();
        return grid->TDbG_MLabs->Columns(kGridLayout).Text();
    }
    QString windowShows()
    {
        window->Form_Activate();
        return window->FieldText(kBoxLayout);
    }

    std::unique_ptr<F_Layout> editor;
    F_CLGrid* grid = nullptr;
    F_CLabel* window = nullptr;
    ScriptedResponder prompts;
};

TEST_F(LayoutBesideLabelWindows, ARenamedLayoutShowsUnderItsNewName)
{
    ASSERT_EQ(gridShows(), editor->currentName());
    ASSERT_EQ(windowShows(), editor->currentName());
    if (!editor->editMode()) {
        TriggerCommand(*editor, Command::AllowEdit);
    }
    QLineEdit* name = editor->findChild<QLineEdit*>("Txt_LayName");
    name->setText("Patch Panel");
    emit name->textEdited(name->text());
    prompts.expectMessage("These will be changed to: Patch Panel.");
    TriggerCommand(*editor, Command::RecordSave);
    prompts.verifyAllShown();

    EXPECT_EQ(gridShows(), "Patch Panel");
    EXPECT_EQ(windowShows(), "Patch Panel");
}

TEST_F(LayoutBesideLabelWindows, ADeletedLayoutsLabelsShowClassic)
{
    prompts.expectMessage("is used by one or more Vosta Labels.", vb::vbYes);
    TriggerCommand(*editor, Command::RecordDelete);
    prompts.verifyAllShown();

    EXPECT_EQ(gridShows(), "CLASSIC");
    EXPECT_EQ(windowShows(), "CLASSIC");
}

}  // namespace
