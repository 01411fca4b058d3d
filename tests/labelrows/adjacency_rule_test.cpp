#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <random>

#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "equipment/EquipmentCommands.h"
#include "import/ImportMapping.h"
#include "import/ImportRun.h"
#include "labelrows/M_LabelWrite.h"
#include "labelrows/m_AdjList.h"
#include "labels/base/M_LabelRecs.h"
#include "platform/dao/Recordset.h"
#include "schematic/window/SchemCableEdits.h"
#include "signals/window/SignalRecords.h"
#include "support/FailingWrites.h"
#include "support/LabelSlotTest.h"

namespace {

// Named steps that write labels, for a random run of them.
using Steps = std::vector<std::pair<QString, std::function<void()>>>;

// A small installation (equipment, signals and cables from an import) changed by a random run of
// everything that writes labels; after every step the adjacency table holds what a full rebuild
// makes of table A.
class AdjacencyRuleTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("adjacency.CLD", 0, false);
        SYNC_Reset(kSlot);
        mapping = MappingDefaults();
        feed(kRowAEquipment, 0);
        feed(kRowBEquipment, 1);
        feed(kRowSignal, 2);
        importLabels(6);
    }
    void feed(int row, int column)
    {
        mapping[row].SourceCode = kSourceImported;
        mapping[row].UserValue.clear();
        mapping[row].SourceColumn = qint16(column);
    }

    // Any of a few equipment names, or none.
    QString someName() { return pick({"", "EQ1", "EQ2", "EQ3", "EQ4", "EQ5"}); }
    QString pick(const QStringList& names) { return names[int(random() % names.size())]; }

    void importLabels(int count)
    {
        ImportRecords records;
        for (int n = 0; n < count; ++n)
            records.push_back({someName(), someName(), pick({"", "SIG1", "SIG2"})});
        ImportRun(mapping, records, kSlot, false, [](qint32, qint32) { return false; });
    }

    std::vector<qint32> keys(const QString& sql)
    {
        std::vector<qint32> found;
        for (auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot); !rs->EOF_(); rs->MoveNext())
            found.push_back(rs->Fields(0).Value().toInt());
        return found;
    }
    qint32 anyOf(const std::vector<qint32>& among) { return among.empty() ? 0 : among[random() % among.size()]; }
    qint32 someLabel() { return anyOf(keys("SELECT G_TZZPC FROM A")); }
    // An existing equipment, none, or one that is gone or never was.
    qint32 someEnd()
    {
        std::vector<qint32> ends = keys("SELECT G_TZZPC FROM TEQ");
        ends.push_back(0);
        ends.push_back(gone);
        return anyOf(ends);
    }

    // Slot 1's labels as a label window holds them, on `current`.
    LabelCommandView view(qint32 current)
    {
        labels = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dao::dbOpenDynaset);
        labels->FindFirst("G_TZZPC = " + QString::number(current));
        LabelCommandView v;
        v.slot = kSlot;
        v.database = db.get();
        v.recordset = labels.get();
        v.hasCurrent = !labels->NoMatch();
        v.sync = &sync;
        v.refresh = [this] {
            labels->Requery();
            return labels.get();
        };
        return v;
    }
    SchemEditTarget schematic()
    {
        labels = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dao::dbOpenDynaset);
        return {*db, *labels, kSlot, sync};
    }

    // The label windows' way: the row edited through their recordset and written by the layer.
    void windowEdit(qint32 label)
    {
        auto row = db->OpenRecordset("SELECT * FROM A WHERE G_TZZPC = " + QString::number(label), dao::dbOpenDynaset);
        const bool marks = random() % 4 == 0;
        // A window edits a label marked deleted only by its mark (UnDelete).
        if (row->EOF_() || (!marks && row->Fields("LZZDE").Value().toInt() != 0))
            return;
        row->Edit();
        row->Fields("LZZAPPI").setValue(someEnd());
        row->Fields("LZZBPPI").setValue(someEnd());
        if (marks)
            row->Fields("LZZDE").setValue(random() % 2 ? -1 : 0);
        LabelRecordUpdate(*db, *row, marks ? LabelMarkEdit::Writes : LabelMarkEdit::Keeps);
    }
    void writerEdit(qint32 label)
    {
        LabelWriter writer(*db, kSlot, LabelUniqueRule::Keep);
        db->atomically([&](dao::Connection&) {
            writer.write({"LZZAPPI = ?, LZZBPPI = ?", {someEnd(), someEnd()}}, {label});
        });
    }
    void add(qint16 kind)
    {
        DBSlotInfo& settings = gDBSlots[kSlot];
        settings.AddKind = kind;
        settings.AddCount = qint16(1 + random() % 2);
        settings.AddApplyIncDec = false;
        LabelCommandView v = view(someLabel());
        if (kind == 0 || v.hasCurrent)
            LabelAddRun(v, false);
    }
    void remove(qint32 label)
    {
        DBSlotInfo& settings = gDBSlots[kSlot];
        settings.DeleteWhich = 0;
        settings.DeleteMode = qint16(random() % 2);
        settings.SZZDS = 0;
        LabelCommandView v = view(label);
        if (v.hasCurrent)
            LabelDeleteRun(v);
    }
    void deleteEquipment()
    {
        if (const qint32 item = anyOf(keys("SELECT G_TZZPC FROM TEQ")))
            EQ_DeleteEquipment(*db, kSlot, {{item, QString(), 1}}, sync);
    }
    // An edit that would tie an end to an equipment that is gone is refused and writes nothing.
    void schematicEdit(qint32 label)
    {
        try {
            schematicEditRun(label);
        } catch (const SchemEquipmentGone&) {
        }
    }
    void schematicEditRun(qint32 label)
    {
        const SchemEditTarget target = schematic();
        switch (random() % 4) {
        case 0:
            SchemConnectBetween(target, label, someEnd(), someEnd(), SchemConnectChoice::AsShown);
            break;
        case 1:
            SchemConnectToEquip(target, label, someEnd(), true, SchemConnectChoice::Swapped);
            break;
        case 2:
            SchemDisconnectEnd(target, label, someEnd());
            break;
        default:
            SchemRemoveCable(target, label);
        }
    }
    void deleteSignal()
    {
        if (const qint32 signal = anyOf(keys("SELECT DISTINCT LZZST FROM A WHERE LZZST <> 0")))
            SignalDeleteRows(*db, kSlot, sync, signal);
    }

    Steps writers()
    {
        return {
            {"window edit", [this] { windowEdit(someLabel()); }},
            {"writer edit", [this] { writerEdit(someLabel()); }},
            {"add blanks", [this] { add(0); }},
            {"add copies", [this] { add(1); }},
            {"delete", [this] { remove(someLabel()); }},
            {"import", [this] { importLabels(2); }},
            {"equipment delete", [this] { deleteEquipment(); }},
            {"schematic edit", [this] { schematicEdit(someLabel()); }},
            {"signal delete", [this] { deleteSignal(); }},
        };
    }
    // Runs 40 random steps for each seed, checking after each that the rows are the rebuild's.
    void checkRun(const Steps& steps, std::initializer_list<unsigned> seeds);

    // The rows of TEAL_ as (this end, other end, cable), sorted.
    QStringList adjacency()
    {
        QStringList rows;
        for (auto rs = db->OpenRecordset("SELECT REPC, OEPC, CPC, LFLG FROM TEAL_", dao::dbOpenSnapshot); !rs->EOF_();
             rs->MoveNext())
            rows << QString("%1,%2,%3,%4")
                        .arg(rs->Fields(0).Value().toInt())
                        .arg(rs->Fields(1).Value().toInt())
                        .arg(rs->Fields(2).Value().toInt())
                        .arg(rs->Fields(3).Value().toString());
        rows.sort();
        return rows;
    }

    MappingTable mapping;
    std::mt19937 random{1};
    dao::RecordsetPtr labels;
    SyncCounters sync;
    const qint32 gone = 9999;
};

