/*
 * Runs the modal editor for the document list of one equipment. EQUDOC_Show reads the stored
 * string, passes it in through IODocStr, runs the dialog and stores the string only if it came
 * back different. While the dialog is open the list widget is the working copy: Form_Load unpacks
 * the string into it, the entry methods change its rows, and done packs them again and asks
 * whether to keep them. ICaption, IMyIndex and IODocStr must be set before the first show, because
 * showEvent starts the load.
 */
#include "equipment/fm_equdoc.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "equipment/m_equdoc.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"
#include "platform/ui/ControlAction.h"

namespace {

// A web address or a path as stored: paths open as local files, the rest as typed.
bool openWithDesktop(const QString& document)
{
    // AssumeLocalFile takes text without a scheme as a file path even when no such file exists; a
    // relative path is resolved against the current directory.
    const QUrl url = QUrl::fromUserInput(document, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace

// Shared by all instances and assignable: viewEntry calls through it, so a replacement changes how
// every dialog opens its documents.
std::function<bool(const QString&)> fm_equdoc::OpenDocument = openWithDesktop;

fm_equdoc::fm_equdoc(QWidget* parent) : QDialog(parent)
{
    setObjectName("fm_equdoc");
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    resize(TwipsToPixelsX(6510), TwipsToPixelsY(6390));
    auto* layout = new QVBoxLayout(this);
    tbar_main = new QToolBar(this);
    tbar_main->setObjectName("tbar_main");
    const std::pair<const char*, QString> kButtons[] = {
        {"VIEW", tr("View Document")}, {"NEW", tr("Add Document")},    {"EDIT", tr("Edit Document / Location")},
        {"SAVE", tr("Save")},          {"DEL", tr("Delete Document")}, {"HELP", tr("Help")}};
    // The key is the button's text, its object name and its index in `buttons`. The map must be
    // full before TBar_Init can run, since that method uses the looked-up pointers unchecked.
    for (const auto& [key, tip] : kButtons) {
        QAction* action = tbar_main->addAction(QString::fromLatin1(key));
        action->setObjectName(key);
        action->setToolTip(tip);
        // The key is captured as a copy, because the loop variable is gone by the time the button
        // is clicked.
        ConnectAction(action, &QAction::triggered, this,
                      [this, k = QString::fromLatin1(key)] { tbar_main_ButtonClick(k); });
        buttons[QString::fromLatin1(key)] = action;
    }
    buttons["HELP"]->setVisible(false);
    lst_docco = new QListWidget(this);
    lst_docco->setObjectName("lst_docco");
    QPalette tip = lst_docco->palette();
    tip.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    lst_docco->setPalette(tip);
    connect(lst_docco, &QListWidget::itemSelectionChanged, this, &fm_equdoc::TBar_Init);
    connect(lst_docco, &QListWidget::itemDoubleClicked, this, &fm_equdoc::viewEntry);
    layout->addWidget(tbar_main);
    layout->addWidget(lst_docco, 1);
    lst_docco->installEventFilter(this);
}

// A dialog can receive more than one show event; loaded_ keeps a later one from appending the
// entries again.
void fm_equdoc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!loaded_)
        Form_Load();
}

void fm_equdoc::Form_Load()
{
    loaded_ = true;
    try {
        setWindowTitle("Documentation for: " + ICaption);
        for (const QString& entry : EQDOC_unpackstring(IODocStr.trimmed()))
            lst_docco->addItem(entry);
        if (lst_docco->count() > 0)
            lst_docco->setCurrentRow(0);
        // Needed for an empty list, where no selection change arrives to set the buttons.
        TBar_Init();
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceEquipDoc], -1);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("fm_equdoc Form_Load"));
    }
}

QStringList fm_equdoc::entries() const
{
    QStringList list;
    for (int i = 0; i < lst_docco->count(); ++i)
        list << lst_docco->item(i)->text();
    return list;
}

// A list can keep a current row that is no longer selected, so both are tested; the row test comes
// first because currentItem is null without a current row.
bool fm_equdoc::selected() const { return lst_docco->currentRow() >= 0 && lst_docco->currentItem()->isSelected(); }

