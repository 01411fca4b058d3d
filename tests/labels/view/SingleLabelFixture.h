#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_CLFields.h"
#include "labels/view/F_CLabel.h"
#include "layouts/M_Layout.h"
#include "platform/ui/DataControl.h"
#include "session/M_Session.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"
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

// A database of three labels in slot 1 beside a main window that is not shown (showing it would
// run the program's start-up), with every right granted.
class SingleLabelTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("plant.CLD", 3, false);
    }

    // Runs a statement on the database before the window reads it.
    void sql(const QString& statement) { db->Execute(statement); }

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
    static void allowEditing(F_CLabel& window) { TriggerCommand(window, Command::AllowEdit); }
};
