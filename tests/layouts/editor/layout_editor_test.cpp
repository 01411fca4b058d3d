/*
 * Drives the layout editor against real database files. The fixture upgrades a fresh file,
 * describes it in slot 0 and opens the window on it; a test then triggers commands or mouse and
 * key events and compares the window's state with what a separate connection reads from the file.
 * Dialog answers are queued in the scripted responder before the action that asks for them. A
 * second fixture adds another database in slot 1 and the main window, to test how layout windows
 * learn of changes made elsewhere. Slots and sync counters are globals, so set-up and tear-down
 * must reset them.
 */
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/ChildCommands.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "layouts/M_Barcode.h"
#include "layouts/editor/F_Layout.h"
#include "stock/M_CLTypes.h"
#include "layouts/editor/LayLogo.h"
#include "layouts/editor/LayoutCanvas.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Twips.h"
#include "session/M_DBUpgrade.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

// Property rows of the panel, as the window numbers them.
constexpr int RowAlign = 5;
constexpr int RowFont = 4;
constexpr int RowOrientation = 3;
// Row r of the panel uses the labels Lbl_0_Fields(2r) and Lbl_0_Fields(2r + 1), the second showing
// the value: Toggle With is row 8, so its value is read from Lbl_0_Fields(17).
constexpr int RowToggleWith = 8;

// A label database in slot 0 with every layout right, and its layout editor.
class LayoutEditor : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("plant.CLD");
        // The upgrade must come before the slot is filled and the window opened, since both rely
        // on the tables and the CLASSIC layout being there.
        ASSERT_TRUE(DBUpgrade(file_));
        DBSlotInfo& slot = gDBSlots[0];
        slot.Path = file_;
        slot.Name = "plant.CLD";
        slot.PUZZBA = slot.PUZZBE = slot.PUZZBD = -1;
        slot.SZZDLA = "CLASSIC";
        // Tests compare the counters with plain numbers, such as 1 after one added layout, so no
        // count may carry over from an earlier test.
        SYNC_Reset(0);
        BCodeInit();
        // Being a connection apart from the window's, it shows what has been written to the file
        // and not what the window still holds as pending.
        db_ = DBWorkspace().OpenDatabase(file_);
    }
    void TearDown() override
    {
        // The window goes first, while its slot and file still exist; the base class comes last,
        // after the test's own connection has let go of the file.
        window_.reset();
        db_.reset();
        gSlots[0].Reset();
        LabelDatabaseTest::TearDown();
    }

    F_Layout& open()
    {
        // A further call replaces the window and destroys the old one, so a reference from an
        // earlier call is then dead; a test that reopens goes on through window_.
        window_ = std::make_unique<F_Layout>();
        window_->IMyIndex = 0;
        window_->MyFType = kKindLayouts;
        window_->SlotWindowLoad();
        return *window_;
    }
    QVariant stored(const QString& sql, const QVariantList& values = {})
    {
        dao::RecordsetPtr rs = db_->OpenRecordset(sql, dao::dbOpenSnapshot, 0, values);
        // No row gives an empty QVariant, which toInt() turns into 0 and toString() into an empty
        // text, so a missing row and a stored 0 look alike to such checks.
        return rs->EOF_() ? QVariant() : rs->Fields(0).Value();
    }
    void addLabel(const QString& layout)
    {
        db_->Execute("INSERT INTO A (LZZLY) VALUES (?)", QVariantList{layout}, dao::dbFailOnError);
    }
    // Rows count from 1 here but columns from 0, as in the table widget. The cell must exist,
    // because item() gives null for one that does not.
    QString cell(int row, int column)
    {
        return window_->findChild<QTableWidget*>("VSFG_Layouts")->item(row - 1, column)->text();
    }
    // A user layout "CLASSIC :n" added and opened for editing; its key.
    qint32 addUserLayout()
    {
        TriggerCommand(*window_, Command::RecordAddNew);
        // AllowEdit is a toggle: triggered while the window is already in edit mode, it would
        // switch editing off.
        if (!window_->editMode()) {
            TriggerCommand(*window_, Command::AllowEdit);
        }
        return window_->currentKey();
    }
    // Looks a control up by type and object name. The indexed names, such as Cmd_Actions(1), are
    // plain strings to Qt. A wrong name is recorded as a failure and null is returned, since an
    // ASSERT cannot be used in a function that returns a value.
    template <typename T>
    T* child(const QString& name)
    {
        T* found = window_->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }

    QString file_;
    dao::DatabasePtr db_;
    std::unique_ptr<F_Layout> window_;
    // Answers are used in the order they were queued; verifyAllShown() at the end of a test proves
    // that every expected dialog really came up.
    ScriptedResponder prompts_;
};

