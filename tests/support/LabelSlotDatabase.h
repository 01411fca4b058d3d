#pragma once
#include <QString>
#include <vector>

#include "core/data/M_SlotRecord.h"
#include "support/LabelDatabase.h"

// A label database made by the program and opened into database slot 1, without a window, with
// the slot's uniqueness settings set by the test.
class LabelSlotDatabaseTest : public LabelDatabaseTest {
protected:
    static constexpr qint16 kSlot = 1;
    // The flags of the slot's uniqueness settings (UniqueSettings::FieldFlags) by column.
    static constexpr int kCIDFlag = 6;
    static constexpr int kComment1Flag = 7;
    static constexpr int kComment5Flag = 11;
    static constexpr int kTypeFlag = 12;

    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        db = openInSlot(kSlot, "labels.CLD");
    }
    void TearDown() override
    {
        db.reset();
        gSlots[kSlot].Reset();
        LabelDatabaseTest::TearDown();
    }

    // Adds a label with the given columns (SQL literals) and answers its key.
    qint32 addLabel(const QString& columns, const QString& values)
    {
        db->Execute("INSERT INTO A (" + columns + ") VALUES (" + values + ")", dao::dbFailOnError);
        return scalar(*db, "SELECT max(G_TZZPC) FROM A").toInt();
    }
    // The value of `column` of the label `key`, read past the layer.
    QVariant stored(qint32 key, const QString& column)
    {
        return scalar(*db, "SELECT " + column + " FROM A WHERE G_TZZPC = " + QString::number(key));
    }
    // Sets the slot's uniqueness settings: the columns flagged in `on` tested, the others not.
    void flags(const std::vector<int>& on, qint16 cidMode = 1, qint16 spaces = 0, qint16 ignoreCase = 0)
    {
        UniqueSettings& u = gSlotUnique[kSlot];
        u = {};
        for (int i : on)
            u.FieldFlags[i] = -1;
        u.CIDTestMode = cidMode;
        u.SpacesMode = spaces;
        u.IgnoreCase = ignoreCase;
    }

    dao::DatabasePtr db;
};
