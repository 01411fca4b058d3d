#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "core/M_SlotForms.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"

namespace {

// Another program writes what a column allows: a Null in every column that is neither required
// nor a key, in every table of the label database.
void NullEveryOptionalColumn(dao::Database& db)
{
    dao::TableDefCollection& tables = db.TableDefs();
    for (int t = 0; t < tables.Count(); ++t) {
        const dao::TableDefPtr table = tables(t);
        if (table->isLinked())
            continue;
        QStringList nulls;
        for (int f = 0; f < table->Fields().Count(); ++f) {
            const dao::FieldPtr field = table->Fields(f);
            if (!field->Required && !field->isCounter() && field->Name != "G_TZZPC")
                nulls << "[" + field->Name + "] = Null";
        }
        if (!nulls.isEmpty())
            db.Execute("UPDATE [" + table->Name + "] SET " + nulls.join(", "));
    }
}

struct WindowCase {
    const char* name;
    qint16 kind;
};

const WindowCase kWindows[] = {
    {"LabelGrid", kKindLabelGrid}, {"SingleLabel", kKindSingleLabel}, {"Signals", kKindSignals},
    {"Equipment", kKindEquipment}, {"Schematic", kKindSchematic},     {"Notes", kKindNotes},
    {"Wiring", kKindWiring},       {"Layouts", kKindLayouts},         {"Properties", kKindProperties},
};

void PrintTo(const WindowCase& window, std::ostream* os) { *os << window.name; }

// The database as its own maker left it (equipment without colours), or with every optional
// column Null.
enum class Nulls { AsMade, Everywhere };

class ForeignNulls : public LabelSlotTest, public ::testing::WithParamInterface<std::tuple<WindowCase, Nulls>> {
protected:
    // Gives the keys of the window's records, then closes a dialog the window left up.
    void browse(qint16 kind)
    {
        bool shown = false;
        QTimer::singleShot(500, [&shown] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                shown = true;
                dialog->close();
            }
        });
        DBShowWIn(kSlot, kind);
        QApplication::processEvents();
        if (shown)
            return;
        QMdiSubWindow* frame = main->mdiArea()->activeSubWindow();
        ASSERT_TRUE(frame);
        QWidget* focus = frame->widget()->focusWidget() ? frame->widget()->focusWidget() : frame->widget();
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up})
            QTest::keyClick(focus, key);
        QTest::qWait(200);
    }
};

// A database whose optional columns another program left Null opens in each window, and moves
// through its records, with nothing said as a failure: a Null reads as the column's default.
TEST_P(ForeignNulls, OpenWithoutAFailure)
{
    const auto [window, nulls] = GetParam();
    openLargeSlotDatabase("large.CLD");
    if (nulls == Nulls::Everywhere)
        NullEveryOptionalColumn(*db);
    gErrRec = {};
    grantTableRights();
    browse(window.kind);
    EXPECT_EQ(gErrRec.Number, 0) << gErrRec.Description.toStdString() << " - " << gErrRec.Source.toStdString();
    EXPECT_FALSE(main->promptText().contains("Error")) << main->promptText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, ForeignNulls,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::Values(Nulls::AsMade, Nulls::Everywhere)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == Nulls::AsMade ? "AsMade" : "NullEverywhere");
                         });

}  // namespace
