#include <QListWidget>
#include <QTest>

#include "core/ChildCommands.h"
#include "schematic/window/SchemWindowFixture.h"
#include "schematic/window/ff_ecprops.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

// The cable finder over a drawing centred on C (C feeding D), with the cable FREEZ into Z
// outside the drawing: the item a search selects only marks it, and a click on that item
// takes the drawing to the cable.
TEST_F(SchemWindowTest, AClickOnTheItemTheFinderFoundTakesTheDrawingToIt)
{
    ScriptedResponder responder;
    const qint32 c = addEquipment("C");
    const qint32 d = addEquipment("D");
    const qint32 z = addEquipment("Z");
    addCable({.endA = c, .endB = d, .id = "CD"});
    addCable({.endA = 0, .endB = z, .id = "FREEZ"});
    rebuild();
    gDBSlots[kSlot].DZZCEPC = c;
    openWindow();
    ASSERT_EQ(window->view().drawn().centrePC, c);
    AnswerPopup(1);
    TriggerCommand(*window, Command::Find);
    auto* finder = qobject_cast<ff_ecprops*>(window->My_PropsViewer.data());
    ASSERT_TRUE(finder && finder->isVisible());

    QTest::keyClicks(finder->txt_find, "freez");
    QListWidgetItem* found = finder->lst_finder->currentItem();
    ASSERT_TRUE(found && found->text().startsWith("FREEZ "));
    EXPECT_EQ(window->view().drawn().centrePC, c);

    QListWidget& list = *finder->lst_finder;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found).center());
    QApplication::processEvents();
    EXPECT_EQ(window->view().drawn().centrePC, z);
    EXPECT_EQ(prompt(), "Finding Cable End B");
}

}  // namespace
