#include "recwin/FM_LabFBrowse.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "platform/dao/Database.h"
#include "recwin/M_FieldBrowse.h"
#include "platform/ui/ControlAction.h"

namespace {
constexpr int kButtonWidth = 90;
constexpr int kMargin = 6;
}  // namespace

FM_LabFBrowse::FM_LabFBrowse(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("FM_LabFBrowse { background: #C0C0C0; }"));
    // Qt delivers the resize event with the first show, so the children that resizeEvent lays out
    // exist by then.
    resize(315, 316);
    txt_search = new QLineEdit(this);
    txt_search->setToolTip(QStringLiteral("Search/Find"));
    Lst_FieldDat = new QListWidget(this);
    Lst_FieldDat->hide();
    const char* captions[] = {"&Ok", "&Cancel", "Page &Up", "Page &Down"};
    for (size_t i = 0; i < Cmd_Action.size(); ++i) {
        Cmd_Action[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Cmd_Action[i]->setAutoDefault(false);
    }
    Cmd_Action[0]->setEnabled(false);
    Cmd_Action[1]->setDefault(true);  // Enter and Esc both cancel
    Cmd_Action[2]->hide();
    Cmd_Action[3]->hide();
    ConnectAction(Cmd_Action[0], &QPushButton::clicked, this, [this] { ok(); });
    connect(Cmd_Action[1], &QPushButton::clicked, this, &QDialog::reject);
    ConnectAction(Cmd_Action[2], &QPushButton::clicked, this, [this] { fillPage(false); });
    ConnectAction(Cmd_Action[3], &QPushButton::clicked, this, [this] { fillPage(true); });
    connect(Lst_FieldDat, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        updateOk();
        // setText does not emit textEdited, so the search does not run again. If it did, clicking
        // the second of two equal rows would jump back to the first.
        if (Lst_FieldDat->hasFocus())
            txt_search->setText(item->text());
    });
    connect(Lst_FieldDat, &QListWidget::itemDoubleClicked, this, [this] {
        // Ok's state is the gate for double-clicks too: when IShowOkButton is false, a
        // double-click chooses nothing.
        updateOk();
        if (Cmd_Action[0]->isEnabled())
            ok();
    });
    connect(txt_search, &QLineEdit::textEdited, this, &FM_LabFBrowse::search);
}

void FM_LabFBrowse::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; only the first show loads. The title waits until here
    // because ITitle is set after construction.
    if (loaded_)
        return;
    setWindowTitle(ITitle);
    XFormCentre(this);
    loadRows();
}

void FM_LabFBrowse::loadRows()
{
    // Set before the query runs, so a failed load is not tried again at the next show.
    loaded_ = true;
    if (!Idb)
        return;
    try {
        rs_ = Idb->OpenRecordset(ISQL, dao::dbOpenSnapshot);
        // BOF and EOF together mean no records; the list and both page buttons then stay hidden.
        if (rs_->BOF() && rs_->EOF_())
            return;
        // A DAO snapshot knows its full count only after MoveLast. The clone has its own position,
        // so rs_ stays on the first record for fillPage.
        const dao::RecordsetPtr counter = rs_->Clone();
        counter->MoveLast();
        total_ = counter->RecordCount();
        const bool paged = INumEntries < total_;
        Cmd_Action[2]->setVisible(paged);
        Cmd_Action[3]->setVisible(paged);
        fillPage(true);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("F FieldBrowse Form_Activate"));
    }
}

// Fills the list with up to INumEntries rows from the current position, first stepping back when
// `forward` is false. With 120 records and pages of 50, the third page shows 20 rows and ends at
// EOF; going back moves 50 + 20 = 70 records, to the 51st, where the second page starts.
void FM_LabFBrowse::fillPage(bool forward)
{
    if (!rs_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const int shown = Lst_FieldDat->count();
        Lst_FieldDat->clear();
        if (!forward) {
            // Back over the page on show and one page more.
            for (int i = 0; i < INumEntries + shown && !rs_->BOF(); ++i)
                rs_->MovePrevious();
            // Running past the start means there is less than a full step behind; reading restarts
            // at the first record, so paging up from the first page shows it again.
            if (rs_->BOF())
                rs_->MoveFirst();
        }
        for (int added = 0; added < INumEntries && !rs_->EOF_(); ++added) {
            auto* item = new QListWidgetItem(rs_->Fields(IFldName).Value().toString(), Lst_FieldDat);
            // The id column is read only when the query was built to include it.
            if (IGetPC)
                item->setData(Qt::UserRole, rs_->Fields(IPCFldName).Value());
            rs_->MoveNext();
        }
        if (total_ > INumEntries) {
            Cmd_Action[3]->setVisible(!rs_->EOF_());
            Cmd_Action[2]->setVisible(!rs_->BOF());
        }
        Lst_FieldDat->setVisible(Lst_FieldDat->count() > 0);
        // Clearing the list dropped the selection, so Ok has to be worked out again.
        updateOk();
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("F FieldBrowse Form_Activate"));
    }
    // Qt stacks override cursors, so this sits after the catch to undo the wait cursor on the
    // error path as well.
    QApplication::restoreOverrideCursor();
}

