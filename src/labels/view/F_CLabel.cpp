/*
 * Runs the window that shows and edits one label row at a time. A move of Dat_Labs first passes
 * Dat_Labs_Validate, which writes the edits gathered in edit_, then Dat_Labs_Reposition, which
 * loads the record and queries its layout; Dat_Layouts_Reposition draws the preview and ends the
 * load. While PaintEnabled is false, changes in the text boxes and Cable ID controls do not count
 * as edits. state_.DataChanged marks changes that need the Cable ID parts, unique test and
 * version; Commit writes them by moving zero rows.
 */
#include "labels/view/F_CLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "core/MainServices.h"
#include "core/M_SyncMatch.h"
#include "equipment/m_equipment.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_CLFields.h"
#include "labelrows/M_LabelWrite.h"
#include "labels/base/LabelsPrint.h"
#include "labels/base/M_CLFieldCombos.h"
#include "labels/base/M_LabelNav.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/cid/FM_IncDec.h"
#include "labels/cid/FM_Unique.h"
#include "labels/cid/M_CIDNumCheck.h"
#include "labels/grid/F_CLGridConnect.h"
#include "labels/grid/F_CLGridFloat.h"
#include "labels/view/F_CLabelFields.h"
#include "labels/view/LabelPreview.h"
#include "layouts/M_Layout.h"
#include "notes/NoteItCommand.h"
#include "platform/dao/DaoErrors.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/prompts/UserAction.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedPaste.h"
#include "platform/vb/VbConvert.h"
#include "recwin/FloatEditor.h"
#include "recwin/M_FieldBrowse.h"
#include "recwin/M_RSStatus.h"
#include "recwin/WindowActivation.h"

namespace {

constexpr qint32 kLockedColour = 0xE5E5E5;
constexpr int kHelpTopic = 19;

QString Trimmed(const QString& text) { return text.trimmed(); }

}  // namespace

F_CLabel::F_CLabel()
{
    setObjectName("F_CLabel");
    buildWindow();
    registerCommands();
}

F_CLabel::~F_CLabel()
{
    // The data controls are cut off first, so that none of their signals reaches this window while
    // its members are being destroyed.
    if (Dat_Labs)
        Dat_Labs->disconnect(this);
    if (Dat_Layouts)
        Dat_Layouts->disconnect(this);
    // The counterpart of MenuChildOpened in SlotWindowLoad, made only for a window of the
    // single-label kind whose slot is valid.
    if (MyFType == kKindSingleLabel && SlotIsValid(IMyIndex))
        MenuChildClosed();
}

// ---- lifecycle ----------------------------------------------------------------------------------

void F_CLabel::SlotWindowLoad()
{
    // Makes the next Form_Activate do the first-time work, which opens the records; PaintEnabled
    // stays false until a label has finished loading.
    initialised_ = false;
    PaintEnabled = false;
    SYNC_GetAll(IMyIndex, state_.Sync);
    MenuStateInit(state_.Menu);
    RegisterMenuRecord(*this, &state_.Menu);
    TBarStateInit(state_.Toolbar, IMyIndex);
    state_.Toolbar.BtnPrintTip = "Print Vosta Labels";
    MenuChildOpened();
    VItemDigitsCombo(Cmb_CIDn0);
    C1Tab_Pvw->setCurrentIndex(0);
    ActivationWatch(*this, [this] { Form_Activate(); }, ActivationFrom::Frame,
                    {IMyIndex, [this] { return Dat_Labs->Database(); }});
}

void F_CLabel::Form_Activate()
{
    // initialised_ is set only at the very end of the first activation, so an exception on the way
    // leaves it false and the next activation starts the whole setup again.
    if (initialised_) {
        activationHook();
        return;
    }
    XFormPlacement(SlotWindowFrame(this), gDBSlots[IMyIndex].Placement[kPlaceSingleLabel], -1);
    XRulerLoad(this);
    EnabDisabFields(!state_.AllowUpdate);
    Pic_LabPvw->OriginX = 100;
    Pic_LabPvw->OriginY = Pic_LabPvw->heightTwips() / 2;
    SlotDataControlsSet({Dat_Layouts, Dat_Labs}, IMyIndex);
    Dat_Labs->RecordSource = LabelRecordSource(IMyIndex);
    state_.RSFullCheck = true;
    // The floating editors have no database while Dat_Labs refreshes, and get the one it holds
    // afterwards. The record source has to be set before that Refresh.
    floaters->setSource(nullptr, IMyIndex);
    Dat_Labs->Refresh();
    floaters->setSource(labelDatabase(), IMyIndex);
    LabelLocatePCQuiet(*this);
    LabelLocatePC(*this);
    NI_GotoRecord(*Dat_Labs, IMyIndex, "Vosta Label");
    initialised_ = true;
}

