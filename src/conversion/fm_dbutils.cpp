#include "conversion/fm_dbutils.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "core/M_Help.h"
#include "core/data/M_System.h"
#include "core/M_SystemFileinfo.h"
#include "core/M_XScreen.h"
#include "platform/prompts/UserAction.h"
#include "platform/ui/ControlAction.h"

namespace {

const QString kCaption = QStringLiteral("Database Utilities");
const QString kSelectedCaption = QStringLiteral("Datatbase Utilities");
// The extension of the files the list offers, as its pattern "*.CLD" ends.
const QString kListedExtension = QStringLiteral("CLD");
constexpr qint16 kHelpTopic = 3;

enum Action { Copy, Rename, Delete, Defragment, Repair, Help, Exit };

struct ActionButton {
    const char* caption;
    const char* toolTip;
};

const ActionButton kActionButtons[] = {
    {"&Copy", "Create a Copy of a Database"},
    {"Re&name", "Rename a Database"},
    {"&Delete", "Delete a Database"},
    {"De&Frag", "Defragment and Tidy a Database"},
    {"&Repair", "Verify and Repair a Database"},
    {"&Help", ""},
    {"E&xit", ""},
};
constexpr int kFileActions = Repair + 1;
constexpr int kFolderIndent = 2;

// A name the file list lets the user select: one extension dot, three characters from the end,
// and the extension of the list's pattern.
bool IsSelectableName(const QString& name)
{
    return !name.isEmpty() && name.indexOf('.') == name.size() - 4
           && name.right(3).compare(kListedExtension, Qt::CaseInsensitive) == 0;
}

// The folders from the root down to `path`, each as its full path.
QStringList FolderChain(const QString& path)
{
    QStringList chain;
    for (QDir dir(path);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    return chain;
}

QString FolderCaption(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

}  // namespace

fm_dbutils::fm_dbutils(QWidget* parent) : QDialog(parent)
{
    setObjectName("fm_dbutils");
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildControls();
    XFormCentre(this);
    FileSelect(QString());
    loadStartFolder();
}

void fm_dbutils::buildControls()
{
    drl_Drive = new QComboBox(this);
    drl_Drive->setObjectName("drl_Drive");
    dirl_Dirs = new QListWidget(this);
    dirl_Dirs->setObjectName("dirl_Dirs");
    dirl_Dirs->installEventFilter(this);
    flb_files = new QListWidget(this);
    flb_files->setObjectName("flb_files");
    txt_finfo = new QPlainTextEdit(this);
    txt_finfo->setObjectName("txt_finfo");
    txt_finfo->setReadOnly(true);
    txt_finfo->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QVBoxLayout;
    for (int index = 0; index < int(std::size(kActionButtons)); ++index) {
        auto* button = new QPushButton(tr(kActionButtons[index].caption), this);
        button->setObjectName(QString("cmd_action(%1)").arg(index));
        button->setToolTip(kActionButtons[index].toolTip);
        button->setAutoDefault(false);
        // Each button is the user's action of its own, though the window runs within the command
        // that opened it: a failure reads "<button>: <cause>".
        connect(button, &QPushButton::clicked, this, [this, button, index] {
            const UserAction action(ControlActionName(button));
            actionClicked(index);
        });
        buttons->addWidget(button);
        cmd_action << button;
    }
    cmd_action[Exit]->setDefault(true);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Drive:"), this), 0, 0);
    grid->addWidget(drl_Drive, 1, 0);
    grid->addWidget(dirl_Dirs, 2, 0);
    grid->addWidget(new QLabel(tr("Databases:"), this), 0, 1);
    grid->addWidget(flb_files, 1, 1, 2, 1);
    grid->addWidget(txt_finfo, 3, 0, 1, 2);
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->setRowStretch(2, 1);
    resize(620, 460);

    fillDriveList();
    connect(drl_Drive, &QComboBox::currentIndexChanged, this, &fm_dbutils::driveChanged);
    connect(dirl_Dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolderPath(item->data(Qt::UserRole).toString()); });
    connect(flb_files, &QListWidget::itemSelectionChanged, this, &fm_dbutils::fileClicked);
}

// The window opens on the last folder used; when that is gone, on the projects folder's drive.
void fm_dbutils::loadStartFolder()
{
    if (setFolderPath(gLastDir))
        return;
    showDriveOf(SysGetProjDir());
    setFolderPath(drl_Drive->currentData().toString());
}

// The drives of this system are its mounted volumes, each by its root folder.
void fm_dbutils::fillDriveList()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    roots.sort();
    const QSignalBlocker quiet(drl_Drive);
    for (const QString& root : roots)
        drl_Drive->addItem(root, root);
}

