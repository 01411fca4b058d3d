/*
 * Runs random writing commands against two label databases and, after each one, compares the
 * stored failure masks with masks worked out here by a plain pairwise comparison. Each helper
 * follows the same path: read the table, run one command, read the table again, then rewrite the
 * changed labels one at a time in memory and test each as it goes in. The databases and the slot
 * settings are shared between steps, so every command starts from what the earlier ones left. The
 * before table must therefore be read ahead of the command it belongs to.
 */
#include <QHash>
#include <gtest/gtest.h>
#include <random>

#include "RecordsFixture.h"
#include "labelrows/M_CID.h"
#include "labels/grid/M_ColEdit.h"

// Labels written by any command end with the failure masks they would have had if each had been
// written and tested by itself, one after the other: random adds, copies, copies into another
// database and find-and-replace runs over texts whose letters change length or meet other letters
// in upper case, checked against a replay of the same writes made here.

namespace {

// Takes 0 for spaces kept, 1 for ends trimmed and 2 for all spaces dropped; ignoreCase is a flag
// with -1 as on and 0 as off.
struct Mode {
    qint16 spaces, ignoreCase;
};

constexpr qint32 kCableIdBit = 64;
constexpr qint32 kComment1Bit = 128;
constexpr int kComment1Column = 18;

// In upper case "Straße-1" grows by a letter to "STRASSE-1", "ﬁle" becomes "FILE", and "ıd" and
// "id" both become "ID". "Émile" meets "émile" but not "EMILE", because the accent stays.
const QStringList kTexts{"Straße-1", "STRASSE-1", "strasse-1", "Stras se-1", "ﬁle", "FILE", "fi le", "ıd",   "ID",
                         "id",       "Émile",     "émile",     "EMILE",      " x ", "x",    "",      "a  b", "ab"};
const QStringList kCableTexts{"Straße-", "STRASSE-", "stras se-", "ﬁ-", "FI-", "ı-", "I-", "É-", "é-"};

// A label as the replay sees it.
struct Label {
    QString cableId, comment1;
    qint32 version = 0;
    qint32 mask = 0;
};
using Table = QMap<qint32, Label>;

// The settings under test, read as the user reads them: spaces ignored at the ends or everywhere,
// letter case ignored, and a letter equal to whatever it is in upper case.
QString normalForm(QString text, qint16 spaces, qint16 ignoreCase)
{
    if (spaces == 1 || spaces == 2) {
        while (text.startsWith(' '))
            text.remove(0, 1);
        while (text.endsWith(' '))
            text.chop(1);
    }
    if (spaces == 2)
        text.remove(' ');
    return ignoreCase == -1 ? text.toUpper() : text;
}

// Tests one label against the table as it stands at that moment and leaves the others' masks
// alone. Of two equal labels, the one written first keeps 0 and only the later one gets the bit; a
// label failing in both columns gets 64 + 128 = 192.
qint32 replayedMask(const Table& table, qint32 key, const UniqueSettings& settings)
{
    const auto duplicated = [&](QString Label::*column) {
        const QString form = normalForm(table[key].*column, settings.SpacesMode, settings.IgnoreCase);
        // An empty form never counts as a duplicate, so any number of blank labels can stand side
        // by side.
        if (form.isEmpty())
            return false;
        for (auto other = table.cbegin(); other != table.cend(); ++other)
            if (other.key() != key
                && normalForm(other.value().*column, settings.SpacesMode, settings.IgnoreCase) == form)
                return true;
        return false;
    };
    return (duplicated(&Label::cableId) ? kCableIdBit : 0) | (duplicated(&Label::comment1) ? kComment1Bit : 0);
}

class UniqueReplay : public LabelRecordsTest {
protected:
    void SetUp() override
    {
        LabelRecordsTest::SetUp();
        target = open("slot2.CLD");
    }
    void TearDown() override
    {
        target->Close();
        LabelRecordsTest::TearDown();
    }