TEST_F(LayoutEditor, ClassicIsASystemLayoutThatCannotBeEdited)
{
    F_Layout& window = open();
    // The upgraded file holds CLASSIC alone, so later row counts start from 1.
    ASSERT_EQ(window.findChild<QTableWidget*>("VSFG_Layouts")->rowCount(), 1);
    EXPECT_EQ(cell(1, 2), "CLASSIC");
    EXPECT_EQ(cell(1, 3), "System");
    EXPECT_EQ(window.currentElement(), 0);

    TriggerCommand(window, Command::AllowEdit);
    EXPECT_FALSE(child<QLabel>("Lbl_0_Fields(3)")->isEnabled()) << "edit mode does not open a system layout";
    EXPECT_FALSE(child<QLineEdit>("Txt_LayName")->isEnabled());

    // A press on an element selects it but moves nothing.
    const LayoutLine before = window.lines()[10];
    LayoutCanvas* canvas = child<LayoutCanvas>("Pic_Layout");
    // Elements are placed in twips and mouse events in pixels. The extra 20 twips put the press
    // inside the element, where rounding to a pixel cannot move it over the edge.
    const QPoint at(TwipsToPixelsX(before.DrawLeft + 20), TwipsToPixelsY(before.DrawTop + 20));
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas, at + QPoint(10, 10));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(10, 10));
    EXPECT_EQ(window.currentElement(), 10);
    EXPECT_EQ(window.lines()[10].PL, before.PL);
    EXPECT_FALSE(window.modified());
}

TEST_F(LayoutEditor, SavingAChangedLayoutRaisesItsVersionAndTellsTheOtherWindows)
{
    F_Layout& window = open();
    const qint32 key = addUserLayout();
    EXPECT_EQ(window.currentName(), "CLASSIC :" + QString::number(key));
    // YZZMO is -1 for a layout the user may change; the copy must not inherit the system mark of
    // CLASSIC.
    EXPECT_EQ(stored("SELECT YZZMO FROM B WHERE G_TZZPC = ?", {key}).toInt(), -1);
    EXPECT_EQ(gSyncCounters[0].C[0], 1) << "adding a layout bumps counter 0";
    // The later checks are relative to this version: one step for the explicit save and one for
    // the save on closing, none for the change that is undone.
    const qint32 version = stored("SELECT G_TZZV FROM B WHERE G_TZZPC = ?", {key}).toInt();

    // The index in the field list is the element's number, and optionChosen works on whichever
    // element is current.
    window.findChild<QComboBox*>("Cmb_Field")->setCurrentIndex(10);
    const LayoutLine before = window.lines()[10];
    ASSERT_EQ(before.Flags.Align, 0);
    ASSERT_GT(before.DrawWidth, 0);
    window.optionChosen(RowAlign, 1);  // Right: the anchor moves by the drawn width
    const qint16 movedPL = window.lines()[10].PL;
    // nearbyint rounds halves to the even number, so a drawn width of 100.5 moves the anchor by
    // 100 and one of 101.5 by 102.
    EXPECT_EQ(movedPL, before.PL + qint16(std::nearbyint(before.DrawWidth)));
    ASSERT_TRUE(window.modified());
    TriggerCommand(window, Command::RecordSave);
    EXPECT_FALSE(window.modified());
    EXPECT_EQ(stored("SELECT G_TZZV FROM B WHERE G_TZZPC = ?", {key}).toInt(), version + 1);
    EXPECT_EQ(stored("SELECT YZZIPL FROM B WHERE G_TZZPC = ?", {key}).toInt(), movedPL);
    // Saving raises counter 1, while adding raised counter 0; other windows can tell the two kinds
    // of change apart.
    EXPECT_EQ(gSyncCounters[0].C[1], 1);

    // Undo drops what is pending; closing saves what is pending without a question.
    window.optionChosen(RowAlign, 0);
    TriggerCommand(window, Command::RecordUndo);
    EXPECT_EQ(window.lines()[10].PL, movedPL);
    EXPECT_EQ(window.lines()[10].Flags.Align, 1);
    EXPECT_EQ(stored("SELECT G_TZZV FROM B WHERE G_TZZPC = ?", {key}).toInt(), version + 1);

    // Element 10 is picked again so that the next change lands on it whatever the undo left
    // current.
    window.findChild<QComboBox*>("Cmb_Field")->setCurrentIndex(10);
    window.optionChosen(RowAlign, 2);
    const qint16 centredPL = window.lines()[10].PL;
    EXPECT_NE(centredPL, movedPL);
    window.close();
    EXPECT_EQ(stored("SELECT YZZIPL FROM B WHERE G_TZZPC = ?", {key}).toInt(), centredPL);
    // Two above the start: the command's save and the one on closing. The undone change wrote
    // nothing.
    EXPECT_EQ(stored("SELECT G_TZZV FROM B WHERE G_TZZPC = ?", {key}).toInt(), version + 2);
    prompts_.verifyAllShown();
}

