#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QComboBox>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "conversion/CW1Utils.h"
#include "conversion/W1Tables.h"
#include "core/ChildCommands.h"
#include "core/M_SlotForms.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/data/M_XStrings.h"
#include "equipment/f_Equipment.h"
#include "equipment/window/EquipmentWindowFixture.h"
#include "import/F_ImportDBases.h"
#include "import/ImportSource.h"
#include "import/M_DelimImport.h"
#include "import/fm_DelimImport.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridFloat.h"
#include "library/M_CCDB.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"
#include "support/X11Keys.h"
#include "support/XlsFixture.h"

namespace {

// A name with accents, an apostrophe, characters past U+00FF and 40 characters in all.
const QString kGiven = QString::fromUtf8("Salle \xc3\x89mile O'Brien \xc5\x81\xc3\xb3\x64\xc5\xba Rack 1234567890");
// What a name box of 30 characters takes of it, typed or pasted.
const QString kTaken = QStringLiteral("Salle mile OBrien d Rack 12345");

// What one way of entering a name led to: the name the screen showed or the summary said, the
// name stored, and how many items of its kind now carry that name.
struct Reached {
    QString said;
    QString stored;
    int sameNamed = 0;
};

struct NameWay {
    const char* way;
    std::function<Reached()> enter;
    // The item is equipment, which the label grid's type-ahead must find by its stored name.
    bool equipment;
};

// Every way a name enters the program, through the window that takes it where there is one: the
// name stored is the one the screen showed or the summary said, a name box would have taken it,
// an item already holding that name is found rather than a second one made, and the type-ahead
// finds equipment by typing its stored name.
class NameEntryTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("names.CLD", 1, true);
        grantTableRights();
        grid_ = openGrid();
        TriggerCommand(*grid_, Command::AllowEdit);
    }
    void TearDown() override
    {
        importWindow_.reset();
        LabelSlotTest::TearDown();
    }

    // Types `text` key by key into `target`, each character with the key event it comes with.
    static void typeKeys(const std::function<QWidget*()>& target, const QString& text)
    {
        for (const QChar character : text)
            TypeKeys(target(), QString(character));
    }
    static void paste(QWidget* target, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }

    CLFloatEditors* floatEditors() { return grid_->findChild<CLFloatEditors*>(); }
    QWidget* gridKeys() { return gridKeyTarget(*grid_); }
    // Where keys typed at end A of the label grid go: its type-ahead editor once a key opened it.
    QWidget* endKeys()
    {
        CLFloatEditors* editors = floatEditors();
        return editors && editors->isOpen() ? editors->txt_float : gridKeys();
    }
    void startAtEndA()
    {
        QApplication::setActiveWindow(main.get());
        grid_->activateWindow();
        grid_->TDbG_MLabs->setCol(0);
        grid_->TDbG_MLabs->setFocus();
    }

    static int countNamed(dao::Database& file, const QString& table, const QString& field, const QString& name)
    {
        return scalar(file, "SELECT count(*) FROM " + table + " WHERE " + field + " = '" + XStrSQLQuote(name) + "'")
            .toInt();
    }
    qint32 endAKey() { return scalar(*db, "SELECT LZZAPPI FROM A ORDER BY G_TZZPC DESC LIMIT 1").toInt(); }
    Reached equipmentReached(const QString& said, qint32 key)
    {
        const QString stored = scalar(*db, "SELECT TEQNA FROM TEQ WHERE G_TZZPC = " + QString::number(key)).toString();
        return {said, stored, countNamed(*db, "TEQ", "TEQNA", stored)};
    }
    // Gives the items named `name` other names, so that the next way of entering it makes an item.
    void renameEquipmentNamed(const QString& name)
    {
        db->Execute("UPDATE TEQ SET TEQNA = 'Earlier ' & G_TZZPC WHERE TEQNA = ?", {name}, dao::dbFailOnError);
    }

    // The name box of the label grid's end A: the name typed or pasted, then Enter adds it.
    Reached throughEndBox(const std::function<void()> fill)
    {
        renameEquipmentNamed(kTaken);
        startAtEndA();
        fill();
        const QString shown = floatEditors()->txt_float->text();
        ScriptedResponder prompts;
        prompts.expectMessage("Add : " + shown + "\r\n to Equipment Database", vb::vbOK);
        QTest::keyClick(endKeys(), Qt::Key_Return);
        QApplication::processEvents();
        prompts.verifyAllShown();
        return equipmentReached(shown, endAKey());
    }

    // The name cell of the equipment window's grid over an item, the name typed or pasted, then
    // Enter and Save (Ctrl+S).
    Reached throughEquipmentGrid(const std::function<void()> fill)
    {
        renameEquipmentNamed(kTaken);
        db->Execute("INSERT INTO TEQ (TEQNA, TEQEQBC, TEQEQFC) VALUES ('Old Rack', 0, 0)", dao::dbFailOnError);
        const qint32 key = scalar(*db, "SELECT max(G_TZZPC) FROM TEQ").toInt();
        DBShowWIn(kSlot, kKindEquipment);
        QApplication::processEvents();
        auto* window = qobject_cast<f_Equipment*>(gSlotForms[kSlot].Equipment.data());
        if (!window)
            return {};
        window->dat_equip->Refresh();
        window->model().setEditing(true);
        window->EQGridEditColours();
        DBGrid& grid = *window->tdbg_Equip;
        clickRowOf(grid, key);
        QApplication::setActiveWindow(window->window());
        grid.setCol(0);
        grid.setFocus();
        fill();
        auto* editor = qobject_cast<QLineEdit*>(grid.editorWidget());
        const QString shown = editor ? editor->text() : QString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        window->close();
        QApplication::processEvents();
        return equipmentReached(shown, key);
    }

    // A file of one record, the name in its first field, through the import window: the name goes
    // to end A; the summary in the status line says what it was stored as.
    Reached throughImport(const QString& file, int kind, int fixedWidth)
    {
        importWindow_ = std::make_unique<F_ImportDBases>();
        importWindow_->show();
        if (kind == kImportDelimited) {
            QTimer::singleShot(0, [fixedWidth] {
                auto* dialog = qobject_cast<fm_DelimImport*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                dialog->opt_delim1->click();
                dialog->cmb_delim1->setCurrentIndex(fixedWidth - 1);
                dialog->C1Tab_Main->setCurrentIndex(1);
                QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
            });
        }
        ScriptedResponder prompts;
        prompts.expectFile(file, kind + 1);
        QTest::mouseClick(importWindow_->Cmd_DBOpen, Qt::LeftButton);
        F_ImportDBases& window = *importWindow_;
        window.TDBG_ExtDBase->setCol(0);
        QApplication::processEvents();
        QTest::mouseClick(window.cmd_Option, Qt::LeftButton);
        const QList<QListWidgetItem*> equipment = window.Lst_CLFields->findItems("A - Equipment", Qt::MatchExactly);
        if (equipment.size() != 1)
            return {};
        window.Lst_CLFields->setCurrentItem(equipment.first());
        QTest::mouseClick(window.Cmd_TDBGScroll[2], Qt::LeftButton);
        QTest::mouseClick(window.cmd_action2, Qt::LeftButton);
        const QList<QListWidgetItem*> destination = window.Lst_ImpDest->findItems("names.CLD", Qt::MatchExactly);
        if (destination.size() != 1)
            return {};
        window.Lst_ImpDest->setCurrentItem(destination.first());
        prompts.expectMessage("Import Vosta Labels from: ", vb::vbOK);
        QTest::mouseClick(window.cmd_action0, Qt::LeftButton);
        prompts.verifyAllShown();
        gDelimImport = DelimImportProps{};
        const QRegularExpressionMatch said =
            QRegularExpression("equipment name had characters a name cannot hold: stored as \"([^\"]*)\" for \"")
                .match(main->promptText());
        EXPECT_TRUE(said.hasMatch()) << main->promptText().toStdString();
        return equipmentReached(said.captured(1), endAKey());
    }

    // A version-1 database of one label on a layout of that name, converted: the summary in the
    // status line says what the layout name was stored as, and the label names it so.
    Reached throughVersion1Conversion()
    {
        W1Tables old;
        old.tables["B"] = {{"A", "B"}, {{1, 0}}};
        old.tables["C"] = {{"A"}, {}};
        old.tables["E"] = {{"A", "B", "C", "D", "E", "F", "K", "AA", "AB", "AC"},
                           {{-1, 0, -1, 0, -1, 0, "", "CBL", 40, W1Flags(0, true, 3, 3, 0)}}};
        old.tables["A"] = {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
                            "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W"},
                           {{0,
                             "Rack",
                             "Patch",
                             0,
                             "",
                             "",
                             "",
                             "",
                             "",
                             0,
                             "",
                             "",
                             "",
                             "",
                             "",
                             0,
                             0,
                             0,
                             "Std",
                             kGiven,
                             "ABX",
                             7,
                             W1Flags(1, true, 4, 2, 1)}}};
        mdb::JetTable& layouts = old.tables["D"];
        layouts.Rows << LayoutRow(layouts, "CLASSIC", {});
        layouts.Rows << LayoutRow(layouts, kGiven, {});
        const QString converted = path("converted.CLD");
        if (!CW1Utils().W1ConvertInto(old, converted))
            return {};
        const QRegularExpressionMatch said =
            QRegularExpression("1 layout name had characters a name cannot hold: stored as \"([^\"]*)\" for \"")
                .match(main->promptText());
        EXPECT_TRUE(said.hasMatch()) << main->promptText().toStdString();
        dao::DatabasePtr made = DBWorkspace().OpenDatabase(converted, false);
        const QString stored = scalar(*made, "SELECT YZZNA FROM B ORDER BY G_TZZPC DESC LIMIT 1").toString();
        EXPECT_EQ(scalar(*made, "SELECT LZZLY FROM A").toString().toStdString(), stored.toStdString())
            << "the label names its layout";
        return {said.captured(1), stored, countNamed(*made, "B", "YZZNA", stored)};
    }

    // The maker's update file of the cable/connector library, whose names may be longer than the
    // library's, merged at the library's start.  The merge says nothing; what it stores is said as
    // what a name box would have taken.
    Reached throughLibraryMerge()
    {
        CCDB_InitDe();
        const QString update = SysDataFile("_WCLDBLU._LU");
        {
            dao::DatabasePtr maker = DBWorkspace().CreateDatabase(update, dao::dbLangGeneral, dao::dbVersion20);
            EXPECT_TRUE(DBPropertyCreateSys(*maker, 1, 0));
            for (const char* name : {"TCCDAB", "TCCDON"}) {
                auto table = maker->CreateTableDef(name);
                EXPECT_TRUE(CabConMakeTab_(*table));
                table->Fields("CCDD")->Size = 60;
                maker->TableDefs().Append(table);
            }
            auto presets = maker->CreateTableDef("TCCDPST");
            EXPECT_TRUE(PresetMakeTab_(*presets));
            maker->TableDefs().Append(presets);
            maker->Execute("INSERT INTO TCCDAB (CCDDT, CCDUD, CCDD) VALUES (#2019-03-04 05:06:07#, 0, ?)", {kGiven},
                           dao::dbFailOnError);
        }
        if (!CCDB_Init(SysDataFile("SORVATLI.CCL"), update, SysDataFile("SORVATLI.BLI")))
            return {};
        const QString stored = scalar(*gLibDB, "SELECT CCDD FROM TCCDAB ORDER BY CCDPC DESC").toString();
        const Reached reached{kTaken, stored, countNamed(*gLibDB, "TCCDAB", "CCDD", stored)};
        CCDB_InitDe();
        return reached;
    }

    // Typing the stored name at end A of the label grid finds the item: the box takes it whole and
    // the list stands on it as an existing entry.
    void expectTypeAheadFinds(const QString& stored)
    {
        startAtEndA();
        typeKeys([this] { return endKeys(); }, stored);
        CLFloatEditors* editors = floatEditors();
        ASSERT_TRUE(editors && editors->isOpen());
        EXPECT_EQ(editors->txt_float->text().toStdString(), stored.toStdString());
        ASSERT_NE(editors->lst_float->currentItem(), nullptr);
        EXPECT_EQ(editors->lst_float->currentItem()->text().toStdString(), stored.toStdString());
        EXPECT_EQ(editors->txt_float->property("Tag").toString(), "EXIST");
        QTest::keyClick(editors->txt_float, Qt::Key_Escape);
        QApplication::processEvents();
    }

    F_CLGrid* grid_ = nullptr;
    std::unique_ptr<F_ImportDBases> importWindow_;
};