// Each later activation brings the window in step with its slot and puts its menus and toolbar
// on the main window; a minimised window does nothing but restore the no-child menus.
void F_CLabel::activationHook()
{
    if (MenuResetIfMinimised(this))
        return;
    SyncFix(*this);
    MenuStateApply(*this);
    MenuRecordCaptionSet(state_.Menu);
    MenuMatchViewsSet(IMyIndex, kKindSingleLabel);
    applyToolbar();
    LabelLocatePC(*this);
    NI_GotoRecord(*Dat_Labs, IMyIndex, "Vosta Label");
}

// Closing writes a pending edit first, so that no change is lost with the window.
void F_CLabel::closeEvent(QCloseEvent* event)
{
    Commit();
    if (SlotIsValid(IMyIndex)) {
        // Taken after the commit; currentPC_ is -1 when no label was current, and that value is
        // then what the slot remembers.
        gDBSlots[IMyIndex].LLABPC = currentPC_;
        XFormPlacement(SlotWindowFrame(this), gDBSlots[IMyIndex].Placement[kPlaceSingleLabel], 0);
    }
    LabelWindow::closeEvent(event);
}

void F_CLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        HelpShowTopic(kHelpTopic);
        return;
    }
    LabelWindow::keyPressEvent(event);
}

// ---- the label's data ---------------------------------------------------------------------------

QString F_CLabel::FieldText(int box) const
{
    // A box number without a widget gives an empty text, because qobject_cast returns null for a
    // null pointer; callers need no test of their own.
    if (auto* line = qobject_cast<QLineEdit*>(Txt_Field[box]))
        return line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(Txt_Field[box]))
        return text->toPlainText();
    return {};
}

void F_CLabel::SetFieldText(int box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(Txt_Field[box])) {
        SetTextWithinLimit(*line, text, kBoxFields[box].Length);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(Txt_Field[box])) {
        // Set before the text, because setPlainText raises the change signal at once and
        // stripInvalidChars reads this length to decide whether a long text may stay.
        multi->setProperty("storedLength", int(text.size()));
        multi->setPlainText(text);
    }
}

void F_CLabel::SetMiscValue(int index, const QVariant& value)
{
    // The held value changes in every case, but only a stored field enters edit_. DataChanged is
    // left alone, so a caller whose change needs the unique test and version must set it itself.
    misc_[index] = value;
    if (MiscIsStored(index))
        edit_.set(kMiscFields[index], value);
}

// The end fields are shown in boxes, the end equipment keys kept as hidden values.
QString F_CLabel::endText(const QString& field) const
{
    // Boxes are looked up first, then the hidden values; a field known to neither is a caller's
    // mistake and raises the subscript error.
    if (const int box = BoxOfField(field); box >= 0)
        return FieldText(box);
    const int index = MiscOfField(field);
    if (index < 0)
        throw VbError(vbErr::SubscriptOutOfRange);
    return misc_[index].toString();
}

void F_CLabel::setEndText(const QString& field, const QString& text)
{
    // A box text reaches edit_ through its change event, and only while PaintEnabled is true; a
    // hidden value goes there directly through SetMiscValue.
    if (const int box = BoxOfField(field); box >= 0) {
        SetFieldText(box, text);
        return;
    }
    const int index = MiscOfField(field);
    if (index < 0)
        throw VbError(vbErr::SubscriptOutOfRange);
    SetMiscValue(index, text);
}

// Val reads the leading number of a text, so an empty or missing value becomes 0, which the
// callers take as no equipment, no signal or no duplicate mark.
qint32 F_CLabel::MiscNumber(int index) const { return qint32(Val(misc_[index].toString())); }

void F_CLabel::CountCodeChange()
{
    SetMiscValue(MiscVersion, LabelRowRule::versionAfter(misc_[MiscVersion]));
    SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
}

void F_CLabel::WriteRecord()
{
    if (const dao::RecordsetPtr rs = Dat_Labs->Recordset()) {
        try {
            // A move by zero rows stays on the same label but still passes the data control's
            // validation, where the write is done. An exception is logged and not passed on, so a
            // caller that must know the outcome looks at edit_, as saveCurrentLabel does.
            rs->Move(0);
        } catch (const std::exception& error) {
            ELogTrapped(error, "DatLabs_Error - CLabel");
        }
    }
}

void F_CLabel::Commit()
{
    if (state_.DataChanged)
        WriteRecord();
}

