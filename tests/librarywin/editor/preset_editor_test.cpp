/*
 * Drives the preset data editor and checks which stored list it opens on, when an edit is written
 * back to TCCDPST, and which change counter in gLibSyncRec then rises. The tests compare the shown
 * text with the stored one, after turning the text box's line breaks into the stored CR LF form.
 * The toolbar's save button serves as the sign of an unsaved edit. Opening goes through
 * PresetEditorShow, which keeps a single editor in gPresetForm.
 */
#include "librarywin/editor/LibraryEditorFixture.h"
#include "librarywin/editor/M_CCDBEditor.h"

namespace {

// Pairs the number given to PresetEditorShow with the caption and the CCDPSTM code of the list
// expected to show.
struct PresetEditorCase {
    qint16 select;
    const char* caption;
    int code;
};

constexpr int kSaveButton = 2;

}  // namespace

class PresetEditorTest : public LibraryEditorTest {
protected:
    // Opens the preset editor as the library popup does for preset `preset`.
    F_PstEdit* openPresets(qint16 preset)
    {
        PresetEditorShow(preset);
        QApplication::processEvents();
        // Gives null when no preset editor is open, and the existing window when one already is,
        // so the list shown need not be the one asked for.
        return qobject_cast<F_PstEdit*>(gPresetForm.data());
    }
    static QString storedList(int code)
    {
        return stored("SELECT CCDCU FROM TCCDPST WHERE CCDPSTM = " + QString::number(code)).toString();
    }
    // The shown list as it would be stored.
    static QString shownList(F_PstEdit& window) { return window.Txt_UsrData->toPlainText().replace("\n", "\r\n"); }
};

TEST_F(PresetEditorTest, OpensOnTheChosenListOrTheFirst)
{
    // 0 and 9 name no list and both end on the first one, code 30.
    const PresetEditorCase cases[] = {{7, "Connector Pins", 11},
                                      {0, "End A/End B Termination Attributes", 30},
                                      {9, "End A/End B Termination Attributes", 30},
                                      {8, "Wiring/Signals", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        F_PstEdit* window = openPresets(c.select);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Preset Data Editor");
        EXPECT_EQ(window->Cmb_Presets->count(), 6);
        EXPECT_EQ(window->Cmb_Presets->currentText(), c.caption);
        EXPECT_EQ(shownList(*window), storedList(c.code));
        EXPECT_FALSE(toolbarShown(kSaveButton));
        window->parentWidget()->close();
        // No event loop runs here to carry out the deferred delete. Without this line the next
        // case could meet the old editor, which would keep its earlier list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PresetEditorTest, ChoosingAnotherListSavesTheEditAndCountsAChangeOfItsKind)
{
    F_PstEdit* window = openPresets(5);
    ASSERT_NE(window, nullptr);
    const LibSyncCounters before = gLibSyncRec;
    const QString pairs = storedList(1);
    window->Txt_UsrData->setFocus();
    // Typing at the end makes the expected stored text the old list plus the typed pair.
    window->Txt_UsrData->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->Txt_UsrData, "Quad Star: ");
    EXPECT_TRUE(toolbarShown(kSaveButton));
    EXPECT_TRUE(enabled(Command::RecordSave));

    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is emitted by hand.
    window->Cmb_Presets->setCurrentIndex(window->Cmb_Presets->findText("Connector Pins"));
    emit window->Cmb_Presets->activated(window->Cmb_Presets->currentIndex());
    EXPECT_EQ(storedList(1), pairs + "Quad Star: ");
    EXPECT_EQ(shownList(*window), storedList(11));
    EXPECT_EQ(gLibSyncRec.C[kLibSyncCables], before.C[kLibSyncCables] + 1);
    for (int counter : {kLibSyncConnectors, kLibSyncSignals, kLibSyncEndAttributes})
        EXPECT_EQ(gLibSyncRec.C[std::size_t(counter)], before.C[std::size_t(counter)]);
    EXPECT_FALSE(toolbarShown(kSaveButton));

    // Showing a list again without changing it counts nothing.
    emit window->Cmb_Presets->activated(window->Cmb_Presets->currentIndex());
    EXPECT_EQ(gLibSyncRec.C[kLibSyncConnectors], before.C[kLibSyncConnectors]);
}

TEST_F(PresetEditorTest, UndoRestoresTheStoredListAndSaveStoresIt)
{
    F_PstEdit* window = openPresets(8);
    ASSERT_NE(window, nullptr);
    const QString wiring = storedList(40);
    window->Txt_UsrData->setFocus();
    // The cursor is still at the start, which is why the text typed later is stored in front of
    // the old list.
    QTest::keyClicks(window->Txt_UsrData, "Shield");
    ASSERT_TRUE(run(Command::RecordUndo));
    EXPECT_EQ(shownList(*window), wiring);
    EXPECT_FALSE(toolbarShown(kSaveButton));

    // A dropped character still counts as a change.
    QTest::keyClick(window->Txt_UsrData, '\'');
    // Both this key and the apostrophe leave the text as it was, yet the save button shows.
    QTest::sendKeyEvent(QTest::Click, window->Txt_UsrData, Qt::Key_Eacute, QString("\u00e9"), Qt::NoModifier);
    EXPECT_EQ(shownList(*window), wiring);
    EXPECT_TRUE(toolbarShown(kSaveButton));
    QTest::keyClicks(window->Txt_UsrData, "Phantom");
    // Read after the undo and just before saving, so the dropped keys and the typed word together
    // must count as one change.
    const qint32 before = gLibSyncRec.C[kLibSyncSignals];
    ASSERT_TRUE(run(Command::RecordSave));
    EXPECT_EQ(storedList(40), "Phantom" + wiring);
    EXPECT_EQ(gLibSyncRec.C[kLibSyncSignals], before + 1);
    EXPECT_FALSE(toolbarShown(kSaveButton));
}

TEST_F(PresetEditorTest, OpeningAgainOnlyBringsTheEditorForward)
{
    F_PstEdit* window = openPresets(4);
    ASSERT_NE(window, nullptr);
    // Asking for preset 8 returns the same window, still on the list of preset 4.
    EXPECT_EQ(openPresets(8), window);
    EXPECT_EQ(window->Cmb_Presets->currentText(), "Cable Techical");
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), window);
}

TEST_F(PresetEditorTest, WithoutAReadyLibraryNoLibraryWindowOpens)
{
    // The checks up to the line that sets this back are EXPECTs, so a failed one does not leave
    // the flag false.
    gLibReady = false;
    EXPECT_FALSE(CCDB_ShowEditor(1));
    PresetEditorShow(5);
    EXPECT_EQ(gCableLibForm, nullptr);
    EXPECT_EQ(gPresetForm, nullptr);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    gLibReady = true;
    EXPECT_TRUE(CCDB_ShowEditor(3));  // no such editor: nothing opens
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}
