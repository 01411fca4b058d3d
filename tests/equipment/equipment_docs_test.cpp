/*
 * Tests how the documentation references of an item are packed into one text, unpacked, and edited
 * in a modal dialog. The dialog tests store a text in TEQDOC and set up the answers and the dialog
 * actions before calling EQUDOC_Show, because that call does not return until the dialog has
 * closed. Two of them then read the field back to see what was saved.
 */
#include <QAction>
#include <QListWidget>
#include <gmock/gmock.h>

#include "core/data/M_SlotRecord.h"
#include "equipment/EquipmentDatabase.h"
#include "equipment/fm_equdoc.h"
#include "equipment/m_equdoc.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

struct UnpackCase {
    QString stored;
    QStringList entries;
};

// Entries are ended by this one character, with no line feed after it.
const QString CR(QChar(13));

TEST(EquipmentDocumentString, UnpackTrimsAndSkipsEmptyEntriesAndPackEndsEachWithCR)
{
    // The last row splits into "  a ", an empty piece, a blank one and " b c ". Trimming empties
    // the blank piece, so two entries remain, and the blank inside "b c" stays.
    const UnpackCase cases[] = {
        {"", {}},
        {"a" + CR + "b", {"a", "b"}},
        {"  a " + CR + CR + "   " + CR + " b c " + CR, {"a", "b c"}},
    };
    for (const UnpackCase& c : cases)
        EXPECT_EQ(EQDOC_unpackstring(c.stored), c.entries) << c.stored.toStdString();
    // Packing trims too and ends the last entry as well, so a text stored without its final CR
    // comes back different.
    EXPECT_EQ(EQDOC_packstring({"a", " b "}), "a" + CR + "b" + CR);
    EXPECT_EQ(EQDOC_packstring({}), "");
}

TEST(EquipmentDocumentString, NewEntryTakes509CharactersAnd31EntriesAndBeepsBeyond)
{
    // The beep count adds up over the whole test: a number that has not moved means the call
    // before it was silent.
    ScriptedResponder responder;
    const QStringList none;
    EXPECT_EQ(EQDOC_NewEntry(none, QString(509, 'x')).size(), 509);
    EXPECT_EQ(responder.beeps, 0);
    EXPECT_EQ(EQDOC_NewEntry(none, QString(510, 'x')), "");
    EXPECT_EQ(responder.beeps, 1);
    // 31 entries leave room for one more; with 32 the list is full and the new text is refused.
    EXPECT_EQ(EQDOC_NewEntry(QStringList(31, "d"), "new"), "new");
    EXPECT_EQ(EQDOC_NewEntry(QStringList(32, "d"), "new"), "");
    EXPECT_EQ(responder.beeps, 2);
    // An empty text is refused without a beep, as the count stays at 2.
    EXPECT_EQ(EQDOC_NewEntry(none, ""), "");
    EXPECT_EQ(responder.beeps, 2);
}

class EquipmentDocumentsTest : public EquipmentDatabaseTest {
protected:
    void SetUp() override
    {
        EquipmentDatabaseTest::SetUp();
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot = DBSlotInfo();
        // Set after the reset above, which would wipe them. A test withdraws a right by setting
        // its field to 0.
        slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = -1;
    }
    void TearDown() override
    {
        // The slots are global and outlive the test, so the rights must not leak into the next
        // one.
        gDBSlots[kSlot] = DBSlotInfo();
        EquipmentDatabaseTest::TearDown();
    }

    // Returned as a QVariant so that Null can be told from an empty text.
    QVariant stored(qint32 pc) { return scalar(db(), "SELECT TEQDOC FROM TEQ WHERE G_TZZPC = " + QString::number(pc)); }
    void setStored(qint32 pc, const QString& documents)
    {
        // Writes the text unpacked, so a test can store a form that lacks the final CR.
        db().Execute("UPDATE TEQ SET TEQDOC = ? WHERE G_TZZPC = ?", {documents, pc}, dao::dbFailOnError);
    }

    static constexpr qint16 kSlot = 2;
};