void fm_equdoc::TBar_Init()
{
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    // Each entry counts its trimmed length plus one CR. A list within the entry limits packs to at
    // most 32 × 510 = 16320 characters, below 16384, so only a longer stored list can turn this
    // off.
    const bool shortEnough = EQDOC_packstring(entries()).size() < kEQDocMaxPacked;
    const bool view = selected();
    buttons["VIEW"]->setEnabled(view);
    buttons["NEW"]->setEnabled(lst_docco->count() < kEQDocMaxEntries && slot.PUZZTA != 0 && shortEnough);
    buttons["EDIT"]->setEnabled(slot.PUZZTE != 0 && view);
    buttons["SAVE"]->setEnabled(shortEnough);
    buttons["DEL"]->setEnabled(slot.PUZZTD != 0 && view);
}

void fm_equdoc::tbar_main_ButtonClick(const QString& key)
{
    try {
        if (key == "VIEW")
            viewEntry();
        else if (key == "NEW")
            newEntry();
        else if (key == "EDIT")
            editEntry();
        else if (key == "DEL")
            deleteEntry();
        else if (key == "SAVE")
            close();
        // Editing an entry changes the packed length without changing the selection, so the
        // buttons are set again after each command. SAVE itself only closes; the question and the
        // packing happen in done.
        TBar_Init();
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("fm_equdoc tbar_main_ButtonClick"));
    }
}

void fm_equdoc::viewEntry()
{
    if (!selected())
        return;
    if (!OpenDocument(lst_docco->currentItem()->text()))
        XPrompt(true, tr("Unable to find Document"));
}

void fm_equdoc::newEntry()
{
    if (lst_docco->count() > kEQDocMaxEntries - 1)
        return;
    // The result is the position of the chosen caption, 0 or 1; with any other value nothing is
    // added.
    const qint16 choice = PopupMenuGroups({tr("Document"), tr("Web Site")});
    if (choice == 0) {
        FileDialogRequest request;
        request.filter = "Files (*)";
        request.fileMustExist = true;
        request.pathMustExist = true;
        const std::optional<QString> path = ShowFileDialog(request);
        if (path)
            appendEntry(EQDOC_NewEntry(entries(), path->trimmed()));
    } else if (choice == 1) {
        const QString text = InputBox(tr("Web Site"), tr("Documentation"), QString()).trimmed();
        if (!text.isEmpty())
            appendEntry(EQDOC_NewEntry(entries(), text));
    }
}

void fm_equdoc::appendEntry(const QString& entry)
{
    if (entry.isEmpty())
        return;
    lst_docco->addItem(entry);
    // Selecting the new row also refreshes the buttons through itemSelectionChanged.
    lst_docco->setCurrentRow(lst_docco->count() - 1);
}

void fm_equdoc::editEntry()
{
    if (!selected())
        return;
    QListWidgetItem* item = lst_docco->currentItem();
    const QString text = InputBox(tr("Edit"), tr("Documentation"), item->text()).trimmed();
    // An empty answer or a refused text comes back empty, and the entry then keeps its old text.
    const QString entry = EQDOC_NewEntry(entries(), text);
    if (!entry.isEmpty())
        item->setText(entry);
}

void fm_equdoc::deleteEntry()
{
    if (!selected())
        return;
    const int row = lst_docco->currentRow();
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete lst_docco->takeItem(row);
    if (lst_docco->count() == 0)
        return;
    // The next entry moves into the freed row; after deleting the last of five (row 4), row 3
    // becomes current.
    lst_docco->setCurrentRow(std::min(row, lst_docco->count() - 1));
}

// Whatever closes the dialog: a changed list is offered for saving.
void fm_equdoc::done(int result)
{
    // The question below runs its own event loop, in which a second close request could arrive
    // here. closing_ is not reset, so a dialog object serves for one showing.
    if (closing_)
        return;
    closing_ = true;
    const QString packed = EQDOC_packstring(entries());
    if (packed != IODocStr
        && MsgBox(tr("Documentation references have changed"), vb::vbYesNo | vb::vbQuestion, tr("Save Changes"))
               == vb::vbYes)
        IODocStr = packed;
    // Runs before the base class hides the dialog and ends the modal loop.
    XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceEquipDoc], 0);
    QDialog::done(result);
}

// Enter views the selected document, Escape closes; both are swallowed.
bool fm_equdoc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            viewEntry();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EQUDOC_Show(dao::Database& db, qint16 slot, const QString& caption, qint32 pc)
{
    QString stored;
    if (!gSQL_GetEqDocStr(db, pc, stored))
        return;
    fm_equdoc dialog;
    dialog.ICaption = caption;
    dialog.IMyIndex = slot;
    dialog.IODocStr = stored;
    ExecModal(dialog);
    // A declined save leaves the field as it is.
    if (dialog.IODocStr != stored)
        EQDOC_Store(db, pc, dialog.IODocStr);
}
