#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "core/M_XScreen.h"
#include "shell/F_Main.h"
#include "support/ProgramFolder.h"

namespace {

using Placement = ProgramFolderTest;

TEST_F(Placement, RestoresOnlyARectangleInsideTheMainWindow)
{
    F_Main main;
    main.resize(1000, 700);
    main.show();
    auto* view = main.mdiArea()->addSubWindow(new QWidget);
    view->setGeometry(10, 20, 300, 200);
    view->show();

    FormPlacement saved;
    XFormPlacement(view, saved, 0);
    EXPECT_GT(saved.Width, 0);
    EXPECT_EQ(saved.Maximised, 0);

    const QRect designed = view->geometry();
    const FormPlacement unusable[] = {
        {},                                                 // all zeros: nothing saved
        {0, -15, 3000, 2000, 0},                            // negative top
        {main.outerSizeTwips().width(), 0, 3000, 2000, 0},  // left edge at the main window's width
        {100, 100, 0, 2000, -1},                            // no width; the maximised flag is never applied
    };
    for (FormPlacement p : unusable) {
        XFormPlacement(view, p, -1);
        EXPECT_EQ(view->geometry(), designed);
        EXPECT_FALSE(view->isMaximized());
    }

    view->setGeometry(100, 100, 400, 300);
    XFormPlacement(view, saved, -1);
    EXPECT_EQ(view->geometry(), designed);

    // Without a usable placement, a window larger than the area and placed past its left or top
    // edge moves in, keeping its size.
    view->setGeometry(-40, -10, 1200, 800);
    FormPlacement none;
    XFormPlacement(view, none, -1);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1200, 800));
}

}  // namespace
