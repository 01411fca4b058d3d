/*
 * Checks the duplicate search over a table of labels at three levels: one text column, the parts
 * of a cable ID, and the mask stored with a label for its failed columns. The case-driven tests
 * empty table A and insert one row for each case, so an answer depends on that row alone. The mask
 * tests choose the columns to compare through the slot's flags, run the check on one key and read
 * LZZUN back. Failures show in the answer NotTested or in the global error record.
 */
#include <gmock/gmock.h>

#include "core/data/M_ErrorLog.h"
#include "labelrows/M_Unique.h"
#include "support/LabelSlotDatabase.h"

namespace {

// The cases show spaces 0 comparing texts as they stand, 1 dropping the outer space of "ab " and 2
// dropping inner spaces too, so "A  B C" equals "ABC". True is -1 in ignoreCase.
struct TextColumnCase {
    QString stored, tested;
    qint16 spaces, ignoreCase;
    bool unique;
};

// The stored text goes unchanged into the INSERT as its list of values, so it must follow the
// column order below and carry its own SQL quotes.
struct CableIdPartCase {
    QString stored;  // LZZIM, LZZIN, LZZIT1, LZZIT2, LZZINZ
    qint16 mode;
    qint32 number;
    QString text1, text2;
    bool unique;
};

class UniqueTest : public LabelSlotDatabaseTest {
protected:
    qint32 maskOf(qint32 key) { return stored(key, "LZZUN").toInt(); }
};

TEST_F(UniqueTest, TextColumnsCompareUnderTheSpacesAndCaseModes)
{
    TextColumnCase cases[] = {
        {"ab ", "AB", 0, 0, true},
        {"ab ", "AB", 1, -1, false},
        {"A B", "AB", 2, 0, false},
        {"A B", "AB", 1, 0, true},
        {"x", "", 0, 0, true},
        {"", "   ", 2, 0, true},
        {"A  B C", "ABC", 2, 0, false},
        // Letter case counts unless it is ignored, whichever way the rows are found.
        {"ab", "AB", 0, 0, true},
        {"ab", "AB", 0, -1, false},
        {"ab", "AB", 5, -1, false},
        // The engine's wildcards in a value are matched as themselves.
        {"O'Neil [A]*", "O'Neil [A]*", 0, 0, false},
        {"O'Neil [A]*", "O'Neil XA]z", 0, 0, true},
        {"a?c#", "a?c#", 0, 0, false},
        {"abc1", "a?c#", 0, 0, true},
        // Letters whose upper case is another text are found however they are stored.
        {"Straße-1", "Straße-1", 2, -1, false},
        {"Straße-1", "STRASSE-1", 2, -1, false},
        {"STRASSE-1", "Straße-1", 1, -1, false},
        {"strasse-1", "Straße-1", 0, -1, false},
        {"Stras se-1", "Straße-1", 2, -1, false},
        {"Straße-1", "Strasse-1", 0, 0, true},
        {"ﬁle", "FILE", 2, -1, false},
        {"FILE", "ﬁle", 0, -1, false},
        {"ıd", "ID", 1, -1, false},
        {"ID", "ıd", 2, -1, false},
        {"Émile", "émile", 0, -1, false},
        {"É mile", "émile", 2, -1, false},
        {"Émile", "Emile", 2, -1, true},
    };
    for (const TextColumnCase& c : cases) {
        db->Execute("DELETE * FROM A", dao::dbFailOnError);
        // addLabel takes SQL literals, so the apostrophe in O'Neil must be doubled or it would end
        // the literal early.
        addLabel("LZZC1", "'" + QString(c.stored).replace("'", "''") + "'");
        // The key -5 excludes no stored row, so the row just added counts as another label.
        const UniqueAnswer answer = DBTxtFieldUnique(*db, c.tested, "LZZC1", "A", -5, c.spaces, c.ignoreCase);
        EXPECT_EQ(answer, c.unique ? UniqueAnswer::Unique : UniqueAnswer::NotUnique)
            << c.stored.toStdString() << " / " << c.tested.toStdString() << " mode " << c.spaces;
    }
    // An empty log shows that no case reached its answer by way of a logged error.
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(UniqueTest, ALabelIsNeverItsOwnDuplicate)
{
    // The same text would be NotUnique under another key; passing the row's own key takes that row
    // out of the search.
    const qint32 key = addLabel("LZZC1", "'same'");
    EXPECT_EQ(DBTxtFieldUnique(*db, "same", "LZZC1", "A", key, 0, 0), UniqueAnswer::Unique);
}

TEST_F(UniqueTest, AFailedTestIsReportedAsNotTestedAndLogged)
{
    addLabel("LZZC1", "'x'");
    EXPECT_EQ(DBTxtFieldUnique(*db, "x", "NoSuchColumn", "A", -1, 0, 0), UniqueAnswer::NotTested);
    // Read before the next call, because each failure overwrites the one global error record.
    EXPECT_EQ(gErrRec.Source, "DBTxtFieldUnique");
    EXPECT_EQ(CIDUniqueCheck(*db, -1, "NoSuchTable", "x", "", 0, 1, 0, 0), UniqueAnswer::NotTested);
    EXPECT_EQ(gErrRec.Source, "CIDUniqueCheck");
}

TEST_F(UniqueTest, CableIdPartsCompareByMode)
{
    CableIdPartCase cases[] = {
        {"0, 42, 'Cable ID - ', '', 6", 0, 42, "Cable ID - ", "", false},  // leading zeros take no part
        {"1, 42, 'Cable ID - ', '', 0", 0, 42, "Cable ID - ", "", true},   // another mode
        {"4, 1, 'K', '', 0", 4, 2, "K", "", false},                        // mode 4: text 1 only
        {"3, 7, 'P', '', 0", 3, 7, "Q", "", false},                        // mode 3: number only
        {"1, 7, 'P', 'x', 0", 1, 7, "P", "y", true},                       // mode 1: both texts
        {"1, 7, 'P', 'x', 0", 1, 7, "p", "X", true},
        {"0, 5, '', '', 0", 0, 5, "", "", false},  // empty text 1 matches
        {"0, 5, '[*]', '', 0", 0, 5, "[*]", "", false},
    };
    for (const CableIdPartCase& c : cases) {
        db->Execute("DELETE * FROM A", dao::dbFailOnError);
        addLabel("LZZIM, LZZIN, LZZIT1, LZZIT2, LZZINZ", c.stored);
        EXPECT_EQ(CIDUniqueCheck(*db, -1, "A", c.text1, c.text2, c.mode, c.number, 0, 0),
                  c.unique ? UniqueAnswer::Unique : UniqueAnswer::NotUnique)
            << c.stored.toStdString();
    }
    // The row left by the last case holds mode 0, number 5 and text [*], so it shares nothing with
    // these arguments. Mode 5 is answered NotUnique all the same.
    EXPECT_EQ(CIDUniqueCheck(*db, -1, "A", "x", "", 5, 1, 0, 0), UniqueAnswer::NotUnique);

    // Parts compared in upper case, whichever way a letter's upper case is stored.
    db->Execute("DELETE * FROM A", dao::dbFailOnError);
    // In upper case ß becomes SS and the ligature becomes FI, so both stored texts grow by a
    // letter and still have to equal the tested ones in each of the three spaces modes.
    addLabel("LZZIM, LZZIN, LZZIT1, LZZIT2, LZZINZ", "1, 5, 'Straße-', 'ﬁ', 0");
    for (const qint16 spaces : {0, 1, 2})
        EXPECT_EQ(CIDUniqueCheck(*db, -1, "A", "STRASSE-", "FI", 1, 5, spaces, -1), UniqueAnswer::NotUnique) << spaces;
}

TEST_F(UniqueTest, StoredLabelsGetTheMaskOfTheirFailedColumns)
{
    const QString columns = "LZZIC, LZZIM, LZZIN, LZZIT1, LZZC1, LZZC5, LZZCT, LZZUN";
    // The rows start with -1 in LZZUN, so each value read later must have been written by a check.
    const qint32 first = addLabel(columns, "'ID 7', 0, 7, 'ID ', 'one', 'c5', 'T', -1");
    const qint32 second = addLabel(columns, "'ID 7', 0, 7, 'ID ', 'two', 'c5', 'T', -1");
    const qint32 other = addLabel(columns, "'ID 8', 0, 8, 'ID ', 'one', 'c6', 'U', -1");

    // The first label shares 'ID 7' and 'c5' with the second. Two columns fail, and their bits add
    // up to 2112.
    flags({kCIDFlag, kComment5Flag}, 0);
    EXPECT_TRUE(CLabelUniqueDB(*db, "A", kSlot, first));
    EXPECT_EQ(maskOf(first), 64 + 2048);

    // The third label shares only 'one' with the first, which gives 128. The second shares only
    // the type 'T' with the first, which gives 4096.
    flags({kComment1Flag, kTypeFlag});
    EXPECT_TRUE(CLabelUniqueDB(*db, "A", kSlot, other));
    EXPECT_EQ(maskOf(other), 128);
    EXPECT_TRUE(CLabelUniqueDB(*db, "A", kSlot, second));
    EXPECT_EQ(maskOf(second), 4096);

    // With no column flagged nothing is compared, and the earlier 2112 must be replaced by 0
    // rather than kept.
    flags({});
    EXPECT_TRUE(CLabelUniqueDB(*db, "A", kSlot, first));
    EXPECT_EQ(maskOf(first), 0);

    // A label that is not there and a slot that is not valid change nothing and still answer true.
    flags({kComment5Flag});
    EXPECT_TRUE(CLabelUniqueDB(*db, "A", kSlot, 999));
    EXPECT_TRUE(CLabelUniqueDB(*db, "A", 9, first));
    // Comment 5 is flagged and 'c5' occurs twice, so a check that had really run would have left a
    // nonzero mask here.
    EXPECT_EQ(maskOf(first), 0);
    EXPECT_EQ(gErrRec.Source, "CLabelUniqueDB");
}

TEST_F(UniqueTest, ATestThatCannotRunLeavesTheStoredMask)
{
    // A lone row has no duplicate, so a completed check would store 0. The 77 that remains shows
    // that nothing was written.
    const qint32 key = addLabel("LZZC1, LZZUN", "'a', 77");
    flags({kComment1Flag});
    // The answer is true even here, so a caller can't tell from it that the test didn't run.
    EXPECT_TRUE(CLabelUniqueDB(*db, "NoTable", kSlot, key));
    EXPECT_EQ(maskOf(key), 77);
}

TEST(UniqueBits, BitTestAndAnyFlag)
{
    // Field 6 answers to 2048, which is 2 to the power 11, while field 11 does not. A field's bit
    // can't be worked out by shifting 1 by its index.
    EXPECT_TRUE(UniqueBitTest(6, 2048));
    EXPECT_FALSE(UniqueBitTest(11, 2048));
    qint16 none[kUniqueFieldCount] = {};
    EXPECT_FALSE(UniqueAnyFlagSet(none));
    none[13] = 1;  // only -1 counts as set
    EXPECT_FALSE(UniqueAnyFlagSet(none));
    none[13] = -1;
    EXPECT_TRUE(UniqueAnyFlagSet(none));
}

}  // namespace
