/*
 * Checks when SchematicView tells its observers about a change, counting signals with QSignalSpy.
 * Setters for the modes signal only on a new value, while edits of the selection or the drawn
 * state go through a handle that signals once when it is destroyed.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "schematic/model/SchematicView.h"

namespace {

TEST(SchematicView, ModesAreToldOnlyWhenTheyChange)
{
    SchematicView view;
    QSignalSpy editModes(&view, &SchematicView::editModeChanged);
    QSignalSpy panelModes(&view, &SchematicView::panelModeChanged);

    // Both modes start at 0, so setting 0 is no change.
    view.setEditMode(0);
    view.setPanelMode(0);
    EXPECT_EQ(editModes.count(), 0);
    EXPECT_EQ(panelModes.count(), 0);

    view.setEditMode(-1);
    view.setEditMode(-1);
    view.setPanelMode(2);
    ASSERT_EQ(editModes.count(), 1);
    EXPECT_EQ(editModes.at(0).at(0).value<qint16>(), -1);
    ASSERT_EQ(panelModes.count(), 1);
    EXPECT_EQ(panelModes.at(0).at(0).toInt(), 2);
    EXPECT_EQ(view.editMode(), -1);
    EXPECT_EQ(view.panelMode(), 2);
}

// An edit of several fields is told once, when it ends, and observers then read all of it.
TEST(SchematicView, AnEditIsToldOnceWhenItEnds)
{
    SchematicView view;
    QSignalSpy selections(&view, &SchematicView::selectionChanged);
    QSignalSpy drawings(&view, &SchematicView::drawnChanged);
    qint32 seenCable = 0;
    // Reads the view from inside the signal, which proves that the new values are already in place
    // when observers run.
    QObject::connect(&view, &SchematicView::selectionChanged, [&] { seenCable = view.selection().cablePC; });
    {
        // The handle must go out of scope before the signal comes, hence the inner block; inside
        // it the count is still 0.
        auto selection = view.editSelection();
        selection->isCable = -1;
        selection->cablePC = 42;
        selection->cable.SigName = "Audio";
        EXPECT_EQ(selections.count(), 0);
    }
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(drawings.count(), 0);
    EXPECT_EQ(seenCable, 42);
    EXPECT_EQ(view.selection().isCable, -1);
    EXPECT_EQ(view.selection().cable.SigName, "Audio");

    // The temporary handle dies at the end of this statement, so the signal is already counted on
    // the next line.
    view.editDrawn()->centrePC = 7;
    EXPECT_EQ(drawings.count(), 1);
    EXPECT_EQ(view.drawn().centrePC, 7);
    EXPECT_EQ(view.drawn().viewType, -1);
}

TEST(SchematicView, APickIsKeptAndTold)
{
    SchematicView view;
    QSignalSpy picks(&view, &SchematicView::pickedChanged);
    view.setPicked(12, "Rack 3");
    EXPECT_EQ(picks.count(), 1);
    EXPECT_EQ(view.pickedPC(), 12);
    EXPECT_EQ(view.pickedName(), "Rack 3");
}

}  // namespace