    const QString& any(const QStringList& texts)
    {
        return texts[std::uniform_int_distribution<qsizetype>(0, texts.size() - 1)(random)];
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    static Table read(dao::Database& database)
    {
        Table table;
        // The field numbers follow the order of the SELECT list, and the braces fill Label in its
        // member order, so all three must change together.
        for (auto rows =
                 database.OpenRecordset("SELECT G_TZZPC, LZZIC, LZZC1, G_TZZV, LZZUN FROM A", dao::dbOpenSnapshot);
             !rows->EOF_(); rows->MoveNext())
            table.insert(rows->Fields(0).Value().toInt(),
                         {rows->Fields(1).Value().toString(), rows->Fields(2).Value().toString(),
                          rows->Fields(3).Value().toInt(), rows->Fields(4).Value().toInt()});
        return table;
    }

    // Replays the writes that turned `before` into the database's labels: the labels written in
    // `order` (the new ones after them, by key), each tested the moment it was written.  Every
    // stored mask must be the replay's.
    void expectReplayed(dao::Database& database, const Table& before, std::vector<qint32> order,
                        const UniqueSettings& settings, const QString& what)
    {
        const Table after = read(database);
        // The map runs in ascending key order, which is what puts the new labels in order by key.
        for (auto label = after.cbegin(); label != after.cend(); ++label)
            if (!before.contains(label.key()))
                order.push_back(label.key());
        Table replay = before;
        for (const qint32 key : order) {
            // Only the text is of use from the final table; the mask is worked out anew. Labels
            // further on in the order still hold their old text here. With two labels "FILE" both
            // changed to "x", the first is tested against "FILE" and gets 0, the second against
            // "x" and gets 128.
            replay[key] = after[key];
            replay[key].mask = replayedMask(replay, key, settings);
        }
        // Covers untouched labels too: their replayed mask is the one from before, so a command
        // that alters it fails here.
        for (auto label = after.cbegin(); label != after.cend(); ++label)
            EXPECT_EQ(label.value().mask, replay[label.key()].mask)
                << what.toStdString() << ": label " << label.key() << " \"" << label.value().cableId.toStdString()
                << "\" \"" << label.value().comment1.toStdString() << "\"";
    }

    qint32 anyKey(const Table& table) { return table.keys()[between(0, int(table.size()) - 1)]; }

    // Blank labels, or copies of a label, with a Cable ID made of one of the texts.
    void add(bool copies)
    {
        const Table before = read(*db);
        gSlotCID[1] = {0, 0, any(kCableTexts), QString(), between(1, 2), QString()};
        ASSERT_TRUE(CID_Make(gSlotCID[1]));
        DBSlotInfo& slot = gDBSlots[1];
        slot.AddKind = copies ? 1 : 0;
        slot.AddCount = qint16(between(1, 3));
        slot.AddNewCID = between(0, 1) ? -1 : 0;
        slot.SZZAI = between(0, 1) ? -1 : 0;
        LabelCommandView v = view();
        if (copies)
            rs->FindFirst("G_TZZPC = " + QString::number(anyKey(before)));
        ASSERT_TRUE(LabelAddRun(v, false));
        // The order is empty because no existing label should be rewritten; only the added ones
        // are replayed.
        expectReplayed(*db, before, {}, gSlotUnique[1], copies ? "copy" : "blank add");
    }

    void copyToTarget()
    {
        const Table sources = read(*db);
        const Table before = read(*target);
        gDBSlots[1].CopyWhich = 1;
        gDBSlots[1].CopyTarget = 2;
        gDBSlots[1].SZZCU = -1;
        LabelCommandView v = view();
        // The draws may hit the same label twice, so the highlighted list can hold a duplicate.
        for (int n = between(1, 3); n > 0; --n) {
            rs->FindFirst("G_TZZPC = " + QString::number(anyKey(sources)));
            v.highlighted.push_back(rs->Bookmark());
        }
        // The command is given no handle to the target, so this one is closed for the run and a
        // new one opened to read the result.
        target->Close();
        ASSERT_TRUE(LabelCopyToRun(v));
        target = open("slot2.CLD");
        expectReplayed(*target, before, {}, gSlotUnique[2], "copy to another database");
    }

    void replace(bool prompting)
    {
        const Table before = read(*db);
        ColEditChoice choice;
        choice.column = kComment1Column;
        // Draws again while the two texts differ only by case: "ﬁle" and "FILE" are equal in upper
        // case and are rejected. Trimming can leave nothing to find, which is rejected as well.
        do {
            choice.findText = any(kTexts).trimmed();
            choice.withText = any(kTexts);
        } while (choice.findText.isEmpty() || choice.findText.toUpper() == choice.withText.toUpper()
                 || choice.findText.toCaseFolded() == choice.withText.toCaseFolded());
        const bool descending = between(0, 1);
        // The direction decides which of two equal labels is written last and so carries the bit,
        // hence the keys are collected from this same record set.
        rs = db->OpenRecordset(QString("SELECT * FROM A ORDER BY G_TZZPC") + (descending ? " DESC" : ""),
                               dao::dbOpenDynaset);
        std::vector<qint32> order;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            order.push_back(rs->Fields("G_TZZPC").Value().toInt());
        rs->MoveFirst();
        class AllAtFirst : public ColEditPrompt {
            ColEditAction ask(const QString&) override { return ColEditAction::ReplaceAll; }
        } answers;
        ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, choice, prompting, answers);
        const Table after = read(*db);
        // A label whose version did not move was not written. Replaying it would test it again and
        // could give 128 to the earlier of two equal labels, whose stored mask is rightly 0.
        std::erase_if(order, [&](qint32 key) { return after[key].version == before[key].version; });
        expectReplayed(*db, before, order, gSlotUnique[1],
                       QString(prompting ? "replace, all at the first question" : "replace all") + " of \""
                           + choice.findText + "\" by \"" + choice.withText + "\"");
    }