TEST_F(LayoutEditor, DraggingMovesTheElementByTheMouseMovement)
{
    F_Layout& window = open();
    addUserLayout();
    const qint16 element = 10;
    const LayoutLine before = window.lines()[element];
    ASSERT_GT(before.DrawWidth, 0);
    LayoutCanvas* canvas = child<LayoutCanvas>("Pic_Layout");
    const QPoint at(TwipsToPixelsX(before.DrawLeft + before.DrawWidth / 2),
                    TwipsToPixelsY(before.DrawTop + before.DrawHeight / 2));
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    EXPECT_EQ(window.currentElement(), element);
    // Both positions are measured from the press, so the element must end 10 pixels right and 6
    // up. Adding the two offsets together would wrongly give 14 and 8.
    QTest::mouseMove(canvas, at + QPoint(4, -2));
    QTest::mouseMove(canvas, at + QPoint(10, -6));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(10, -6));
    const QPointF moved = canvas->toTwips(QPointF(10, -6));
    // PL and PT are whole twips while the converted movement may have a fraction, hence the
    // tolerance of half a twip.
    EXPECT_NEAR(window.lines()[element].PL, before.PL + moved.x(), 0.5);
    EXPECT_NEAR(window.lines()[element].PT, before.PT + moved.y(), 0.5);
    EXPECT_NE(window.lines()[element].PL, before.PL);
    EXPECT_TRUE(window.modified());
    EXPECT_EQ(child<QLabel>("Lbl_PosnDat(0)")->text().left(6), "Left: ");

    // In the toggled view the canvas does not react and the readout is hidden.
    child<QRadioButton>("Opt_View(1)")->click();
    EXPECT_FALSE(canvas->isEnabled());
    EXPECT_TRUE(child<QWidget>("SSPan_Info")->isHidden());
}

TEST_F(LayoutEditor, PairingAndFontChangesWorkOnTheCurrentElement)
{
    F_Layout& window = open();
    addUserLayout();
    // Element 0 is current after adding and is paired with 6. Pairing 6 with 10 afterwards must
    // release 0, because a pair belongs to two elements and 0 would otherwise still point at 6.
    window.optionListChosen(RowToggleWith, 6);
    window.findChild<QComboBox*>("Cmb_Field")->setCurrentIndex(6);
    window.optionListChosen(RowToggleWith, 10);
    EXPECT_EQ(window.lines()[0].Flags.ToggleWith, LayNoElement);
    EXPECT_EQ(child<QLabel>("Lbl_0_Fields(17)")->text(), "Cable ID");
    window.findChild<QComboBox*>("Cmb_Field")->setCurrentIndex(0);
    EXPECT_EQ(child<QLabel>("Lbl_0_Fields(17)")->text(), "Disabled");

    QFont font("DejaVu Serif");
    font.setPointSize(12);
    font.setBold(true);
    // Accepting the font leads on to a colour dialog, so two answers are queued; the cancelled run
    // further down queues only the font.
    prompts_.expectFont(font).expectColor(QColor(255, 0, 0));
    window.optionChosen(RowFont, 0);
    EXPECT_EQ(window.lines()[0].FN, "DejaVu Serif");
    EXPECT_EQ(window.lines()[0].FS, 12.0f);
    EXPECT_EQ(window.lines()[0].Flags.Bold, -1);
    // Colours are stored with red in the lowest byte, so QColor(255, 0, 0) becomes 0x0000FF.
    EXPECT_EQ(window.lines()[0].FC, 0x0000FF);
    prompts_.expectFont(std::nullopt);
    window.optionChosen(RowFont, 0);
    EXPECT_EQ(window.lines()[0].FN, "DejaVu Serif") << "a cancelled font dialog changes nothing";
    prompts_.verifyAllShown();
}

