#pragma once
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/ChildCommands.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "platform/ui/DBGrid.h"
#include "session/M_SlotWindows.h"
#include "signals/window/f_signals.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"

// A label database in slot 1 with a small signal register, beside a main window, and the
// Signals window of the slot once a test opens it.
//   signals  "Video" (key video) with members [Y] and [C] (key luma, chroma; the [C] member with
//            attributes), "Audio" (key audio) without members;
//   virtual  [Y], [C], [SPARE];
//   presets  "Analog" (Type and System), "PAL" (Format/Coding);
//   labels   the first two carry Video.
class SignalsWindowTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("signals.CLD", 3, true);
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = -1;
        for (const char* table : {"SD_", "SDB_", "SDP_"})
            db->Execute(QString("DELETE FROM ") + table);
        luma = addVirtual("[Y]");
        chroma = addVirtual("[C]");
        spare = addVirtual("[SPARE]");
        video = addSignal("Video", "Studio feed", 0x0000FF, 0x00FF00);
        audio = addSignal("Audio", "", 0, 0xF0F0F0);
        addMember(video, luma, {});
        addMember(video, chroma, {"Analog", "Analog", "PAL", "", ""});
        db->Execute("INSERT INTO SDP_ (NA, NO, SY, FM, EN, MO, TR, LO) VALUES ('Analog', '', -1, -1, 0, 0, 0, 0)");
        db->Execute("INSERT INTO SDP_ (NA, NO, SY, FM, EN, MO, TR, LO) VALUES ('PAL', '', 0, 0, -1, 0, 0, 0)");
        db->Execute("UPDATE A SET LZZST = " + QString::number(video) + " WHERE G_TZZPC IN (SELECT G_TZZPC FROM A "
                    "ORDER BY G_TZZPC LIMIT 2)");
        SYNC_Reset(kSlot);
    }

    qint32 addVirtual(const QString& name)
    {
        db->Execute(
            "INSERT INTO SDB_ (NA, NO, L1, SFI, SFI_T, SFV, SIGS_, SIGS_T, AC, BC) VALUES (?, '', 0, 0, 0, 0, "
            "0, 0, 0, 15790320)",
            {name});
        return int(db->LastInsertedKey());
    }

    qint32 addSignal(const QString& name, const QString& notes, qint32 fore, qint32 back)
    {
        db->Execute("INSERT INTO SD_ (CA, NA, NO, AC, BC, CPC, BPC, L1, SFI) VALUES (0, ?, ?, ?, ?, 0, 0, 0, 0)",
                    {name, notes, fore, back});
        return int(db->LastInsertedKey());
    }

    qint32 addMember(qint32 signal, qint32 virtualKey, const QStringList& attributes)
    {
        QVariantList values{signal, virtualKey};
        for (int i = 0; i < 5; ++i)
            values << attributes.value(i);
        db->Execute(
            "INSERT INTO SD_ (CA, NA, NO, AC, BC, CPC, BPC, SY, FM, EN, MO, TR) VALUES (1, '', 'member', 0, "
            "15790320, ?, ?, ?, ?, ?, ?, ?)",
            values);
        return int(db->LastInsertedKey());
    }

    // Opens the slot's Signals window as the view menu does, and lets it set itself up.
    f_signals* openWindow()
    {
        DBShowWIn(kSlot, kKindSignals);
        QApplication::processEvents();
        window = qobject_cast<f_signals*>(gSlotForms[kSlot].Signals.data());
        return window;
    }

    void command(Command given)
    {
        TriggerCommand(*window, given);
        QApplication::processEvents();
    }

    qint32 counter(int n) const
    {
        SyncCounters now;
        SYNC_GetAll(kSlot, now);
        return now.C[size_t(n)];
    }

    qint32 count(const QString& sqliteSql) { return scalar(*db, sqliteSql).toInt(); }

    // Chooses the item of the next popup menu whose caption is `caption`, or dismisses the menu
    // (empty caption), once it shows.
    static void answerPopup(const QString& caption)
    {
        auto* poll = new QTimer;
        auto* tries = new int(0);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, tries, caption] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu && ++*tries < 200)
                return;
            poll->stop();
            poll->deleteLater();
            delete tries;
            if (!menu) {
                ADD_FAILURE() << "no popup menu showed";
                return;
            }
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
                if (action->isVisible() && action->text() == caption)
                    chosen = action;
            if (chosen)
                chosen->trigger();
            else
                EXPECT_TRUE(caption.isEmpty()) << "no item " << caption.toStdString();
            menu->close();
        });
        poll->start();
    }

    qint32 video = 0;
    qint32 audio = 0;
    qint32 luma = 0;
    qint32 chroma = 0;
    qint32 spare = 0;
    f_signals* window = nullptr;
};
