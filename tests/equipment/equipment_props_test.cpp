/*
 * Drives the fm_EqProp dialog modally, in print mode and in layout mode, and checks what it
 * answers and what it stores in the slot. A test hands its steps to WhenModal before calling exec,
 * and those steps must end by closing the dialog, because exec blocks until then. Results are read
 * from the dialog's output fields and from gDBSlots, the global table through which settings pass
 * from one dialog to the next. The fixture resets the slot around each test so that nothing stored
 * there carries over.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gmock/gmock.h>

#include "core/data/M_SlotRecord.h"
#include "equipment/f_Equipment.h"
#include "equipment/fm_EqProp.h"
#include "equipment/m_equipment.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "support/LabelDatabase.h"
#include "support/ModalAnswer.h"

namespace {

struct HeaderFooterCase {
    QString header;
    bool footer;
    QString expectedHeader;
    QString expectedFooter;
};

class EquipmentPropertiesTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        gDBSlots[kSlot] = DBSlotInfo();
        gDBSlots[kSlot].Name = "Plant.CLD";
        window.IMyIndex = kSlot;
    }
    void TearDown() override
    {
        gDBSlots[kSlot] = DBSlotInfo();
        LabelDatabaseTest::TearDown();
    }

    // Shows the dialog in `printMode`, runs `act` on it and returns once it has closed.
    void run(bool printMode, std::function<void(fm_EqProp&)> act)
    {
        dialog.IRefForm = &window;
        dialog.IPrintMode = printMode;
        WhenModal<fm_EqProp>(std::move(act));
        dialog.exec();
    }
    // Buttons are addressed by index: in these tests 1 moves a row up, 2 down, 4 cancels, 5
    // accepts, 7 prints, and 8 and 6 export.
    static void click(fm_EqProp& d, int button) { d.cmd_action[size_t(button)]->click(); }

    static constexpr qint16 kSlot = 1;
    f_Equipment window;
    fm_EqProp dialog;
};

TEST_F(EquipmentPropertiesTest, PrintAnswersTheHeaderAndFooterAndKeepsThemForNextTime)
{
    // A header of three spaces still counts as one and is kept untrimmed between the tabs; only
    // the empty text gives no header line. The footer follows the check box alone. The doubled
    // backslashes put a literal \t or \p into the string, not a control character.
    const HeaderFooterCase cases[] = {
        {"", false, "", ""},
        {"   ", true, "Plant.CLD\\t   \\tPage \\p of \\P", "Zepora\u00AE\\tEquipment List\\tCorvanta\u00AE"},
        {"Rack room", false, "Plant.CLD\\tRack room\\tPage \\p of \\P", ""},
    };
    for (const HeaderFooterCase& c : cases) {
        fm_EqProp print;
        print.IRefForm = &window;
        print.IPrintMode = true;
        WhenModal<fm_EqProp>([&c](fm_EqProp& d) {
            EXPECT_FALSE(d.C1Tab_opts->isTabVisible(0));
            EXPECT_EQ(d.C1Tab_opts->currentIndex(), 2);
            EXPECT_FALSE(d.cmd_action[5]->isEnabled());
            d.txt_header->setText(c.header);
            d.chk_Footer->setChecked(c.footer);
            click(d, 7);
        });
        print.exec();
        EXPECT_FALSE(print.OCancel);
        EXPECT_EQ(print.OPrtExpCmd, 0);
        EXPECT_EQ(print.OHdrStr, c.expectedHeader);
        EXPECT_EQ(print.OFootStr, c.expectedFooter);
        // The slot keeps the text as typed, not the formatted line: "Rack room" is stored, while
        // OHdrStr also carries the name and page parts.
        EXPECT_EQ(gDBSlots[kSlot].EquipPrintHeader, c.header);
        EXPECT_EQ(gDBSlots[kSlot].EquipPrintFooter != 0, c.footer);
    }
    // The last case left "Rack room" and no footer in the slot, so a different dialog object must
    // start with them.
    run(true, [](fm_EqProp& d) {
        EXPECT_EQ(d.txt_header->text(), "Rack room");
        EXPECT_FALSE(d.chk_Footer->isChecked());
        d.reject();
    });
}

TEST_F(EquipmentPropertiesTest, ExportsAnswerTheirCommandAndTheRowsWithoutTouchingTheSlot)
{
    gDBSlots[kSlot].EquipPrintHeader = "kept";
    for (const auto& [button, command] : {std::pair{8, 1}, std::pair{6, 2}}) {
        fm_EqProp exportDialog;
        exportDialog.IRefForm = &window;
        exportDialog.IPrintMode = true;
        // The init-capture copies the button number because a C++17 lambda cannot capture a
        // structured binding by name.
        WhenModal<fm_EqProp>([button = button](fm_EqProp& d) {
            // No highlighted rows: only the current or all equipment.
            EXPECT_FALSE(d.opt_prtExp[1]->isEnabled());
            EXPECT_TRUE(d.opt_prtExp[0]->isChecked());
            d.txt_header->setText("changed");
            // Option 2 is answered as ORecSel 0 below, so the answer is not the option's index.
            d.opt_prtExp[2]->setChecked(true);
            click(d, button);
        });
        exportDialog.exec();
        EXPECT_FALSE(exportDialog.OCancel);
        EXPECT_EQ(exportDialog.OPrtExpCmd, command);
        EXPECT_EQ(exportDialog.ORecSel, 0);
        EXPECT_EQ(gDBSlots[kSlot].EquipPrintHeader, "kept");
    }
}

TEST_F(EquipmentPropertiesTest, AnEmptyStoredLayoutOpensAsTheDefaultAndCancelKeepsTheSlots)
{
    run(false, [](fm_EqProp& d) {
        EXPECT_EQ(gDBSlots[kSlot].EQCORVIS, kEQDefaultColumnLayout);
        EXPECT_FALSE(d.C1Tab_opts->isTabVisible(2));
        EXPECT_EQ(d.VSFG_Props->TextMatrix(3, 0), gEQColCaption[3]);
        EXPECT_EQ(d.VSFG_Props->TextMatrix(3, 1), "Show");
        EXPECT_FALSE(d.cmd_action[1]->isEnabled());
        d.VSFG_Props->setRow(5);
        // The first row cannot move up nor the last down.
        d.VSFG_Props->setRow(0);
        click(d, 1);
        // The layout has 25 letters, so 24 is the last row index. A move up from there does work:
        // the caption lands in row 23 and the current row goes with it.
        d.VSFG_Props->setRow(24);
        click(d, 2);
        EXPECT_EQ(d.layout(), kEQDefaultColumnLayout);
        click(d, 1);
        EXPECT_EQ(d.VSFG_Props->Row(), 23);
        EXPECT_EQ(d.VSFG_Props->TextMatrix(23, 0), gEQColCaption[24]);
        click(d, 4);
    });
    EXPECT_TRUE(dialog.OCancel);
    // A row had been moved before the cancel, so the unchanged slot shows that moves stay in the
    // dialog until it is accepted.
    EXPECT_EQ(gDBSlots[kSlot].EQCORVIS, kEQDefaultColumnLayout);
}

TEST_F(EquipmentPropertiesTest, OkStoresTheMovedLayout)
{
    gDBSlots[kSlot].EQCORVIS = "ABCdEFGHIJKLMNOPQRSTUVWXY";
    run(false, [](fm_EqProp& d) {
        EXPECT_EQ(d.VSFG_Props->TextMatrix(3, 1), "Hide");
        d.VSFG_Props->setRow(4);
        click(d, 1);
        EXPECT_EQ(d.VSFG_Props->Row(), 3);
        click(d, 5);
    });
    EXPECT_FALSE(dialog.OCancel);
    // Upper case means shown and lower case hidden. Moving row 4 up swaps the letters D and E, but
    // the case stays with the position: "dE" at 3 and 4 becomes "eD", so row 3 is still the hidden
    // one.
    EXPECT_EQ(gDBSlots[kSlot].EQCORVIS, "ABCeDFGHIJKLMNOPQRSTUVWXY");
}

// The current row's caption shows bold and red on its white cell, not in the selection colours.
TEST_F(EquipmentPropertiesTest, TheCurrentCaptionShowsRedOnWhite)
{
    run(false, [](fm_EqProp& d) {
        FlexGrid& grid = *d.VSFG_Props;
        grid.setRow(2);
        grid.setFocus();
        // Pending focus and paint events are handled first, or the grab could picture the cell in
        // its earlier state.
        QApplication::processEvents();
        const QRect cell = grid.visualRect(grid.model()->index(2, 0));
        const QImage shown = grid.viewport()->grab(cell).toImage();
        int red = 0, highlight = 0;
        const QColor selection = grid.palette().color(QPalette::Highlight);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                // Each comparison adds 0 or 1. The limits accept shades near red, since smoothed
                // text may have few pure red pixels.
                red += pixel.red() > 180 && pixel.green() < 80 && pixel.blue() < 80;
                highlight += pixel == selection;
            }
        EXPECT_GT(red, 0);
        // Some selection colour is tolerated, but less than a quarter of the cell: at 100 by 20
        // pixels, 499 would pass and 500 fail.
        EXPECT_LT(highlight, shown.width() * shown.height() / 4);
        click(d, 4);
    });
}

}  // namespace
