#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

// The Database Utilities window: copies, renames, sends to the trash, defragments and repairs
// label database files that no slot of the program holds.  Defragment and repair first keep a
// backup copy in a folder beside the database, and on failure write an error report beside it.
class fm_dbutils : public QDialog {
    Q_OBJECT
public:
    explicit fm_dbutils(QWidget* parent = nullptr);

    // Makes `fileName` (bare, without folder; empty for none) the database the actions work on.
    void FileSelect(const QString& fileName);
    void ActionsEnable(bool on);

    QString selectedFile() const { return selected_; }
    // The folder of the folder list, in which the file list shows the label databases.
    QString folderPath() const { return folder_; }
    // Moves the folder list (and with it the file list) to `path`; false when it is no folder.
    bool setFolderPath(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The folders and files a database brings with it in its own folder: the backup folder and
    // the temporary file of a defragment.
    struct DerivedNames {
        QString backupFolder;
        QString compactFile;
    };
    // The texts of a defragment or repair: the refusal of an open database, the status prompts,
    // the failure report's title and restore line, and the report file's name.
    struct MaintenanceTexts {
        const char* openText;
        const char* title;
        const char* working;
        const char* done;
        const char* failedTitle;
        const char* restoreLine;
        const char* reportName;
    };

    void buildControls();
    void loadStartFolder();
    void fillDriveList();
    void fillFolderList();
    void refreshFileList();
    void driveChanged(int index);
    void showDriveOf(const QString& path);
    void fileClicked();
    void actionClicked(int index);

    QString fullPath(const QString& fileName) const;
    DerivedNames derivedNames(const QString& fileName) const;
    bool refusedAsOpen(const QString& fileName, const QString& text, const QString& title);
    bool refusedAsHeld(const QString& fileName, const QString& title);

    void DBCopy(const QString& fileName);
    void DBRename(const QString& fileName);
    void DBDelete(const QString& fileName);
    void DBCompact(const QString& fileName);
    void DBRepair(const QString& fileName);
    bool OkToProcess(const QString& path, const QString& fileName, QString& backupFolder);
    bool BackupWarning();
    int ShellDelete(const QStringList& paths, QString& elsewhere);
    void FlushMsg(const QString& text, const QString& filePath);

    // A defragment or repair: the warning, the open test and the backup, then `work` on the
    // database, which names in `step` what it is doing, then the backup removed or the failure
    // reported.
    void runMaintenance(const QString& fileName, const MaintenanceTexts& texts,
                        const std::function<void(const QString& path, QString& step)>& work);
    // Ends a defragment or repair after a backup was made: the backup copy and its folder go.
    void removeBackup(const QString& fileName, const QString& backupFolder);
    // Reports the failure held in gErrRec to the user, in the report file and in the log.
    void maintenanceFailed(const QString& backupFolder, const QString& restoreLine, const QString& reportFile,
                           const QString& title);

    QComboBox* drl_Drive = nullptr;
    QListWidget* dirl_Dirs = nullptr;
    QListWidget* flb_files = nullptr;
    QPlainTextEdit* txt_finfo = nullptr;
    QList<QPushButton*> cmd_action;

    QString selected_;
    QString folder_;
};

// Shows the Database Utilities window and waits until the user closes it.
void DBUtilsShowModal(QWidget* owner);