// Quotes, wildcards, a query string and accented letters are kept as typed.
TEST_F(EquipmentDocumentsTest, AnEditedReferenceIsStoredExactlyAsTypedAfterYes)
{
    const qint32 pc = addEquipment("Rack");
    setStored(pc, "first" + CR + "second");
    const QString typed = "http://host/d?q='it''s'&x=\"*\" caf\u00E9";
    ScriptedResponder responder;
    // Both answers are queued before the dialog opens: the new text for EDIT, then Yes to the
    // question raised by SAVE.
    responder.expectInput("Edit", typed).expectMessage("Documentation references have changed", vb::vbYes);
    WhenModal<fm_equdoc>([](fm_equdoc& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Documentation for: Rack");
        EXPECT_EQ(dialog.lst_docco->currentRow(), 0);
        dialog.buttons["EDIT"]->trigger();
        dialog.buttons["SAVE"]->trigger();
    });
    EQUDOC_Show(db(), kSlot, "Rack", pc);
    responder.verifyAllShown();
    // Only the selected first entry is replaced; the second gains just its closing CR.
    EXPECT_EQ(stored(pc).toString(), typed + CR + "second" + CR);
}

TEST_F(EquipmentDocumentsTest, ADeclinedSaveWritesNothing)
{
    const qint32 pc = addEquipment("Rack");
    setStored(pc, "a" + CR + "b");
    ScriptedResponder responder;
    // Only the missing final CR differs: the question is still asked.
    responder.expectMessage("Documentation references have changed", vb::vbNo);
    WhenModal<fm_equdoc>([](fm_equdoc& dialog) { dialog.reject(); });
    EQUDOC_Show(db(), kSlot, "Rack", pc);
    responder.verifyAllShown();
    EXPECT_EQ(stored(pc).toString(), "a" + CR + "b");

    // An item without references has no change to ask about, and closing must leave Null and not
    // an empty text.
    const qint32 empty = addEquipment("Panel");
    ScriptedResponder quiet;
    WhenModal<fm_equdoc>([](fm_equdoc& dialog) { dialog.reject(); });
    EQUDOC_Show(db(), kSlot, "Panel", empty);
    EXPECT_TRUE(stored(empty).isNull());
}

TEST_F(EquipmentDocumentsTest, ButtonsFollowTheRightsTheSelectionAndTheEntryLimit)
{
    const qint32 pc = addEquipment("Rack");
    // 32 entries reach the limit, which disables NEW, while the right set to 0 below disables DEL.
    // EDIT keeps its right and has a selected row.
    setStored(pc, EQDOC_packstring(QStringList(32, "doc")));
    gDBSlots[kSlot].PUZZTD = 0;
    ScriptedResponder responder;
    responder.allowAnyMessage(vb::vbNo);
    WhenModal<fm_equdoc>([](fm_equdoc& dialog) {
        EXPECT_FALSE(dialog.buttons["NEW"]->isEnabled());
        EXPECT_TRUE(dialog.buttons["EDIT"]->isEnabled());
        EXPECT_FALSE(dialog.buttons["DEL"]->isEnabled());
        EXPECT_FALSE(dialog.buttons["HELP"]->isVisible());
        dialog.lst_docco->clearSelection();
        EXPECT_FALSE(dialog.buttons["VIEW"]->isEnabled());
        EXPECT_FALSE(dialog.buttons["EDIT"]->isEnabled());
        dialog.reject();
    });
    EQUDOC_Show(db(), kSlot, "Rack", pc);
}

TEST_F(EquipmentDocumentsTest, DeletingSelectsTheEntryThatMovedUpOrTheNewLast)
{
    const qint32 pc = addEquipment("Rack");
    setStored(pc, EQDOC_packstring({"a", "b", "c"}));
    ScriptedResponder responder;
    responder.allowAnyMessage(vb::vbNo);
    WhenModal<fm_equdoc>([](fm_equdoc& dialog) {
        // Deleting "b" moves "c" up into row 1, which stays selected. Deleting "c" leaves no row
        // 1, so the selection falls back to "a".
        dialog.lst_docco->setCurrentRow(1);
        dialog.buttons["DEL"]->trigger();
        EXPECT_EQ(dialog.lst_docco->currentItem()->text(), "c");
        dialog.buttons["DEL"]->trigger();
        EXPECT_EQ(dialog.lst_docco->currentItem()->text(), "a");
        dialog.reject();
    });
    EQUDOC_Show(db(), kSlot, "Rack", pc);
}

}  // namespace