// Picks an item of the option list's open popup with the mouse.
void pickFromOptionList(QComboBox* options, int code)
{
    QAbstractItemView* view = options->view();
    ASSERT_TRUE(view->isVisible()) << "the option list opens";
    // The item is found by its code and not by its place in the list, as the two need not agree.
    const QModelIndex item = view->model()->index(options->findData(code), 0);
    // Scrolling has to come before visualRect(), which for an item out of view gives a place
    // outside the viewport that a click would miss.
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    // An item view takes its mouse events through its viewport, so the click is sent there.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

TEST_F(LayoutEditor, AnElementSwitchedToABarcodeIsSizedThroughItsRepeatRows)
{
    F_Layout& window = open();
    // The option list must really open and be clicked, which needs a window on screen; most tests
    // here leave theirs unshown.
    window.show();
    addUserLayout();
    const qint16 id = 10;
    child<QComboBox>("Cmb_Field")->setCurrentIndex(id);
    auto* options = child<QComboBox>("Cmb_Options");
    const auto clickRow = [&](int cell) {
        QTest::mouseClick(child<QLabel>(QStringLiteral("Lbl_0_Fields(%1)").arg(cell)), Qt::LeftButton);
    };
    // isHidden() tells whether the label itself was hidden, without depending on whether its
    // parents are shown.
    const auto rowShown = [&](int cell) {
        return !child<QLabel>(QStringLiteral("Lbl_0_Fields(%1)").arg(cell))->isHidden();
    };

    const qint16 code128 = 20;
    clickRow(5);
    pickFromOptionList(options, code128);
    // A reference, unlike the copies taken in other tests, so every check below reads the element
    // as it stands after the latest pick.
    const LayoutLine& line = window.lines()[id];
    ASSERT_EQ(line.Flags.ShowAs, code128);
    // EH counts half-millimetres for a barcode: 10 is 5 mm, and the 20 picked below reads as
    // "Height: 10".
    EXPECT_EQ(line.EH, 10) << "a new barcode starts 5 mm high, not as a 0.5 mm hairline";
    EXPECT_TRUE(window.modified());
    EXPECT_FALSE(rowShown(8)) << "a barcode has no font";
    EXPECT_FALSE(rowShown(12)) << "nor arrows";
    EXPECT_TRUE(rowShown(20) && rowShown(22)) << "its size is set in the repeat rows";

    // Horizontal: the box spans twice the label's width and Repeat Down half-millimetres.
    LabelTypeDim stock;
    // The expected length is taken from the stock table, so the test follows the label's
    // dimensions instead of repeating them.
    ASSERT_TRUE(CLGetLabDim("KT7-W", stock));
    EXPECT_FLOAT_EQ(line.DrawWidth, 2 * stock.Dim[3]);
    EXPECT_FLOAT_EQ(line.DrawHeight, line.EH * gLayUnitY);
    clickRow(23);
    pickFromOptionList(options, 20);
    EXPECT_EQ(line.EH, 20);
    EXPECT_FLOAT_EQ(line.DrawHeight, 20 * gLayUnitY);
    EXPECT_EQ(child<QLabel>("Lbl_PosnDat(3)")->text(), "Height: 10");
    EXPECT_TRUE(options->isHidden());

    clickRow(11);
    EXPECT_TRUE(options->isHidden() && child<QPushButton>("Cmd_option")->isHidden())
        << "a barcode's alignment opens nothing";

    // Vertical: Repeat Across gives the width, the height spans twice the label's width.
    window.optionChosen(RowOrientation, 1);
    // Turning the barcode swaps the roles: the fixed length now runs down, and the row to set is
    // the one across, picked as 8 units.
    clickRow(21);
    pickFromOptionList(options, 8);
    EXPECT_EQ(line.EW, 8);
    EXPECT_FLOAT_EQ(line.DrawWidth, 8 * gLayUnitX);
    EXPECT_FLOAT_EQ(line.DrawHeight, 2 * stock.Dim[3]);
}

TEST_F(LayoutEditor, DeletingAUsedDefaultLayoutRepointsItsLabelsAndTheDefault)
{
    F_Layout& window = open();
    const qint32 key = addUserLayout();
    const QString name = window.currentName();
    TriggerCommand(window, Command::AllowEdit);  // delete works outside edit mode
    // Two labels use the layout, so repointing just the first would leave the count below at 1.
    addLabel(name);
    addLabel(name);
    // The default layout's name is kept both in the slot and in table C. Both are set here and
    // both are checked after the delete.
    gDBSlots[0].SZZDLA = name;
    db_->Execute("UPDATE C SET SZZDLA = ?", QVariantList{name});

    // Answering No ends the command at the first question; the message about the default layout is
    // expected only after Yes.
    prompts_.expectMessage("is used by one or more Vosta Labels.", vb::vbNo);
    TriggerCommand(window, Command::RecordDelete);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM B WHERE G_TZZPC = ?", {key}).toInt(), 1) << "No keeps the layout";

    prompts_.expectMessage("is used by one or more Vosta Labels.", vb::vbYes).expectMessage("is the Default Layout.");
    TriggerCommand(window, Command::RecordDelete);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM B WHERE G_TZZPC = ?", {key}).toInt(), 0);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM A WHERE LZZLY = 'CLASSIC'").toInt(), 2);
    EXPECT_EQ(stored("SELECT SZZDLA FROM C").toString(), "CLASSIC");
    EXPECT_EQ(gDBSlots[0].SZZDLA, "CLASSIC");
    EXPECT_EQ(window.currentName(), "CLASSIC");
    prompts_.verifyAllShown();
}