// Fills the boxes, hidden values and status boxes from the current record; nothing here counts
// as an edit.
void F_CLabel::loadCurrentLabel()
{
    PaintEnabled = false;
    // Whatever is still pending is dropped here, so the label being left must have been written by
    // Dat_Labs_Validate before this runs.
    edit_.clear();
    currentGone_.reset();
    const dao::RecordsetPtr rs = Dat_Labs->Recordset();
    const bool current = rs && !rs->BOF() && !rs->EOF_();
    // Gives an empty value for no current record, for an entry without a field name and for a
    // failed read, so the loops below fill every box without tests: texts become empty, numbers 0
    // and checks off.
    const auto valueOf = [&](const QString& field) -> QVariant {
        if (!current || field.isEmpty())
            return {};
        try {
            return rs->Fields(field).Value();
        } catch (const VbError& error) {
            // The deletion is only noted, so that loading runs to its end; Dat_Labs_Reposition
            // then hides the panels and logs it.
            if (error.Number == dao::err::RecordDeleted)
                currentGone_ = error;
            return {};  // a label deleted elsewhere shows empty
        } catch (const std::exception&) {
            return {};
        }
    };
    // Box 12 is skipped because the Cable ID comes from CIDShow, after the controls for its parts
    // are set.
    for (int box = 0; box < kBoxCount; ++box)
        if (Txt_Field[box] && box != 12)
            SetFieldText(box, valueOf(kBoxFields[box].Field).toString());
    for (int index = 0; index < MiscCount; ++index)
        misc_[index] = valueOf(kMiscFields[index]);
    for (int box = 0; box < 4; ++box)
        SSChk_LabStat[box]->setChecked(valueOf(kStatusFields[box]).toInt() != 0);
}

// The pending edit of the current label is written; false (logged, nothing written) when the
// label refused it.  A written rule's mask and version are then the label's.
bool F_CLabel::writePending()
{
    if (edit_.isEmpty())
        return true;
    try {
        const LabelRowValues row = LabelEditWrite(*Dat_Labs->Database(), *Dat_Labs->Recordset(), edit_);
        // The results go straight into misc_ and not through SetMiscValue, since they are already
        // in the row and must not be queued as new edits. The unique mask is replaced only when
        // the write returned one.
        if (edit_.appliesRule()) {
            if (row.Unique)
                misc_[MiscUnique] = *row.Unique;
            misc_[MiscVersion] = row.Version;
        }
    } catch (const std::exception& error) {
        // Logged as the data control's error, whose own message then tells the user.
        ELogTrapped(error, "DatLabs_Error - CLabel");
        MsgBox(UserActionSays(gErrRec.Description), vb::vbExclamation, Dat_Labs->Caption());
        return false;
    }
    // Reached only after a successful write; a refused edit stays in edit_, so it can be corrected
    // and written again.
    edit_.clear();
    return true;
}

// The data control is about to leave or write the label: the Cable ID's parts, the unique test,
// the version and the change counter go with the label's changes.  A label its record refuses
// stays shown with its changes, and the move does not happen.
void F_CLabel::Dat_Labs_Validate(int& action, int& save)
{
    PaintEnabled = false;
    // Clears the data control's own save request, because the window writes the row itself in
    // writePending.
    save = 0;
    const dao::RecordsetPtr rs = Dat_Labs->Recordset();
    if (!rs || rs->BOF() || rs->EOF_())
        return;
    // Only changes marked in DataChanged carry the Cable ID parts and the rule. A click on Printed
    // or Reported sits in edit_ alone and is written below without a unique test or a new version.
    if (state_.DataChanged) {
        SetMiscValue(MiscMode, qint16(Val(frm_cidopt->property("tag").toString())));
        SetMiscValue(MiscZeros, qint16(Cmb_CIDn0->currentIndex()));
        SetMiscValue(MiscCableID, FieldText(12));
        edit_.applyRule(IMyIndex, LabelUniqueRule::Test, QStringLiteral("CLabelUniqueFld - 1 lab"));
        SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
    }
    if (!writePending()) {
        // Cancelling keeps the label current, so no reposition follows to turn PaintEnabled on
        // again; without the next line, further typing would not be taken as edits.
        action = vb::vbDataActionCancel;
        PaintEnabled = true;
    }
}

void F_CLabel::Dat_Labs_Error(const VbError& error, int& response)
{
    (void)response;
    ELogTrapped(error, "DatLabs_Error - CLabel");
}

