/*
 * Drives the decibel calculator window as a user would, with mouse clicks and typed keys, and
 * reads the results back from its grid. The fixture opens a fresh window for each test; its
 * helpers click cells, pick list entries and type into the focused widget, then run pending events
 * so that the next check sees the finished state. Displayed text is read through the grid's model,
 * while numbers come from the window's own data. The printing test also needs the pdftotext
 * program and is skipped part way when that is not installed.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

#include "core/data/M_ErrorLog.h"
#include "designtools/decibel/DBTablesGrid.h"
#include "designtools/decibel/FM_DBTables.h"
#include "support/ScriptedResponder.h"

namespace {

// Background of a calculated cell that takes typing, as under the user reference.
const QColor kCream(240, 240, 224);
// Background of a calculated cell that is locked because a standard reference fills it.
const QColor kGrey(229, 229, 229);

class DecibelWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<FM_DBTables>(nullptr);
        window->show();
        // Showing a window only queues work, so the events are run here before a test reads
        // geometry, visibility or contents.
        QApplication::processEvents();
    }

    DBTablesGrid& grid() const { return *window->TDBG_Data; }
    QModelIndex cell(int row, int col) const { return grid().model()->index(row, col); }
    QString text(int row, int col) const { return cell(row, col).data().toString(); }
    // Reads the stored number, not the formatted text, so that checks can use tight tolerances.
    double number(int row, int col) const { return window->Data().Number(row, col); }

    void clickCell(int row, int col)
    {
        // The click below is given in viewport coordinates, so a row out of view must be scrolled
        // in first or the click would miss it.
        grid().scrollTo(cell(row, col));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(cell(row, col)).center());
        QApplication::processEvents();
    }
    void choose(QComboBox* combo, const QString& entry)
    {
        // findText gives -1 for an entry that is not in the list, and the list then has nothing
        // chosen. A misspelt entry therefore shows up only in the checks that follow.
        combo->setCurrentIndex(combo->findText(entry));
        QApplication::processEvents();
    }
    // Types into whatever has the focus and lets posted work run.
    void type(const QString& keys)
    {
        // The focus is looked up at the time of typing, so after a click on an editable cell the
        // keys go to whatever editor took the focus.
        QTest::keyClicks(QApplication::focusWidget(), keys);
        QApplication::processEvents();
    }
    void enter()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Two rounds of events are run, so that work posted while the first round runs is also
        // done before a check reads the grid.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::unique_ptr<FM_DBTables> window;
};

TEST_F(DecibelWindowTest, OpensOnTheDecibelToPowerTableWithEditableCalculatedColumns)
{
    EXPECT_EQ(window->windowTitle(), "Corvanta® Decibel Calculator");
    auto* caption = grid().findChild<QLabel*>("DBTablesGridCaption");
    ASSERT_NE(caption, nullptr) << "the grid shows its caption as a title line";
    EXPECT_EQ(caption->text(), "Corvanta® Decibel Calculator");
    EXPECT_TRUE(caption->isVisible());
    EXPECT_LE(caption->geometry().bottom(), grid().horizontalHeader()->geometry().top());
    EXPECT_EQ(window->Cmb_DBTypes->currentText(), "Decibels to Power Ratio");
    EXPECT_EQ(window->Cmb_Range[0]->currentText(), "dB Range: -100 to +100");
    EXPECT_EQ(window->Cmb_Range[1]->currentText(), "Step Size: 2.0 dB");
    EXPECT_EQ(window->Cmb_Range[2]->currentText(), "Reference: User");
    EXPECT_EQ(window->lbl_MiscValue->text(), "Resistance (Ohms)");
    // From +100 down to -100 dB in steps of 2 is 100 steps, hence 101 rows. Row r holds 100 - 2r
    // dB, so row 0 is +100 and row 50 is 0 dB, where the power ratio is 1. The row numbers in the
    // other tests rest on this.
    ASSERT_EQ(grid().model()->rowCount(), 101);
    EXPECT_EQ(text(0, 0), "+100.000");
    EXPECT_EQ(text(50, 0), "00.000");
    EXPECT_EQ(text(50, 1), "1.000000000E+000");
    // Under the user reference the calculated columns stay empty until a value is typed into one
    // of them.
    EXPECT_EQ(text(50, 2), "");
    EXPECT_EQ(grid().model()->headerData(2, Qt::Horizontal).toString(), "Calculated Power (Watts)");
    EXPECT_TRUE(grid().isColumnHidden(4));
    for (int col : {2, 3}) {
        EXPECT_TRUE(cell(0, col).flags() & Qt::ItemIsEditable);
        EXPECT_EQ(cell(0, col).data(Qt::BackgroundRole).value<QColor>(), kCream);
    }
    EXPECT_FALSE(cell(0, 1).flags() & Qt::ItemIsEditable);
}

// No button of the calculator is its default: Enter in the table or in a list prints nothing.
TEST_F(DecibelWindowTest, EnterInTheTableOrAListPressesNoButton)
{
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> pressed;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Cuts the buttons off from the window, so that a wrongly pressed one is counted by its
        // spy but starts no command. The spy is a receiver of its own, and is connected after this
        // line.
        QObject::disconnect(button, nullptr, window.get(), nullptr);
        pressed.emplace_back(button->text(), std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    clickCell(10, 1);
    QTest::keyClick(&grid(), Qt::Key_Return);
    for (QComboBox* list : {window->Cmb_DBTypes, window->Cmb_Range[0], window->Cmb_Range[1], window->Cmb_Range[2]})
        QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    for (const auto& [caption, spy] : pressed)
        EXPECT_EQ(spy->count(), 0) << caption.toStdString();
}

// Opened maximised, the window keeps a normal place centred on the screen for when it is restored.
TEST_F(DecibelWindowTest, ItsNormalPlaceIsCentredOnTheScreen)
{
    QWidget owner;
    // This calculator is never shown, so the place read below is the one set up during
    // construction. The few pixels of tolerance absorb rounding when the sizes are halved.
    const FM_DBTables calculator(&owner);
    const QRect normal = calculator.normalGeometry();
    ASSERT_TRUE(normal.isValid());
    EXPECT_LE((normal.center() - calculator.screen()->geometry().center()).manhattanLength(), 4)
        << normal.x() << "," << normal.y() << " " << normal.width() << "x" << normal.height();
}

TEST_F(DecibelWindowTest, AStandardReferenceLocksAndFillsTheCalculatedColumns)
{
    // The resistance goes in before the reference is chosen, because choosing fills both columns
    // and the voltage needs it.
    window->txt_MiscParam->setText("50");
    choose(window->Cmb_Range[2], "Reference: dBm");
    EXPECT_FALSE(cell(0, 2).flags() & Qt::ItemIsEditable);
    EXPECT_EQ(cell(0, 2).data(Qt::BackgroundRole).value<QColor>(), kGrey);
    // dBm is referred to 1 mW, so row 50 at 0 dB gives 0.001 W, and with 50 ohms the voltage is
    // sqrt(0.001 x 50) = 0.2236068. Row 45 is +10 dB, ten times the power.
    EXPECT_NEAR(number(50, 2), 0.001, 1e-12);
    EXPECT_NEAR(number(50, 3), 0.2236068, 1e-6);
    EXPECT_NEAR(number(45, 2), 0.01, 1e-11);

    // Another kind starts again from the user reference, in the voltage family.
    choose(window->Cmb_DBTypes, "Decibels to Voltage/Current Ratio");
    EXPECT_EQ(window->Cmb_Range[2]->currentText(), "Reference: User");
    EXPECT_EQ(window->Cmb_Range[2]->count(), 4);
    EXPECT_EQ(text(50, 2), "");
    choose(window->Cmb_Range[2], "Reference: dBu");
    // dBu is referred to the voltage that gives 1 mW in 600 ohms: sqrt(0.001 x 600) = 0.7745967 V.
    EXPECT_NEAR(number(50, 2), 0.7745967, 1e-6);
}

TEST_F(DecibelWindowTest, AValueTypedIntoACalculatedCellScalesEveryRow)
{
    clickCell(49, 2);
    EXPECT_EQ(window->SSPan_Help->text(), "Enter Power value, Voltage will be calculated using: V = sqrt(P x R)");
    EXPECT_EQ(cell(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 215, 215));
    // Letters and a second decimal point do not reach the cell.
    type("2x.0.");
    enter();
    EXPECT_EQ(window->txt_MiscParam->text(), "0");
    // Row 49 is +2 dB, a power ratio of 1.58489. A typed 2 makes the 0 dB reference 2 / 1.58489 =
    // 1.2619, and row 51 at -2 dB is 1.2619 / 1.58489 = 0.7962.
    EXPECT_NEAR(number(49, 2), 2, 1e-12);
    EXPECT_NEAR(number(50, 2), 1.2619, 1e-4);
    EXPECT_NEAR(number(51, 2), 0.7962, 1e-4);
    // With a resistance of 0 there is no voltage to work out, so column 3 holds zero although the
    // power column is filled.
    EXPECT_EQ(number(50, 3), 0);

    // An edit committed by moving to the next row scales from the row edited.
    clickCell(49, 2);
    type("4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    // The current row has already moved on when the typed value is used. Scaling from row 50
    // instead of row 49 would put 4 in row 50, not the 2.5238 expected here.
    ASSERT_EQ(grid().Row(), 50);
    EXPECT_NEAR(number(49, 2), 4, 1e-12);
    EXPECT_NEAR(number(50, 2), 2 * 1.2619, 2e-4);

    // Without a resistance a voltage typed into column 3 clears both columns and stays itself.
    clickCell(10, 3);
    type("5");
    enter();
    EXPECT_EQ(number(49, 2), 0);
    EXPECT_EQ(number(10, 3), 5);
}

TEST_F(DecibelWindowTest, TheResistanceBoxTakesWholeOhmsAndRecalculatesOnEnter)
{
    choose(window->Cmb_Range[2], "Reference: dBm");
    window->txt_MiscParam->setFocus();
    QApplication::processEvents();
    type("5a.0");
    // The box drops the letter and also the decimal point, so "5a.0" becomes 50 and not 5.0.
    EXPECT_EQ(window->txt_MiscParam->text(), "50");
    // Typing alone recalculates nothing: the voltage stays at zero until Enter takes the new
    // resistance.
    EXPECT_EQ(number(50, 3), 0);
    enter();
    EXPECT_NEAR(number(50, 3), 0.2236068, 1e-6);

    // Enter without a change recalculates nothing.
    const double before = number(0, 3);
    enter();
    EXPECT_EQ(number(0, 3), before);
}

TEST_F(DecibelWindowTest, TheMiddleButtonGoesToTheMiddleRow)
{
    choose(window->Cmb_Range[0], "dB Range: -150 to +150");
    choose(window->Cmb_Range[1], "Step Size: 9.0 dB");
    // 300 dB in steps of 9 is 33 whole steps with 3 dB left over, so there are 34 rows, numbered 0
    // to 33. With an even count the middle button takes 34 / 2 = 17, the later of the two middle
    // rows.
    ASSERT_EQ(grid().model()->rowCount(), 34);
    QTest::mouseClick(window->Cmd_Action[1], Qt::LeftButton);
    EXPECT_EQ(grid().Row(), 17);
    QTest::mouseClick(window->Cmd_Action[2], Qt::LeftButton);
    EXPECT_EQ(grid().Row(), 33);
    QTest::mouseClick(window->Cmd_Action[0], Qt::LeftButton);
    EXPECT_EQ(grid().Row(), 0);
}

// Returns the text of a PDF file. The "-" sends pdftotext's output to standard output, and -layout
// keeps table columns side by side. If the program fails or runs out of its 30 seconds, the result
// is whatever was written, possibly nothing, and the caller's text checks fail.
QString PdfText(const QString& pdf)
{
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(DecibelWindowTest, PrintingGoesToTheChosenPrinterAndCancellingPrintsNothing)
{
    ScriptedResponder responder;
    // The error record is global, so it is cleared first; a number left by earlier work would
    // otherwise look like a printing error.
    gErrRec = {};
    // An empty answer stands for cancelling the printer dialog, which must leave no error
    // recorded.
    responder.expectPrinter(std::nullopt);
    QTest::mouseClick(window->cmd_Print, Qt::LeftButton);
    EXPECT_EQ(gErrRec.Number, 0);

    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed to read the PDF";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("table.pdf");
    responder.expectPrinter(PrinterChoice{QString(), pdf});
    QTest::mouseClick(window->cmd_Print, Qt::LeftButton);
    responder.verifyAllShown();
    const QString printed = PdfText(pdf);
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("DB Tables"));
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("Decibels to Power Ratio"));
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("Page 1 of"));
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("Corvanta® - Decibel (dB) Tables"));
    // The ratio for +100 dB, 10 to the power 10, taken from the first row of the table.
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("1.000000000E+010"));
    // The headings repeat on the second page.
    const QStringList pages = printed.split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains("Power Ratio"));
    EXPECT_EQ(gErrRec.Number, 0);
}

}  // namespace