TEST_F(LayoutEditor, RenamingRefusesAnotherLayoutsNameAndCarriesLabelsAlong)
{
    F_Layout& window = open();
    addUserLayout();
    const QString first = window.currentName();
    const qint32 key = addUserLayout();
    const QString second = window.currentName();
    addLabel(second);
    gDBSlots[0].SZZDLA = second;
    db_->Execute("UPDATE C SET SZZDLA = ?", QVariantList{second});

    QLineEdit* name = child<QLineEdit>("Txt_LayName");
    name->selectAll();
    // The other layout's name typed in lower case must still count as taken, so the comparison
    // ignores case.
    QTest::keyClicks(name, first.toLower());
    prompts_.expectMessage("Name already in use, please change so is unique.");
    TriggerCommand(window, Command::RecordSave);
    EXPECT_EQ(stored("SELECT YZZNA FROM B WHERE G_TZZPC = ?", {key}).toString(), second);
    // After the refusal the box returns to the stored name instead of keeping the rejected one.
    EXPECT_EQ(name->text(), second);

    // A pasted apostrophe reaches the database as it stands.
    name->setText("Plant's Own");
    // setText() does not emit textEdited, so the signal is sent by hand to make the window treat
    // the text as the user's edit.
    emit name->textEdited(name->text());
    prompts_.expectMessage("These will be changed to: Plant's Own.").expectMessage("is the Default Layout.");
    TriggerCommand(window, Command::RecordSave);
    EXPECT_EQ(stored("SELECT YZZNA FROM B WHERE G_TZZPC = ?", {key}).toString(), "Plant's Own");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM A WHERE LZZLY = ?", {"Plant's Own"}).toInt(), 1);
    EXPECT_EQ(stored("SELECT SZZDLA FROM C").toString(), "Plant's Own");
    EXPECT_EQ(gDBSlots[0].SZZDLA, "Plant's Own");

    // The key filter keeps the apostrophe out of typed names.
    name->selectAll();
    QTest::keyClicks(name, "It's");
    EXPECT_EQ(name->text(), "Its");
    prompts_.verifyAllShown();
}

// A PNG padded with trailing bytes to exactly `size` bytes.
QByteArray pngOfSize(int size)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // PNG readers stop at the image's end mark, so the zeros change the file's size but not the
    // picture. The size asked for must exceed the encoded length, or nothing is added.
    bytes.append(size - bytes.size(), '\0');
    return bytes;
}