void F_CLabel::Dat_Labs_Reposition()
{
    loadCurrentLabel();
    state_.RsHasSelected = false;
    state_.RSFullCheck = true;
    RSUpdateStatus(Dat_Labs, state_, state_.Toolbar);
    SetLabChanged(*this, false);
    // -1 stands for no current label and remains when the tests below find none.
    currentPC_ = -1;
    state_.OCurrentPC = -1;
    state_.IsDeleted = state_.CurrentVis = state_.RsIsEditing = false;
    if (state_.RecCurrent) {
        state_.CurrentVis = true;
        state_.IsDeleted = SSChk_LabStat[StatDeleted]->isChecked();
        state_.RsIsEditing = Dat_Labs->Recordset()->EditMode() != dao::dbEditNone;
        SetLabChanged(*this, false);
    }
    applyToolbar();
    // This way out leaves PaintEnabled false, so with no label shown a change in a text box cannot
    // become an edit.
    if (!state_.RecCurrent || currentGone_) {
        Pic_LabPvw->hide();
        Dat_Labs->setCaption(QString());
        SSPan_Flds->hide();
        StatusShowNone();
        // A label another program deleted is said to be deleted, with the move that reached it.
        if (currentGone_)
            ELogTrapped(*currentGone_, "Dat_Labs_Reposition - CLabel");
        return;
    }
    currentPC_ = MiscNumber(MiscKey);
    state_.OCurrentPC = currentPC_;
    // Must come before DeletedStatusShow, which for a deleted label turns editing off and locks
    // the status boxes again.
    EnableStatusBoxes(!state_.AllowUpdate);
    DeletedStatusShow();
    UniqueButtonShow();
    CIDShow();
    NI_NotesBlinkerSet(IMyIndex, NI_CMds(0));
    Dat_Labs->setCaption("Rec ID " + QString::number(currentPC_));
    // May itself create an edit: a flow outside 0 to 2 is replaced and marks the label changed
    // while it is still loading.
    ConnectShow();
    const QString stock = Trimmed(FieldText(23));
    // Without the stock's dimensions there is nothing to draw and the layout is not queried. Since
    // that query is what normally ends the load, PaintEnabled is turned on here instead.
    if (!CLGetLabDim(stock, Pic_LabPvw->Stock)) {
        Pic_LabPvw->hide();
        XPrompt(true, "Unable to Find: " + stock);
        PaintEnabled = true;
        return;
    }
    Pic_LabPvw->placeOrigin();
    XRulerDraw(this, 100 + Pic_LabPvw->Stock.Dim[3] + 100, Pic_LabPvw->OriginY);
    SSPan_Flds->show();
    // Comes last, because the answer to this query draws the preview and turns PaintEnabled on,
    // after which changes count as edits.
    openLayoutQuery(Trimmed(FieldText(22)));
}

void F_CLabel::openLayoutQuery(const QString& name)
{
    // The source must be in place before Refresh, which runs the query and leads to
    // Dat_Layouts_Reposition.
    Dat_Layouts->RecordSource = LayoutQueryByName(name);
    Dat_Layouts->Refresh();
}

// The layout row of the label has been read (or found missing): the preview draws it, and the
// label has finished loading.
void F_CLabel::Dat_Layouts_Reposition()
{
    const dao::RecordsetPtr rs = Dat_Layouts->Recordset();
    // BOF and EOF true together mean an empty result, so no layout has that name. With only one of
    // them true the control stands past an end, and neither branch does anything.
    if (!rs || (rs->BOF() && rs->EOF_())) {
        Pic_LabPvw->hide();
        XPrompt(true, "Unable to Find Layout");
        gErrRec.Source = "Dat_Layouts_Reposition - Invalid Vosta Label Layout";
        gErrRec.Description = "Invalid Vosta Label Layout";
        ELogErrorQuiet(gErrRec);
    } else if (!rs->BOF() && !rs->EOF_()) {
        Pic_LabPvw->show();
        Pic_LabPvw->readLayout(*rs);
        redrawPreview();
    }
    // Reached on every path, a missing layout included, so the label's fields can still be edited
    // when it cannot be drawn.
    PaintEnabled = true;
}

// Unlike Commit, this makes the zero-row move even when nothing is marked changed.
void F_CLabel::redrawCurrentLabel() { WriteRecord(); }

void F_CLabel::redrawPreview()
{
    Pic_LabPvw->ShowGuides = Chk_Guides->isChecked();
    Pic_LabPvw->update();
}

// ---- the edit bookkeeping's view of the window --------------------------------------------------

void F_CLabel::clearPrintedReported()
{
    for (int box : {StatPrinted, StatReported}) {
        // The clearing is put into edit_ by the direct call to statusChanged, so it does not
        // depend on a click; DataChanged is not touched.
        SSChk_LabStat[box]->setChecked(false);
        statusChanged(box);
    }
}

dao::Database* F_CLabel::labelDatabase() { return Dat_Labs->Database().get(); }

bool F_CLabel::saveCurrentLabel()
{
    // A refused write leaves its values in edit_, so an empty edit_ is the sign that the label was
    // saved or had nothing pending.
    TriggerCommand(*this, Command::RecordSave);
    return edit_.isEmpty();
}

void F_CLabel::dropPendingEdit()
{
    // Both have to go: edit_ alone would leave DataChanged to trigger the rule and a write at the
    // next move. The boxes keep showing the dropped texts until a label is loaded again.
    edit_.clear();
    state_.DataChanged = false;
}

void F_CLabel::requeryAt(qint32 key)
{
    state_.RSFullCheck = true;
    SYNC_MatchPC(*Dat_Labs, key, LabelRecordSource(IMyIndex));
}

// ---- box events ---------------------------------------------------------------------------------

void F_CLabel::Txt_Field_Change(int box)
{
    if (!PaintEnabled)
        return;
    // Must run before the text is read for edit_, so that what is stored is the text with the
    // refused characters already removed.
    stripInvalidChars(box);
    if (kBoxFields[box].Stored)
        edit_.set(kBoxFields[box].Field, BoxStoredValue(box, FieldText(box)));
    SetLabChanged(*this, true);
    applyToolbar();
    // Boxes 25, 26 and 27 are the parts of the Cable ID, so a change composes it anew. That writes
    // box 12, which is below 25 and so does not start another round.
    if (box >= 25) {
        CIDCompose();
        redrawPreview();
    } else if (box <= 21 && gLayElemMap[box] != LayNoElement) {
        redrawPreview();
    }
}

