#pragma once
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

#include "core/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/M_SQL.h"
#include "core/M_SlotRecord.h"
#include "labels/cid/M_SortFind.h"
#include "labels/grid/M_CLFields.h"
#include "labels/view/F_CLabel.h"
#include "layouts/M_Layout.h"
#include "platform/ui/DataControl.h"
#include "stock/M_CLTypes.h"
#include "session/M_DBUpgrade.h"
#include "session/M_Session.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

// Stands in for the slot's label grid: a slot window whose data control sits on one label.
class GridStandIn : public SlotWindow {
public:
    GridStandIn(const QString& path, qint32 key)
    {
        MyFType = kKindLabelGrid;
        data = new DataControl(this);
        data->setObjectName("Dat_Labs");
        data->DatabaseName = path;
        data->RecordSource = "A";
        data->Refresh();
        data->Recordset()->FindFirst("G_TZZPC = " + QString::number(key));
    }
    DataControl* data;
};

// A database of three labels in slot 1, inside a shown main window, with every right granted.
class SingleLabelTest : public LabelDatabaseTest {
protected:
    static constexpr qint16 kSlot = 1;

    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        BitTableInit();
        CLTypesInit();
        LayoutInit();
        CLFieldTabInit();
        SortFind_Init();
        file = path("plant.CLD");
        ASSERT_TRUE(QFile::copy(templateDatabase(), file));
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        db = open("plant.CLD");
        for (int label = 0; label < 3; ++label)
            db->Execute(gSQL_InsDefaultLabel());
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.Path = file;
        slot.Name = "plant.CLD";
        slot.PUZZAA = slot.PUZZAE = slot.PUZZAD = slot.PUZZSE = -1;
        slot.LLABPC = -1;
        slot.LabelLocatePending = -1;
        // The main window is not shown: showing it would run the program's start-up.
        main = std::make_unique<F_Main>();
    }

    // A new, upgraded database, made once for all the tests and copied for each.
    QString templateDatabase()
    {
        static QTemporaryDir folder;
        const QString made = folder.path() + "/template.CLD";
        if (!QFile::exists(made)) {
            const QString first = makeDatabase("template.CLD");
            EXPECT_TRUE(DBUpgrade(first));
            EXPECT_TRUE(QFile::copy(first, made));
        }
        return made;
    }

    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gSlots[kSlot].Reset();
        db.reset();
        LabelDatabaseTest::TearDown();
    }

    // Runs a statement on the database before the window reads it.
    void sql(const QString& statement) { db->Execute(statement); }
    QVariant value(const QString& field, qint32 key)
    {
        return scalar(*db, "SELECT " + field + " FROM A WHERE G_TZZPC = " + QString::number(key));
    }

    F_CLabel* openWindow()
    {
        DBShowWIn(kSlot, kKindSingleLabel);
        QApplication::processEvents();
        auto* window = qobject_cast<F_CLabel*>(gSlotForms[kSlot].SingleLabel.data());
        if (window && !window->Initialised())
            window->Form_Activate();
        return window;
    }

    // Types `text` into a widget key by key, letters beyond ASCII included.
    static void typeText(QWidget* widget, const QString& text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }
    static QLineEdit* box(F_CLabel& window, int index) { return qobject_cast<QLineEdit*>(window.Txt_Field[index]); }
    static void moveNext(F_CLabel& window) { window.Dat_Labs->Recordset()->MoveNext(); }
    QString prompt() const { return main->findChild<QLabel*>("Lbl_Prompt")->text(); }
    static void allowEditing(F_CLabel& window)
    {
        qint16 allow = 3;
        window.FMR_Cmds(allow);
    }

    QString file;
    dao::DatabasePtr db;
    std::unique_ptr<F_Main> main;
};