    // The fixed seed repeats the same run of commands each time, so a failure can be reproduced.
    std::mt19937 random{20261214};
    dao::DatabasePtr target;
};

TEST_F(UniqueReplay, EveryWriterLeavesTheMasksOfALabelByLabelReplay)
{
    for (const Mode mode : {Mode{2, -1}, Mode{1, -1}, Mode{0, -1}, Mode{0, 0}, Mode{2, 0}}) {
        SCOPED_TRACE(testing::Message() << "spaces " << mode.spaces << ", ignore case " << mode.ignoreCase);
        for (dao::Database* database : {db.get(), target.get()}) {
            database->Execute("DELETE * FROM A", dao::dbFailOnError);
            // The rows go in with mask 0 even where their texts collide. The replay starts from
            // stored masks, so such a label keeps 0 until a command writes it.
            for (int n = 0; n < 6; ++n)
                database->Execute("INSERT INTO A (LZZIC, LZZC1, LZZUN) VALUES (?, ?, 0)", {any(kTexts), any(kTexts)},
                                  dao::dbFailOnError);
        }
        for (const qint16 slot : {qint16(1), qint16(2)}) {
            UniqueSettings& settings = gSlotUnique[slot];
            settings = {};
            settings.FieldFlags[6] = settings.FieldFlags[7] = -1;  // the whole Cable ID and comment 1
            settings.CIDTestMode = 1;
            settings.SpacesMode = mode.spaces;
            settings.IgnoreCase = mode.ignoreCase;
        }
        // An ASSERT inside a helper only leaves that helper, so the failure is checked here; after
        // one, no further steps run in this mode or the later ones.
        for (int step = 0; step < 24 && !HasFailure(); ++step) {
            switch (between(0, 4)) {
            case 0:
                add(false);
                break;
            case 1:
                add(true);
                break;
            case 2:
                copyToTarget();
                break;
            case 3:
                replace(false);
                break;
            default:
                replace(true);
                break;
            }
        }
    }
}

}  // namespace