// Pasted text meets the same rule as typed keys: quotes, wildcards and control characters go.
// A box nobody types into keeps what its picker put there (a layout name as the layout has it).
void F_CLabel::stripInvalidChars(int box)
{
    // Box 12 is composed from its parts, and the number in box 26 is checked by CID_TextNumCheck
    // when the focus leaves it.
    if (box == 12 || box == 26 || !kBoxFields[box].Editable)
        return;
    const bool multiLine = qobject_cast<QPlainTextEdit*>(Txt_Field[box]) != nullptr;
    const QString text = FieldText(box);
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text)
        if (!BoxCharRefused(ch, multiLine))
            kept += ch;
    if (kept.size() == text.size()) {
        // The limit is the field's length or the stored length, whichever is greater. With a
        // length of 50, a label stored with 80 characters is cut back to 80 when an 81st is typed,
        // while one stored with 30 is cut at 50. So an overlong stored text is not shortened
        // merely by being edited.
        if (multiLine && text.size() > kBoxFields[box].Length
            && text.size() > Txt_Field[box]->property("storedLength").toInt())
            SetFieldText(box, text.left(std::max<int>(kBoxFields[box].Length,
                                                      Txt_Field[box]->property("storedLength").toInt())));
        return;
    }
    // Replacing the text raises the change event again; with PaintEnabled false that inner call
    // returns at once. The earlier value is put back afterwards, not simply true.
    const bool painting = PaintEnabled;
    PaintEnabled = false;
    // SetFieldText would replace the stored length by that of the cleaned text, so it is saved
    // here and put back after the call.
    const int storedLength = Txt_Field[box]->property("storedLength").toInt();
    SetFieldText(box, kept);
    Txt_Field[box]->setProperty("storedLength", storedLength);
    PaintEnabled = painting;
}

void F_CLabel::Txt_Field_GotFocus(int box)
{
    // Sets up what the browse command offers for the box with the focus. An empty OTxtBoxField
    // means the box has nothing to browse, and quickJump_ is then false as well.
    quickJump_ = true;
    if (box == 0 || box == 4 || box == 6 || box == 7 || box == 11 || box == 24) {
        OTxtBoxField.clear();
        quickJump_ = false;
    } else if (box == 26) {
        OTxtBoxField = "LZZIN";
        OTxtBoxSQL.clear();
        OTxtBoxTitle = " and Quick Goto";
    } else {
        OTxtBoxField = box == 12 ? QStringLiteral("LZZIC") : kBoxFields[box].Field;
        // For box 12 this gives " Where LZZIC <> '' ", which leaves empty texts out; the number
        // field of box 26 gets no such condition, as it is no text to compare with ''.
        OTxtBoxSQL = " Where " + OTxtBoxField + " <> '' ";
        OTxtBoxTitle = " and Quick Goto";
    }
    SetMenuBar();
}

void F_CLabel::Txt_Field_LostFocus(int box)
{
    if (box != 26)
        return;
    CID_TextNumCheck(qobject_cast<QLineEdit*>(Txt_Field[26]));
    OTxtBoxField.clear();
}

// A key typed into a box: with editing off it may switch editing on (the key is dropped);
// with editing on the equipment and signal boxes open their type-ahead editor, the Cable ID
// box flips its tab page and the others drop what their field must not hold.  False drops
// the key.
bool F_CLabel::Txt_Field_KeyPress(int box, int& keyAscii, const QString& typed)
{
    // Editing rights are settled before anything looks at the box, so a key that only switched
    // editing on is not entered as well.
    if (!EnterEditMode(*this, state_.Toolbar.EditModeOn != 0, state_.Toolbar.shows(Command::AllowEdit), keyAscii))
        return false;
    // Equipment and signal texts come from the floating editor, so the key never reaches these
    // boxes; at most it opens the editor with the typed text as its start.
    if (box == 0 || box == 6 || box == 7) {
        if (FloatEditor::OpensOnKey(keyAscii))
            FloaterShow2(qint16(box), typed);
        return false;
    }
    if (box == 12) {
        cmd_action_Click(12);
        return false;
    }
    filterBoxCharacter(box, keyAscii);
    // The filters report a refused key by setting keyAscii to 0.
    return keyAscii != 0;
}

// The characters a box takes: digits in the number box, the valid characters elsewhere.
void F_CLabel::filterBoxCharacter(int box, int& keyAscii)
{
    // Codes from 128 up are not ASCII and skip the general filter, but the number box still tests
    // them and takes digits only.
    if (box == 26)
        XKeyDigitsOnly(keyAscii);
    else if (keyAscii < 128)
        XKeyFilterInvalid(keyAscii);
}

