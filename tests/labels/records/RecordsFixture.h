#pragma once
#include <QApplication>
#include <QPointer>

#include "core/FM_Cancel.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/M_LabelRecs.h"
#include "platform/dao/Recordset.h"
#include "support/LabelDatabase.h"
#include "support/StatusRecorder.h"

// Keeps the status line's texts and presses the cancel box's Cancel once `cancelAt` labels are
// done.
class CancellingStatus : public StatusRecorder {
public:
    int cancelAt = 0;
    int steps = 0;
    void showPercent(int, quint32) override
    {
        if (++steps != cancelAt)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<FM_Cancel*>(widget))
                box->Tag = QStringLiteral("C");
    }
};

// Label databases in slots 1 and 2 and the Temp Store in slot 4, each with table A as the
// program makes it; slot 1's labels open in a window-less view.
class LabelRecordsTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        for (const qint16 slot : {qint16(1), qint16(2), kTempStoreSlot}) {
            gSlots[slot].Reset();
            DBSlotInfo& info = gDBSlots[slot];
            info.Path = makeDatabase(QStringLiteral("slot%1.CLD").arg(slot));
            info.Name = QStringLiteral("Slot %1").arg(slot);
            info.PUZZAA = -1;
        }
        db = open("slot1.CLD");
        XSetMainServices(&status);
    }
    void TearDown() override
    {
        XSetMainServices(nullptr);
        rs.reset();
        if (db)
            db->Close();
        for (const qint16 slot : {qint16(1), qint16(2), kTempStoreSlot})
            gSlots[slot].Reset();
        LabelDatabaseTest::TearDown();
    }

    // Adds labels numbered `numbers` with their Cable ID parts.
    void addLabels(std::initializer_list<int> numbers)
    {
        for (const int n : numbers)
            db->Execute(QStringLiteral("INSERT INTO A (LZZIC, LZZIM, LZZINZ, LZZIT1, LZZIN, LZZIT2, LZZC1) "
                                       "VALUES ('C-%1', 0, 0, 'C-', %1, '', 'label %1')")
                            .arg(n),
                        dao::dbFailOnError);
    }

    // The window-less view of slot 1 on the label with `number` (or the first).
    LabelCommandView view(int number = -1)
    {
        rs = db->OpenRecordset(QStringLiteral("SELECT * FROM A ORDER BY G_TZZPC"), dao::dbOpenDynaset);
        if (number >= 0)
            rs->FindFirst(QStringLiteral("LZZIN = %1").arg(number));
        LabelCommandView v;
        v.slot = 1;
        v.database = db.get();
        v.recordset = rs.get();
        v.hasCurrent = !rs->EOF_();
        v.sync = &sync;
        v.refresh = [this] {
            rs->Requery();
            return rs.get();
        };
        return v;
    }

    QByteArray bookmarkOf(int number)
    {
        const dao::RecordsetPtr clone = rs->Clone();
        clone->FindFirst(QStringLiteral("LZZIN = %1").arg(number));
        return clone->Bookmark();
    }

    // Column `column` of every label of table A of `database`, in key order.
    static QStringList columnOf(dao::Database& database, const QString& column,
                                const QString& table = QStringLiteral("A"))
    {
        QStringList values;
        for (auto all = database.OpenRecordset("SELECT " + column + " FROM " + table + " ORDER BY G_TZZPC",
                                               dao::dbOpenSnapshot);
             !all->EOF_(); all->MoveNext())
            values << all->Fields(0).Value().toString();
        return values;
    }

    dao::DatabasePtr db;
    dao::RecordsetPtr rs;
    SyncCounters sync;
    CancellingStatus status;
};