TEST_F(LayoutEditor, LogosUpToTheLimitLoadAndUndecodableStoredLogosAreKept)
{
    const QString fits = path("fits.png");
    const QString tooLarge = path("large.png");
    writeFile(fits, pngOfSize(LayLogoMaxBytes));
    // The limit is inclusive: 256000 bytes load and 256001 are refused.
    writeFile(tooLarge, pngOfSize(LayLogoMaxBytes + 1));

    F_Layout& window = open();
    const qint32 key = addUserLayout();
    prompts_.expectFile(tooLarge).expectMessage("is too large: 256001 Bytes");
    child<QPushButton>("Cmd_Actions(1)")->click();
    EXPECT_EQ(window.graphic().LogoSize, 0);

    prompts_.expectFile(fits);
    child<QPushButton>("Cmd_Actions(1)")->click();
    EXPECT_EQ(window.graphic().LogoSize, LayLogoMaxBytes);
    EXPECT_EQ(window.logo().size(), QSize(40, 20));
    EXPECT_FALSE(child<QPushButton>("Cmd_Actions(2)")->isHidden());
    TriggerCommand(window, Command::RecordSave);
    EXPECT_EQ(stored("SELECT YZZGD FROM B WHERE G_TZZPC = ?", {key}).toByteArray(), pngOfSize(LayLogoMaxBytes));
    prompts_.verifyAllShown();

    // Bytes the program cannot decode show a placeholder and survive a save byte for byte.
    const QByteArray foreign("\x01\x02not a picture\x00\xff", 17);
    // The bytes contain a zero, so they are built with an explicit length of 2 + 13 + 2 = 17 and
    // bound as a value rather than written into the SQL text.
    db_->Execute("UPDATE B SET YZZGD = ?, YZZGDA = True WHERE G_TZZPC = ?", QVariantList{foreign, key});
    // With nothing pending, undo serves to make the window read the changed row again.
    TriggerCommand(window, Command::RecordUndo);
    EXPECT_EQ(window.graphic().LogoSize, foreign.size());
    EXPECT_FALSE(window.logo().isNull());
    // Changing the alignment gives the save something to write, and the logo has to come through
    // it untouched.
    window.optionChosen(RowAlign, 1);
    TriggerCommand(window, Command::RecordSave);
    EXPECT_EQ(stored("SELECT YZZGD FROM B WHERE G_TZZPC = ?", {key}).toByteArray(), foreign);
}

TEST_F(LayoutEditor, AddNewWithoutClassicChangesNoOtherLayout)
{
    F_Layout& window = open();
    const qint32 key = addUserLayout();
    const QString name = window.currentName();
    // With CLASSIC gone there is nothing to copy from. The window is closed and opened again so
    // that it starts from the file in this state.
    db_->Execute("DELETE FROM B WHERE YZZNA = 'CLASSIC'");
    window.close();
    open();
    prompts_.expectMessage("could not be copied");
    TriggerCommand(*window_, Command::RecordAddNew);
    // The count shows that the failed command left no partly made row, and the next check that the
    // remaining layout was not renamed in its place.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM B").toInt(), 1);
    EXPECT_EQ(stored("SELECT YZZNA FROM B WHERE G_TZZPC = ?", {key}).toString(), name);
    prompts_.verifyAllShown();
}

}  // namespace

// Two databases with their layout windows in the main window.
class LayoutEditorBesideAnother : public LayoutEditor {
protected:
    void SetUp() override
    {
        LayoutEditor::SetUp();
        other_ = makeDatabase("other.CLD");
        ASSERT_TRUE(DBUpgrade(other_));
        gDBSlots[1].Path = other_;
        gDBSlots[1].Name = "other.CLD";
        gDBSlots[1].PUZZBA = gDBSlots[1].PUZZBE = gDBSlots[1].PUZZBD = -1;
        SYNC_Reset(1);
        // The main window is made after both slots are described, and DBShowWIn then opens the
        // layout windows inside it.
        main_ = std::make_unique<F_Main>();
    }
    void TearDown() override
    {
        main_->mdiArea()->closeAllSubWindows();
        // No event loop runs during tear-down, so windows waiting for deleteLater() are destroyed
        // here, before the main window and slot 1 they depend on go away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main_.reset();
        gSlots[1].Reset();
        LayoutEditor::TearDown();
    }