bool F_CLabel::eventFilter(QObject* watched, QEvent* event)
{
    // Searches by pointer, and the position found is the box number. Objects that are no text box
    // go to the base class.
    const auto found = std::find(Txt_Field.begin(), Txt_Field.end(), watched);
    if (found == Txt_Field.end())
        return LabelWindow::eventFilter(watched, event);
    const int box = int(found - Txt_Field.begin());
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that enter no text, such as the arrows, go to the widget unfiltered, as do select
        // and copy, so a locked box can still be read and copied. Delete and Tab are named because
        // they can carry a text of their own.
        if (key->text().isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab
            || key->key() == Qt::Key_Backtab || IsSelectOrCopyKey(key))
            return false;
        const QChar typed = key->text().front();
        // Every character beyond ASCII is passed as 128, so a letter such as é does not look like
        // a control key; the full text travels in the third argument.
        int keyAscii = typed.unicode() < 128 ? int(typed.unicode()) : 128;
        if (!Txt_Field_KeyPress(box, keyAscii, key->text()))
            return true;
        if (!key->matches(QKeySequence::Paste))
            return false;
        // The paste is done here after the key has passed the editing check, and the event is then
        // consumed, as the widget would otherwise insert the text a second time.
        PasteAsTyped(*Txt_Field[size_t(box)]);
        return true;
    }
    case QEvent::FocusIn:
        Txt_Field_GotFocus(box);
        break;
    case QEvent::FocusOut:
        Txt_Field_LostFocus(box);
        break;
    case QEvent::MouseButtonPress:
        // A click into the box whose editor is open keeps it open; a click into another box closes
        // it.
        if (floaters->isOpen() && floaters->openField() != box)
            FloatersHide();
        break;
    case QEvent::MouseButtonDblClick:
        if (box == 0 || box == 6 || box == 7)
            FloatersShow(qint16(box));
        break;
    default:
        break;
    }
    return false;
}

// ---- buttons, status boxes and Cable ID controls ------------------------------------------------

void F_CLabel::cmd_local_Click(int index)
{
    MainServices* main = XMainServices();
    switch (index) {
    case 0:
        // The label is written before the grid view opens, so that the grid reads the current
        // values, and its key is left in the slot for the grid to find.
        Commit();
        gDBSlots[IMyIndex].LabelLocatePending = currentPC_;
        if (main)
            main->openSlotView(IMyIndex, kKindLabelGrid);
        break;
    case 2:
    case 3:
        // Button 2 passes the equipment of end A and button 3 that of end B; the key is placed in
        // the slot before the schematic is opened.
        gDBSlots[IMyIndex].DZZCEPC = MiscNumber(index == 2 ? MiscEquipA : MiscEquipB);
        if (main)
            main->openSlotView(IMyIndex, kKindSchematic);
        break;
    case 4:
        HelpShowTopic(kHelpTopic);
        break;
    default:
        break;
    }
}

// A set mark is stored as -1, the value of True in DAO; loading accepts any value other than 0 as
// set.
void F_CLabel::statusChanged(int index) { edit_.set(kStatusFields[index], SSChk_LabStat[index]->isChecked() ? -1 : 0); }

void F_CLabel::SSChk_LabStat_Click(int index)
{
    // Printed and Reported go into edit_ without DataChanged, so marking a label does not count as
    // a change of its content. Tagged does, and Deleted is not handled by a click.
    if (index == StatPrinted || index == StatReported)
        statusChanged(index);
    if (index != StatTagged || !PaintEnabled)
        return;
    statusChanged(index);
    CountCodeChange();
    state_.DataChanged = true;
}

void F_CLabel::opt_cidmode_Click(int index)
{
    // CIDShow also calls this while a label loads; PaintEnabled is false then, so setting the
    // control is not taken for an edit.
    if (PaintEnabled)
        SetLabChanged(*this, true);
    applyToolbar();
    // The frame's tag is where CIDCompose and Dat_Labs_Validate read the mode, so it must be set
    // before composing, or the old mode would be used.
    frm_cidopt->setProperty("tag", QString::number(index));
    cid_.Mode = qint16(index);
    CIDCompose();
}

void F_CLabel::Cmb_CIDn0_Click()
{
    if (PaintEnabled)
        SetLabChanged(*this, true);
    applyToolbar();
    cid_.LeadZeros = qint16(Cmb_CIDn0->currentIndex());
    CIDCompose();
}

void F_CLabel::CIDCompose()
{
    // All parts are read again from the controls, so the caller need not prepare cid_. When
    // CID_Make refuses them, box 12 keeps the text it had.
    cid_.Mode = qint16(Val(frm_cidopt->property("tag").toString()));
    cid_.LeadZeros = qint16(Cmb_CIDn0->currentIndex());
    cid_.Text1 = FieldText(25);
    cid_.Text2 = FieldText(27);
    cid_.Number = qint32(Val(FieldText(26)));
    if (CID_Make(cid_))
        SetFieldText(12, cid_.CableID);
}

