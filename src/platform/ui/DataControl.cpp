/*
 * Ties one recordset to arrow buttons, a caption and a list of bound fields. The buttons only ask
 * the recordset to move; the two callbacks that watch() sets on it lead to aboutToMove(), which
 * can refuse the move, and to moved(), which refills the fields and raises Reposition. The
 * recordset is replaced through watch(), so that the callbacks stay with the current one. Errors
 * from opening, searching, saving and moving end in reportError() instead of reaching the caller.
 */
#include "platform/ui/DataControl.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "platform/dao/DBEngine.h"
#include "platform/prompts/Prompts.h"
#include "platform/prompts/UserAction.h"

DataControl::DataControl(QWidget* parent) : QWidget(parent), caption_(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    struct Button {
        const char* text;
        const char* name;  // what it does, in the user's words
        int action;
    };
    const Button leading[] = {{"|<", "Go to First Record", vb::vbDataActionMoveFirst},
                              {"<", "Go to Previous Record", vb::vbDataActionMovePrevious}};
    const Button trailing[] = {{">", "Go to Next Record", vb::vbDataActionMoveNext},
                               {">|", "Go to Last Record", vb::vbDataActionMoveLast}};
    const auto addButton = [&](const Button& design) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromLatin1(design.text));
        // The name and action are captured by value, because `design` refers to an array local to
        // the constructor, gone by the time of a click.
        connect(button, &QToolButton::clicked, this,
                [this, name = QString::fromLatin1(design.name), action = design.action] {
                    const UserAction named(name);
                    move(action);
                });
        layout->addWidget(button);
    };
    for (const Button& design : leading)
        addButton(design);
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption_, 1);
    for (const Button& design : trailing)
        addButton(design);
}

// The callbacks hold `this`, and others may still share the recordset, so they are taken off
// before the control goes.
DataControl::~DataControl() { watch(nullptr); }

void DataControl::watch(const dao::RecordsetPtr& recordset)
{
    // Clearing comes before setting, so passing the recordset already held leaves it watched.
    if (recordset_)
        recordset_->setMoveWatcher({}, {});
    recordset_ = recordset;
    if (recordset_)
        recordset_->setMoveWatcher([this](int action) { return aboutToMove(action); }, [this] { moved(); });
}

void DataControl::Refresh(const QString& criteria)
{
    try {
        // Without a recordset from here on, a failed opening leaves none behind, and the moved()
        // at the end then blanks the fields.
        watch(nullptr);
        if (!database_ || !database_->isOpenAs(DatabaseName, Exclusive, ReadOnly)) {
            database_.reset();
            database_ = DatabaseOpener
                            ? DatabaseOpener(DatabaseName, Exclusive, ReadOnly)
                            : dao::DBEngine().Workspaces(0).OpenDatabase(DatabaseName, Exclusive, ReadOnly, Connect);
        }
        watch(openRecordset(criteria));
    } catch (const VbError& error) {
        reportError(error);
    }
    moved();
}

dao::RecordsetPtr DataControl::openRecordset(const QString& criteria)
{
    const dao::RecordsetPtr opened =
        database_->OpenRecordset(RecordSource, RecordsetType, ReadOnly ? dao::dbReadOnly : 0);
    // An empty recordset is returned unsearched.
    if (criteria.isEmpty() || opened->EOF_())
        return opened;
    // Placed before the controls watch it, so that they hear of the record found alone.
    try {
        opened->FindFirst(criteria);
    } catch (const VbError& error) {
        // Only the search failed: the recordset is still returned and shown.
        reportError(error);
    }
    return opened;
}

void DataControl::setRecordset(const dao::RecordsetPtr& recordset)
{
    watch(recordset);
    moved();
}

BoundField* DataControl::bind(QWidget* control, const QString& dataField)
{
    auto* field = new BoundField(control, dataField, this);
    bound_.push_back(field);
    UpdateControls();
    return field;
}

void DataControl::UpdateControls()
{
    if (bound_.empty())
        return;  // asks the recordset nothing: a grid over it reads what it shows
    const bool current = recordset_ && !recordset_->BOF() && !recordset_->EOF_();
    for (BoundField* field : bound_) {
        QVariant value;
        // Caught field by field, so one unreadable field does not keep the others from being
        // filled.
        try {
            if (current)
                value = recordset_->Fields(field->DataField()).Value();
        } catch (const VbError&) {
            // A record deleted elsewhere, a field the source lacks: the control shows nothing.
        }
        field->show(value);
    }
}

void DataControl::UpdateRecord() { saveBoundFields(); }

bool DataControl::boundFieldsChanged() const
{
    return std::any_of(bound_.begin(), bound_.end(), [](const BoundField* field) { return field->DataChanged(); });
}

bool DataControl::aboutToMove(int action)
{
    // Here -1 stands for true. Handlers get both values by reference, and setting `save` to 0
    // drops the edits.
    int save = boundFieldsChanged() ? -1 : 0;
    emit Validate(action, save);
    if (action == vb::vbDataActionCancel)
        return false;
    // Asked again, since a handler may have altered the fields; a failed save refuses the move.
    if (save != 0 && boundFieldsChanged())
        return saveBoundFields();
    for (BoundField* field : bound_)
        field->setDataChanged(false);
    return true;
}

void DataControl::moved()
{
    // A handler may refresh this control (a window activated by it catches up with changes): the
    // record set that moved stays alive until the notice ends, for its own move is still running.
    const dao::RecordsetPtr moving = recordset_;
    UpdateControls();
    emit Reposition();
}

bool DataControl::saveBoundFields()
{
    if (!recordset_ || !boundFieldsChanged())
        return true;
    try {
        // An edit already under way is continued, not started anew.
        if (recordset_->EditMode() == dao::dbEditNone)
            recordset_->Edit();
        for (BoundField* field : bound_)
            if (field->DataChanged())
                if (const auto value = field->value())
                    recordset_->Fields(field->DataField()).setValue(*value);
        recordset_->Update();
    } catch (const VbError& error) {
        // Edit() itself may have failed, leaving nothing to cancel.
        if (recordset_->EditMode() != dao::dbEditNone)
            recordset_->CancelUpdate();
        reportError(error);
        // The fields keep their changed marks, so the save can be tried again.
        return false;
    }
    for (BoundField* field : bound_)
        field->setDataChanged(false);
    return true;
}

void DataControl::move(int action)
{
    if (!recordset_ || recordset_->RecordCount() == 0)
        return;
    try {
        const qint32 position = recordset_->AbsolutePosition();
        // Positions count from 0: with 5 records the last is 4, where Next does nothing, just as
        // Previous does nothing at 0.
        const bool atLast = position == recordset_->RecordCount() - 1;
        switch (action) {
        case vb::vbDataActionMoveFirst:
            recordset_->MoveFirst();
            break;
        case vb::vbDataActionMovePrevious:
            if (position != 0)
                recordset_->MovePrevious();
            break;
        case vb::vbDataActionMoveNext:
            if (!atLast)
                recordset_->MoveNext();
            break;
        default:
            recordset_->MoveLast();
            break;
        }
    } catch (const VbError& error) {
        reportError(error);
    }
}

void DataControl::reportError(const VbError& error)
{
    // Preset to display, so the message appears unless a handler changes the response.
    int response = vb::vbDataErrDisplay;
    emit Error(error, response);
    if (response == vb::vbDataErrDisplay)
        MsgBox(UserActionSays(error.Description), vb::vbExclamation, Caption());
}