TEST_F(NameEntryTest, EveryWayANameEntersStoresWhatANameBoxTakesAndSaysIt)
{
    const QString csv = path("racks.csv");
    writeFile(csv, "\xef\xbb\xbf" + (kGiven + ",first\r\n").toUtf8());
    const QString fixed = path("racks.txt");
    writeFile(fixed, "\xef\xbb\xbf" + (kGiven + "first\r\n").toUtf8());
    const QString book = path("racks.xls");
    ASSERT_TRUE(XlsFixture::write(book, {{"Sheet1", {{kGiven, "first"}}}}));

    const NameWay ways[] = {
        {"typed into a name box",
         [&] { return throughEndBox([&] { typeKeys([this] { return endKeys(); }, kGiven); }); }, true},
        {"pasted into a name box",
         [&] {
             return throughEndBox([&] {
                 typeKeys([this] { return endKeys(); }, "x");
                 QTest::keyClick(endKeys(), Qt::Key_Backspace);
                 paste(endKeys(), kGiven);
             });
         },
         true},
        {"typed into a grid editor",
         [&] { return throughEquipmentGrid([&] { typeKeys([] { return QApplication::focusWidget(); }, kGiven); }); },
         true},
        {"pasted into a grid editor",
         [&] {
             return throughEquipmentGrid([&] {
                 typeKeys([] { return QApplication::focusWidget(); }, "x");
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
                 paste(QApplication::focusWidget(), kGiven);
             });
         },
         true},
        // The imports find the item the grid editor stored rather than make a second one.
        {"imported from delimited text", [&] { return throughImport(csv, kImportCommaSeparated, 0); }, true},
        {"imported from fixed-width text", [&] { return throughImport(fixed, kImportDelimited, 40); }, true},
        {"imported from a workbook", [&] { return throughImport(book, kImportExcel, 0); }, true},
        {"converted from a version-1 database", [&] { return throughVersion1Conversion(); }, false},
        {"merged from the library's update", [&] { return throughLibraryMerge(); }, false},
    };
    for (const NameWay& way : ways) {
        SCOPED_TRACE(way.way);
        const Reached reached = way.enter();
        EXPECT_EQ(reached.said.toStdString(), kTaken.toStdString());
        EXPECT_EQ(reached.stored.toStdString(), reached.said.toStdString());
        EXPECT_EQ(reached.sameNamed, 1);
        if (way.equipment && !reached.stored.isEmpty())
            expectTypeAheadFinds(reached.stored);
    }
}

}  // namespace