// Arriving at a label sets the Cable ID controls from its stored parts; box 12 shows the stored
// Cable ID, not one composed again.
void F_CLabel::CIDShow()
{
    qint32 mode = MiscNumber(MiscMode);
    // Modes run from 0 to 4 and leading zeros from 0 to 9; a stored value outside, such as mode 7,
    // falls back to the default and does not index past the option buttons.
    if (mode < 0 || mode > 4)
        mode = gCIDDefault.Mode;
    opt_cidmode[mode]->setChecked(true);
    // Called directly, so the frame's tag follows even when the option was already checked and
    // raises no signal.
    opt_cidmode_Click(mode);
    qint32 zeros = MiscNumber(MiscZeros);
    if (zeros < 0 || zeros > 9)
        zeros = gCIDDefault.LeadZeros;
    Cmb_CIDn0->setCurrentIndex(zeros);
    Cmb_CIDn0_Click();
    cid_.Mode = qint16(mode);
    cid_.LeadZeros = qint16(Cmb_CIDn0->currentIndex());
    cid_.Text1 = FieldText(25);
    cid_.Text2 = FieldText(27);
    cid_.Number = qint32(Val(FieldText(26)));
    // Has to be the last step, because both handlers called above have composed an ID into box 12.
    SetFieldText(12, misc_[MiscCableID].toString());
}

void F_CLabel::Pic_LabPvw_MouseDown(float x, float y)
{
    qint16 element = LayNoElement;
    if (!LayHitTest(x, y, element, Pic_LabPvw->Lines) || element == qint16(LayoutElement::FL))
        return;
    // An element without a box, or with a box this window does not have, leaves the focus where it
    // was.
    const qint16 box = gLayFieldMap[element];
    if (box < 0 || box >= kBoxCount || !Txt_Field[box])
        return;
    // A box on a tab page not shown brings its page forward first.
    for (QTabWidget* tabs : {C1Tab_GenCID, C1Tab_Pvw})
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->widget(page)->isAncestorOf(Txt_Field[box]))
                tabs->setCurrentIndex(page);
    // Follows the page change because a widget on a hidden page cannot take the focus yet.
    Txt_Field[box]->setFocus(Qt::MouseFocusReason);
}

// ---- locks and marks ----------------------------------------------------------------------------

void F_CLabel::EnabDisabFields(bool locked)
{
    const QColor colour = locked ? XColourToQColor(kLockedColour) : QColor(Qt::white);
    const auto paint = [](QWidget* box, const QColor& back) {
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, back);
        box->setPalette(colours);
    };
    for (int box = 0; box < kBoxCount; ++box) {
        if (!Txt_Field[box])
            continue;
        if (kBoxFields[box].Editable) {
            if (auto* line = qobject_cast<QLineEdit*>(Txt_Field[box]))
                line->setReadOnly(locked);
            else if (auto* text = qobject_cast<QPlainTextEdit*>(Txt_Field[box]))
                text->setReadOnly(locked);
            paint(Txt_Field[box], colour);
        } else if (box == 12 || box == 22 || box == 23) {
            paint(Txt_Field[box], XColourToQColor(kLockedColour));
        }
    }
    Cmb_CIDn0->setEnabled(!locked);
    for (QRadioButton* option : opt_cidmode)
        option->setEnabled(!locked);
    // With no label current StatusShowNone has disabled all status boxes, and calling
    // EnableStatusBoxes then would make Tagged clickable again.
    if (state_.RecCurrent && !currentGone_)
        EnableStatusBoxes(locked);
    // Buttons 0, 6 and 7 are left out and stay visible while the fields are locked.
    for (int box = 1; box < kBoxCount; ++box)
        if (Cmd_Action[box] && box != 6 && box != 7)
            Cmd_Action[box]->setVisible(!locked);
}

// Printed and Reported take a click only while the label may be changed, Tagged always, Deleted
// never (the Undelete command clears it).
void F_CLabel::EnableStatusBoxes(bool locked)
{
    SSChk_LabStat[StatPrinted]->setEnabled(!locked);
    SSChk_LabStat[StatReported]->setEnabled(!locked);
    SSChk_LabStat[StatDeleted]->setEnabled(false);
    SSChk_LabStat[StatTagged]->setEnabled(true);
}

// With no label current, or the current one gone, the strip shows no label's marks and its
// status boxes take no click.
void F_CLabel::StatusShowNone()
{
    cmd_unique->hide();
    for (QCheckBox* status : SSChk_LabStat) {
        status->setChecked(false);
        status->setEnabled(false);
    }
    // With the Deleted mark cleared just above, this call only takes the red off the headings and
    // the marker.
    DeletedStatusShow();
}