void fm_dbutils::showDriveOf(const QString& path)
{
    const int index = drl_Drive->findData(QStorageInfo(path).rootPath());
    const QSignalBlocker quiet(drl_Drive);
    drl_Drive->setCurrentIndex(index);
}

void fm_dbutils::driveChanged(int index)
{
    FileSelect(QString());
    if (!setFolderPath(drl_Drive->itemData(index).toString()))
        showDriveOf(folder_);
}

bool fm_dbutils::setFolderPath(const QString& path)
{
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isDir() || !folder.isReadable())
        return false;
    FileSelect(QString());
    folder_ = folder.absoluteFilePath();
    showDriveOf(folder_);
    fillFolderList();
    refreshFileList();
    return true;
}

// The folder list shows the chain of folders down to the current one, then its sub-folders.
void fm_dbutils::fillFolderList()
{
    dirl_Dirs->clear();
    const QStringList chain = FolderChain(folder_);
    for (int depth = 0; depth < chain.size(); ++depth) {
        auto* item = new QListWidgetItem(QString(depth * kFolderIndent, ' ') + FolderCaption(chain[depth]), dirl_Dirs);
        item->setData(Qt::UserRole, chain[depth]);
    }
    dirl_Dirs->setCurrentRow(int(chain.size()) - 1);
    const QString indent(int(chain.size()) * kFolderIndent, ' ');
    QDir dir(folder_);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        auto* item = new QListWidgetItem(indent + sub.fileName(), dirl_Dirs);
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
}

// The list is read again; the selected database stays selected while its file is there.
void fm_dbutils::refreshFileList()
{
    QDir dir(folder_);
    dir.setNameFilters({"*." + kListedExtension});
    // The pattern matches any letter case, as the file systems the databases came from did.
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    {
        const QSignalBlocker quiet(flb_files);
        flb_files->clear();
        flb_files->addItems(dir.entryList());
        if (const QList<QListWidgetItem*> found = flb_files->findItems(selected_, Qt::MatchExactly);
            !selected_.isEmpty() && !found.isEmpty())
            flb_files->setCurrentItem(found.first());
    }
    // The information is read again too: an action may have changed the file.
    if (!selected_.isEmpty())
        FileSelect(flb_files->selectedItems().isEmpty() ? QString() : selected_);
}

// A folder highlighted in the list becomes the current one when the user moves on.
bool fm_dbutils::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dirl_Dirs && event->type() == QEvent::FocusOut) {
        if (const QListWidgetItem* item = dirl_Dirs->currentItem();
            item && item->data(Qt::UserRole).toString() != folder_)
            setFolderPath(item->data(Qt::UserRole).toString());
    }
    return QDialog::eventFilter(watched, event);
}

// A file highlighted in the list, by the pointer or the keys, is selected when its name is one
// the actions can work on.
void fm_dbutils::fileClicked()
{
    FileSelect(QString());
    const QList<QListWidgetItem*> highlighted = flb_files->selectedItems();
    if (highlighted.isEmpty())
        return;
    const QListWidgetItem* item = highlighted.first();
    const QString name = item->text().trimmed();
    if (IsSelectableName(name))
        FileSelect(name);
}

void fm_dbutils::FileSelect(const QString& fileName)
{
    ActionsEnable(!fileName.isEmpty());
    selected_ = fileName;
    setWindowTitle(fileName.isEmpty() ? kSelectedCaption : kSelectedCaption + " - " + fileName);
    txt_finfo->setPlainText(fileName.isEmpty() ? QString() : getFileinfo(fullPath(fileName)));
}

void fm_dbutils::ActionsEnable(bool on)
{
    for (int index = 0; index < kFileActions; ++index)
        cmd_action[index]->setEnabled(on);
}

QString fm_dbutils::fullPath(const QString& fileName) const { return folder_ + "/" + fileName; }

void fm_dbutils::actionClicked(int index)
{
    // The action keeps the name it started on, though the selection may go on the way.
    const QString fileName = selected_;
    switch (index) {
    case Copy:
        DBCopy(fileName);
        break;
    case Rename:
        DBRename(fileName);
        break;
    case Delete:
        DBDelete(fileName);
        break;
    case Defragment:
        DBCompact(fileName);
        break;
    case Repair:
        DBRepair(fileName);
        break;
    case Help:
        HelpShowTopic(kHelpTopic);
        break;
    default:
        reject();
        break;
    }
}

void DBUtilsShowModal(QWidget* owner)
{
    fm_dbutils window(owner);
    window.exec();
}