    // Gives null for a window that does not sit in an MDI frame; the window passed in must not be
    // null itself.
    static QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }
    // The layout windows of both databases, that of slot 0 active.
    std::pair<F_Layout*, F_Layout*> openBoth()
    {
        DBShowWIn(1, kKindLayouts);
        DBShowWIn(0, kKindLayouts);
        auto* here = qobject_cast<F_Layout*>(gSlotForms[0].Layouts.data());
        if (here)
            main_->mdiArea()->setActiveSubWindow(frameOf(here));
        // Either half is null if its window did not open, so callers assert both before use.
        return {here, qobject_cast<F_Layout*>(gSlotForms[1].Layouts.data())};
    }

    QString other_;
    std::unique_ptr<F_Main> main_;
};

TEST_F(LayoutEditorBesideAnother, ACopyIntoAnotherDatabaseReachesItsLayoutWindowOnItsNextActivation)
{
    auto [here, there] = openBoth();
    ASSERT_TRUE(here && there);
    TriggerCommand(*here, Command::RecordAddNew);
    const QString name = here->currentName();
    ASSERT_TRUE(name.startsWith("CLASSIC :"));

    here->copyLayoutTo(1);
    EXPECT_EQ(gDBSlots[0].CopyTarget, 1);
    dao::DatabasePtr target = DBWorkspace().OpenDatabase(other_);
    dao::RecordsetPtr copied =
        target->OpenRecordset("SELECT YZZMO FROM B WHERE YZZNA = ?", dao::dbOpenSnapshot, 0, {name});
    ASSERT_FALSE(copied->EOF_());

    auto* list = there->findChild<QTableWidget*>("VSFG_Layouts");
    // The copy alone leaves the inactive window's list as it was; the re-read waits for the
    // activation below.
    EXPECT_EQ(list->rowCount(), 1);
    main_->mdiArea()->setActiveSubWindow(frameOf(there));
    // An ASSERT, because row 1, the second row counted from 0, is read next and would have no item
    // if the list had not grown.
    ASSERT_EQ(list->rowCount(), 2) << "the window re-reads its list once its database changed";
    EXPECT_EQ(list->item(1, 2)->text(), name);
}

TEST_F(LayoutEditorBesideAnother, TheWindowKeepsItsSizeWithoutAMaximiseButton)
{
    DBShowWIn(0, kKindLayouts);
    QMdiSubWindow* frame = frameOf(gSlotForms[0].Layouts.data());
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Another program renames one layout and deletes another while the window is behind another
// one: brought forward again, the window lists the layouts as the file holds them.
TEST_F(LayoutEditorBesideAnother, BroughtForwardAgainTheListShowsAnotherProgramsChanges)
{
    auto [here, there] = openBoth();
    ASSERT_TRUE(here && there);
    TriggerCommand(*here, Command::RecordAddNew);
    const qint32 renamed = here->currentKey();
    TriggerCommand(*here, Command::RecordAddNew);
    const qint32 gone = here->currentKey();
    auto* list = here->findChild<QTableWidget*>("VSFG_Layouts");
    ASSERT_EQ(list->rowCount(), 3);
    // The other window must be made active first, or bringing this one forward later would be no
    // change of activation and would trigger no re-read.
    main_->mdiArea()->setActiveSubWindow(frameOf(there));

    // The test's own connection stands for the other program.
    db_->Execute("UPDATE B SET YZZNA = 'Renamed elsewhere' WHERE G_TZZPC = ?", QVariantList{renamed},
                 dao::dbFailOnError);
    db_->Execute("DELETE FROM B WHERE G_TZZPC = ?", QVariantList{gone}, dao::dbFailOnError);
    main_->mdiArea()->setActiveSubWindow(frameOf(here));

    QStringList names;
    for (int row = 0; row < list->rowCount(); ++row)
        names << list->item(row, 2)->text();
    // Comparing the whole list covers both changes at once: the deleted layout is gone, and the
    // renamed one appears once under its new name.
    EXPECT_EQ(names, QStringList({"CLASSIC", "Renamed elsewhere"}));
}
