#include <QStringList>

#include "SchematicFixture.h"
#include "core/data/M_SlotRecord.h"
#include "schematic/model/M_SchemQueries.h"
#include "schematic/model/M_SchemRows.h"
#include "schematic/window/SchemDrawingQueries.h"

namespace {

class SchemQueries : public SchematicTest {
protected:
    // Stores drawing rows: each row names the equipment of its slots as "slot=key" (E2 ... E6).
    void storeRows(const QStringList& rows)
    {
        int number = 0;
        for (const QString& row : rows) {
            QStringList fields{"DCI_RI_"};
            QVariantList values{++number};
            for (const QString& entry : row.split(' ', Qt::SkipEmptyParts)) {
                fields << "DCI_" + entry.section('=', 0, 0) + "_EQU_";
                values << entry.section('=', 1).toInt();
            }
            db_->Execute("INSERT INTO S_C_H_ (" + fields.join(", ") + ") VALUES ("
                             + QStringList(fields.size(), "?").join(", ") + ")",
                         values, dao::dbFailOnError);
        }
    }
    QString refs(qint32 equipment, qint32* count = nullptr)
    {
        dao::RecordsetPtr rows = db_->OpenRecordset("S_C_H_", dao::dbOpenDynaset);
        QString references = "unset";
        qint32 found = -1;
        EXPECT_TRUE(SchemGetEquipGridRefs(rows.get(), equipment, references, found));
        if (count)
            *count = found;
        return references;
    }
};

TEST_F(SchemQueries, GridReferencesRunSlotBySlotOnePerBox)
{
    // Equipment 7 is the centre on rows 1 to 5 and E1 on row 4; E2 of one block and E1 of another.
    storeRows({"E0=7", "E0=7 E2=9", "E0=7 E1=9", "E0=7 E1=7", "E0=7"});
    EXPECT_EQ(refs(7), "G:4,  O:1");
    EXPECT_EQ(refs(9), "A:2,  G:3");
    // A box over rows 1 to 2 gives one reference; the same equipment again after an empty row
    // another; another equipment between leaves the run as it was.
    db_->Execute("DELETE FROM S_C_H_");
    storeRows({"E4=5", "E4=5", "", "E4=5", "E4=6", "E4=5"});
    qint32 count = 0;
    EXPECT_EQ(refs(5, &count), "W:1,  W:4");
    EXPECT_EQ(count, 2);
    db_->Execute("DELETE FROM S_C_H_");
    EXPECT_EQ(refs(5, &count), "");
    EXPECT_EQ(count, 0);
}

TEST_F(SchemQueries, LookupsWithoutASchematicWindowFindNothingAndSucceed)
{
    gDBSlots[2].Path.clear();
    qint16 found = -1;
    EXPECT_TRUE(IsEquipInSchem(2, 5, found));
    EXPECT_EQ(found, 0);
    found = -1;
    EXPECT_TRUE(IsCableInSchem(2, 5, found));
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(IsCableInSchem(2, 0, found));
    dao::RecordsetPtr rows;
    EXPECT_FALSE(IsSchemLoaded(5, rows));
}

}  // namespace