// A label marked deleted locks its fields, ends editing and shows red headings.
void F_CLabel::DeletedStatusShow()
{
    const bool deleted = SSChk_LabStat[StatDeleted]->isChecked();
    QPalette shape = Shp_Deleted->palette();
    shape.setColor(QPalette::Window, deleted ? QColor(255, 0, 0) : SSPan_Flds->palette().color(QPalette::Window));
    Shp_Deleted->setPalette(shape);
    if (deleted) {
        // Nothing here turns editing on again when the next label is not deleted; that takes a
        // call of setAllowEditing.
        state_.AllowUpdate = false;
        EnabDisabFields(true);
    }
    for (QLabel* heading : headings_) {
        QPalette text = heading->palette();
        text.setColor(QPalette::WindowText, deleted ? QColor(255, 0, 0) : QColor(0, 0, 0));
        heading->setPalette(text);
    }
}

bool F_CLabel::ConnectShow()
{
    try {
        const qint32 flow = MiscNumber(MiscFlow);
        img_flow->setPixmap(CLConnectPanel::Img_arrow(CLConnectPanel::flowPictureIndex(flow)));
        // A stored flow of 5, for example, is logged with the label's key and replaced by 0.
        // DataChanged is set by hand because SetMiscValue does not do it, and the correction is
        // written with the next commit or move.
        if (flow < 0 || flow > 2) {
            // A flow the label cannot hold is saved as "both ways"; the log says which label had it.
            SetMiscValue(MiscFlow, 0);
            state_.DataChanged = true;
            gErrRec = {0,
                       "Signal flow " + QString::number(flow) + " of label " + QString::number(currentPC_)
                           + " is not valid and is saved as 0",
                       "f_clabel ConnectShow"};
            ELogErrorQuiet(gErrRec);
        }
        dao::Database* db = labelDatabase();
        const qint32 ends[] = {MiscNumber(MiscEquipA), MiscNumber(MiscEquipB)};
        if (db) {
            // One read-only recordset of the equipment table serves both ends and is opened only
            // when there is a database.
            const dao::RecordsetPtr equipment = db->OpenRecordset("TEQ", dao::dbOpenDynaset, dao::dbReadOnly);
            for (int end = 0; end < 2; ++end) {
                EQ_GetEqIOCount(*db, equipment.get(), *VSFG_Connects[end], ends[end], kLockedColour);
                VSFG_Connects[end]->setCurrentIndex(QModelIndex());
            }
        }
        // `fore` and `back` are positions in misc_, not colours. A box without equipment or signal
        // is shown black on the locked colour, whatever colours are stored.
        const auto colourBox = [this](int box, bool none, int fore, int back) {
            QPalette colours = Txt_Field[box]->palette();
            colours.setColor(QPalette::Text, none ? QColor(Qt::black) : XColourToQColor(MiscNumber(fore)));
            colours.setColor(QPalette::Base, XColourToQColor(none ? kLockedColour : MiscNumber(back)));
            Txt_Field[box]->setPalette(colours);
        };
        // End A in box 0 takes its text colour from value 16 and its background from 15, end B in
        // box 7 from 18 and 17, and the signal in box 6 from 14 and 13.
        colourBox(0, ends[0] == 0, 16, 15);
        colourBox(7, ends[1] == 0, 18, 17);
        colourBox(6, MiscNumber(MiscSignal) == 0, 14, 13);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clabel ConnectShow");
        return false;
    }
}

void F_CLabel::FloatersShow(qint16 box, const QString& startText)
{
    QWidget* field = Txt_Field[box];
    const QRect editor(field->mapTo(this, QPoint(0, 0)), field->size());
    // The bottom of a QRect is its last pixel row, so one more pixel puts the list directly under
    // the box: top 100 and height 20 give a bottom of 119 and a list from 120.
    const QRect list(editor.bottomLeft() + QPoint(0, 1), QSize(editor.width(), CLFloatEditors::listHeightPixels()));
    floaters->FloatersShow(box, state_.AllowUpdate, editor, list, startText);
}

void F_CLabel::FloaterShow2(qint16 box, const QString& typed)
{
    // Only a character from the blank upwards opens the editor, so Backspace or Enter does not,
    // and an editor already open is not started over.
    if (!floaters->isOpen() && !typed.isEmpty() && typed.front() >= QChar(' '))
        FloatersShow(box, typed);
}

void F_CLabel::FloatersHide() { floaters->FloatersHide(); }

void F_CLabel::UniqueButtonShow()
{
    // A mask of 0 means the unique test found nothing. Otherwise the button appears with a beep,
    // each time such a label is loaded.
    if (MiscNumber(MiscUnique) == 0) {
        cmd_unique->hide();
        return;
    }
    cmd_unique->show();
    ELogBeep(1);
}

void F_CLabel::setAllowEditing(bool on)
{
    state_.AllowUpdate = on;
    EnabDisabFields(!on);
    // Passes the present flag back unchanged, so switching editing on or off neither adds nor
    // loses a pending change.
    SetLabChanged(*this, state_.DataChanged);
    applyToolbar();
}