// Selects the first row that begins with the typed text, ignoring case. It looks only at the page
// on show, not at the rest of the recordset.
void FM_LabFBrowse::search(const QString& text)
{
    // Dropping the old selection first leaves nothing selected, and Ok disabled, when no row
    // matches.
    Lst_FieldDat->clearSelection();
    Lst_FieldDat->setCurrentRow(-1);
    // Every string starts with an empty one, so without this test clearing the box would select
    // the first row. Only the test trims: leading spaces count in the comparison.
    if (!text.trimmed().isEmpty())
        for (int row = 0; row < Lst_FieldDat->count(); ++row)
            if (Lst_FieldDat->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
                Lst_FieldDat->setCurrentRow(row);
                Lst_FieldDat->scrollToItem(Lst_FieldDat->item(row));
                break;
            }
    updateOk();
}

void FM_LabFBrowse::updateOk()
{
    // isVisibleTo asks whether the list would show within the dialog, so the answer does not
    // depend on the dialog itself being on screen yet.
    Cmd_Action[0]->setEnabled(IShowOkButton && Lst_FieldDat->isVisibleTo(this)
                              && !Lst_FieldDat->selectedItems().isEmpty());
}

void FM_LabFBrowse::ok()
{
    const QList<QListWidgetItem*> chosen = Lst_FieldDat->selectedItems();
    if (chosen.isEmpty()) {
        reject();
        return;
    }
    ONewString = chosen.front()->text();
    if (IGetPC)
        ONewPC = chosen.front()->data(Qt::UserRole).toInt();
    // Browse goes by this flag and not by the result of exec, so it must be cleared before the
    // dialog closes.
    OCancel = false;
    accept();
}

void FM_LabFBrowse::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int inner = event->size().width();
    // At the starting width of 315 the box gets 315 - 90 - 18 = 207 pixels and the buttons start
    // at 219. Below a width of 208 the box keeps its minimum of 100.
    const int boxWidth = std::max(100, inner - kButtonWidth - 3 * kMargin);
    txt_search->setGeometry(kMargin, kMargin, boxWidth, txt_search->sizeHint().height());
    const int listTop = txt_search->geometry().bottom() + kMargin;
    Lst_FieldDat->setGeometry(kMargin, listTop, boxWidth, std::max(100, event->size().height() - listTop - kMargin));
    const int left = inner - kButtonWidth - kMargin;
    const int height = Cmd_Action[0]->sizeHint().height();
    // Page Up takes the top place, with Ok and Cancel below it; Page Down stays at the bottom
    // edge.
    Cmd_Action[0]->setGeometry(left, kMargin + height + kMargin, kButtonWidth, height);
    Cmd_Action[1]->setGeometry(left, kMargin + 2 * (height + kMargin), kButtonWidth, height);
    Cmd_Action[2]->setGeometry(left, kMargin, kButtonWidth, height);
    Cmd_Action[3]->setGeometry(left, event->size().height() - height - kMargin, kButtonWidth, height);
}

namespace {

// Runs the dialog for both public functions. `recordId` works both ways: -1 on entry means no id
// is wanted, and any other value, such as 0, asks for one and is replaced by the chosen record's.
// False covers both a cancel and a logged error, and `value` and `recordId` are then unchanged.
bool Browse(dao::Database& db, const QString& field, const QString& table, QString& value, qint32 pageSize,
            const QString& title, bool showOk, qint32& recordId, const QString& criteria, const QString& source)
{
    try {
        FM_LabFBrowse dialog;
        dialog.Idb = &db;
        const bool withRecordId = recordId != -1;
        dialog.ISQL = FieldBrowseQuery(field, table, withRecordId, criteria);
        dialog.ITitle = "Viewing: " + title;
        dialog.INumEntries = qint16(pageSize);
        dialog.IFldName = field;
        dialog.IShowOkButton = showOk;
        dialog.IGetPC = withRecordId;
        dialog.IPCFldName = withRecordId ? QStringLiteral("G_TZZPC") : QString();
        dialog.exec();
        if (dialog.OCancel)
            return false;
        value = dialog.ONewString;
        if (withRecordId)
            recordId = dialog.ONewPC;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
        return false;
    }
}

}  // namespace

bool FieldBrowse(dao::Database& db, const QString& field, const QString& table, QString& value, qint32 pageSize,
                 const QString& title, bool showOk, qint32& recordId, const QString& criteria)
{
    return Browse(db, field, table, value, pageSize, title, showOk, recordId, criteria, QStringLiteral("FieldBrowse"));
}

// Differs from FieldBrowse in its fixed table "A" and in the name under which errors are logged.
bool LabelFieldBrowse(dao::Database& db, const QString& field, QString& value, qint32 pageSize, const QString& title,
                      bool showOk, qint32& recordId, const QString& criteria)
{
    return Browse(db, field, QStringLiteral("A"), value, pageSize, title, showOk, recordId, criteria,
                  QStringLiteral("LabelFieldBrowse"));
}