TEST_F(AdjacencyRuleTest, EveryWriterLeavesTheRowsTheRebuildMakes) { checkRun(writers(), {1u, 2u, 3u, 4u}); }

// The same run on a disk that fails at some write of each step, once or from then on: whatever a
// failed step left, the rows are those the rebuild makes of the labels.
TEST_F(AdjacencyRuleTest, EveryWriterOnAFailingDiskLeavesTheRowsTheRebuildMakes)
{
    FailingWrites writes;
    Steps failing;
    // The writers a label window and the add of copies use.
    const QStringList covered = {"window edit", "writer edit", "add copies"};
    for (const auto& [name, step] : writers())
        if (covered.contains(name))
            failing.emplace_back(name, [this, &writes, step] {
                const bool onward = random() % 3 == 0;
                writes.arm(1 + qint64(random() % 12), onward ? ENOSPC : EIO, onward);
                try {
                    step();
                } catch (const std::exception&) {
                }
                writes.arm(0, 0);
                labels.reset();
                if (!db->isOpen())
                    db = open("adjacency.CLD");  // closed as broken: the journal takes the step back
            });
    checkRun(failing, {5u, 6u, 7u});
}

void AdjacencyRuleTest::checkRun(const Steps& steps, std::initializer_list<unsigned> seeds)
{
    ASSERT_TRUE(EAL_ReBuildAdjList(db.get()));
    for (const unsigned seed : seeds) {
        random.seed(seed);
        QStringList done;
        for (int n = 0; n < 40; ++n) {
            const auto& [name, step] = steps[random() % steps.size()];
            done << name;
            step();
            const QStringList written = adjacency();
            ASSERT_TRUE(EAL_ReBuildAdjList(db.get()));
            ASSERT_EQ(written, adjacency()) << "seed " << seed << " after: " << done.join(", ").toStdString();
        }
        if (keys("SELECT G_TZZPC FROM TEQ").size() < 3)
            importLabels(4);
    }
}

}  // namespace
