/*
 * Tests the dialog in which a label stock is picked. The caller puts a stock code in CurLabTxt,
 * shows the dialog, and afterwards reads the choice from CurLabTxt and the outcome from Cancel.
 * The red frame follows the chosen stock, while the caption goes on naming the code that was
 * passed in. Child widgets are found by object names that carry an index, such as Cmd_Lab(3).
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "core/M_Help.h"
#include "stock/FM_LabType.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

// Pairs a long stock with the short stock of the same colour that it must stand under, both as
// button indexes.
struct ColumnCase {
    int typeB;
    int typeA;
};

// A code as the caller passes it and the index of the stock button that should then be framed.
struct MarkCase {
    const char* passed;
    int marked;
};

class StockPicker : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        picker = std::make_unique<FM_LabType>();
    }

    // Shows the picker with the caller's text, as a caller does before its modal loop.
    void open(const QString& text)
    {
        // The text has to be set before show(), because the caption and the framed stock are taken
        // from it when the dialog loads.
        picker->CurLabTxt = text;
        picker->show();
    }
    QToolButton* stock(int index) const
    {
        return picker->findChild<QToolButton*>(QStringLiteral("Cmd_Lab(%1)").arg(index));
    }
    QPushButton* command(int index) const
    {
        return picker->findChild<QPushButton*>(QStringLiteral("Cmd_Buttons(%1)").arg(index));
    }
    QWidget* surround() const { return picker->findChild<QWidget*>("Shp_Surround"); }
    // The stock button the red frame surrounds.
    int marked() const
    {
        // Gives -1 when no button lies inside the frame and -2 when more than one does, so a frame
        // grown too large cannot pass for a correct one.
        int found = -1;
        for (int index = 0; index < kLabelTypeCount; ++index) {
            if (surround()->geometry().contains(stock(index)->geometry()))
                found = found == -1 ? index : -2;
        }
        return found;
    }

    // Declared before the picker and so destroyed after it: the responder is still there while the
    // dialog is torn down.
    ScriptedResponder prompts;
    std::unique_ptr<FM_LabType> picker;
};

TEST_F(StockPicker, ShowsTheStocksInTwoRowsWithLongStocksUnderTheirColour)
{
    // The picker itself is not shown yet, so isVisible() would be false in any case; isVisibleTo()
    // asks whether the frame would appear along with it.
    EXPECT_FALSE(surround()->isVisibleTo(picker.get())) << "hidden until loaded";
    open("KT7-W");
    const char* codes[kLabelTypeCount] = {"KT7-W", "KT7-R", "KT7-G", "KT7-B",   "KT7-Y",   "KT7-O",
                                          "KT7-P", "KT7-M", "KT7-T", "KT7-W/L", "KT7-B/L", "KT7-Y/L"};
    for (int index = 0; index < kLabelTypeCount; ++index) {
        EXPECT_EQ(stock(index)->text(), codes[index]);
        EXPECT_FALSE(stock(index)->icon().isNull());
    }
    for (int index = 1; index < 9; ++index) {
        EXPECT_EQ(stock(index)->y(), stock(0)->y());
        // Buttons in the row must not touch: each starts beyond the right edge of the one before
        // it.
        EXPECT_GT(stock(index)->x(), stock(index - 1)->x() + stock(0)->width());
    }
    const QLabel* typeBCaption = picker->findChild<QLabel*>("Lbl_30mm");
    EXPECT_EQ(typeBCaption->text(), "TYPE B Vosta Labels - Cable Diameters up to 30.2 mm");
    // KT7-W/L stands under KT7-W, KT7-B/L under KT7-B and KT7-Y/L under KT7-Y.
    const ColumnCase columns[] = {{9, 0}, {10, 3}, {11, 4}};
    for (const auto& column : columns) {
        EXPECT_EQ(stock(column.typeB)->x(), stock(column.typeA)->x());
        EXPECT_GT(stock(column.typeB)->y(), typeBCaption->geometry().bottom());
        EXPECT_GT(typeBCaption->y(), stock(column.typeA)->geometry().bottom());
    }
    EXPECT_TRUE(command(0)->isDefault());
    EXPECT_EQ(command(0)->text(), "&Ok");
    EXPECT_EQ(command(2)->text(), "&Cancel");
}

TEST_F(StockPicker, MarksTheMatchingStockAndOkHandsBackTheTextAsPassed)
{
    // Case is ignored, but blanks are not: " KT7-R" matches nothing and, like an empty or unknown
    // code, frames stock 0.
    const MarkCase cases[] = {{"kt7-b", 3}, {"", 0}, {"KT7-Y/L", 11}, {"KT7-Z", 0}, {" KT7-R", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passed);
        FM_LabType fresh;
        fresh.CurLabTxt = c.passed;
        // exec() does not return until the dialog closes, so the click on Ok is queued beforehand
        // and runs inside its event loop.
        QTimer::singleShot(0, &fresh, [&fresh] {
            const QWidget* frame = fresh.findChild<QWidget*>("Shp_Surround");
            EXPECT_TRUE(frame->isVisible());
            QTest::mouseClick(fresh.findChild<QPushButton*>("Cmd_Buttons(0)"), Qt::LeftButton);
        });
        EXPECT_EQ(fresh.exec(), QDialog::Accepted);
        EXPECT_FALSE(fresh.Cancel);
        // Framing a stock does not choose it: "KT7-Z" frames the first stock, yet Ok hands back
        // "KT7-Z" unchanged.
        EXPECT_EQ(fresh.CurLabTxt, c.passed);
        EXPECT_EQ(fresh.windowTitle(), QString("Current Selection: ") + c.passed);
        const QWidget* frame = fresh.findChild<QWidget*>("Shp_Surround");
        const QWidget* button = fresh.findChild<QWidget*>(QStringLiteral("Cmd_Lab(%1)").arg(c.marked));
        EXPECT_TRUE(frame->geometry().contains(button->geometry()));
    }
}

TEST_F(StockPicker, ClickChoosesTheStockAndMovesTheFrameButKeepsTheCaptionAndOkReturnsIt)
{
    open("KT7-W");
    ASSERT_EQ(marked(), 0);
    QTest::mouseClick(stock(10), Qt::LeftButton);
    EXPECT_EQ(marked(), 10);
    EXPECT_EQ(picker->CurLabTxt, "KT7-B/L");
    QTest::mouseClick(stock(6), Qt::LeftButton);
    EXPECT_EQ(marked(), 6);
    EXPECT_EQ(picker->CurLabTxt, "KT7-P");
    // The caption still names the stock passed in, although two others have been clicked since.
    EXPECT_EQ(picker->windowTitle(), "Current Selection: KT7-W");
    HelpSetFile(appDir());
    // The help button is recognised by the message that names its page; the dialog must stay open
    // with the choice intact.
    prompts.expectMessage("w5 cl types 0.htm");
    QTest::mouseClick(command(1), Qt::LeftButton);
    prompts.verifyAllShown();
    EXPECT_TRUE(picker->isVisible()) << "help leaves the window open";

    QTest::mouseClick(command(0), Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->Cancel);
    EXPECT_EQ(picker->CurLabTxt, "KT7-P");
}

TEST_F(StockPicker, CancelButtonAndEscapeCancel)
{
    open("KT7-G");
    QTest::mouseClick(command(2), Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->Cancel);
    EXPECT_EQ(picker->result(), QDialog::Rejected);

    // A second dialog is needed, as the first has already been cancelled and would show Cancel as
    // true whatever Escape did.
    FM_LabType escaped;
    escaped.CurLabTxt = "KT7-G";
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_FALSE(escaped.isVisible());
    EXPECT_TRUE(escaped.Cancel);
}

}  // namespace
