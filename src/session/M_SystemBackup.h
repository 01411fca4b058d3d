#pragma once
#include <QString>

// Whole-file copies of label databases: the open-time backup and the copies of save-as.

// Copies `source` over `target` through a temporary file beside the target, so that the target
// is either left as it was or replaced whole.  Raises error 75 when the copy fails.
void CopyFileReplacing(const QString& source, const QString& target);

// The open-time backup of a database, first written under a temporary name and put in the
// place of the backup copy only by commit(), once the database has passed its tests.  An
// uncommitted copy is removed.
class PendingBackup {
public:
    explicit PendingBackup(const QString& databasePath);
    ~PendingBackup();
    PendingBackup(const PendingBackup&) = delete;
    PendingBackup& operator=(const PendingBackup&) = delete;

    void write();
    // Replaces the backup copy with the one written, when one was written, and records
    // whether this open of the database made its backup.
    void commit();

private:
    QString databasePath_;
    QString temporary_;
    bool written_ = false;
};

// True when the latest open of the database in this run made its backup copy.
bool DBBackupMadeAtOpen(const QString& databasePath);
