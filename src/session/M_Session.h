#pragma once
#include <QString>
#include <memory>

// The session: the program's start-up and shut-down, and the label databases opened into,
// closed from and saved out of their slots.  Everything that calls the features from the top
// lives here, below the main window.

namespace dao {
class Database;
}

// Start-up after the main window is shown: settings, the units' tables, the program's own
// databases and the library.  False when the program cannot go on.
bool System_Init();
// Shut-down: every slot closed and the settings written back.  `cancel` is set when the print
// queue asked to keep the program running.
bool System_InitDe(bool& cancel);

// Label databases in their slots.

// Opens a label database into the first free user slot (an empty path asks the user) and shows
// its first window.  False when it could not be opened; true also when nothing was to be done.
bool NewDBOpen(const QString& path);
// Loads a database of the label structure into `slot` (0 to 4, or the print queue's code).  With
// `held`, the file is opened as the program's held connection (FileUse::Held), which is left in
// `held` so that the caller's next users of the file are handed the same opening.
bool DBSysInfoLoad(const QString& path, const QString& name, qint16 slot, bool askUpgrade, bool addDefaultLabel,
                   std::shared_ptr<dao::Database>* held = nullptr);
// Loads a database that DBCreateNew has just made into `slot`, as DBSysInfoLoad loads one with
// neither a question nor a first label, leaving out the tests of the file that its making passed.
bool DBSysInfoLoadMade(const QString& path, const QString& name, qint16 slot,
                       std::shared_ptr<dao::Database>* held = nullptr);
// True when the database holds the tables A, B and C.
bool DBCheckStruct(dao::Database& db);
// The open-time backup copy of a database: "BAK_" before its file name, in its folder.
QString DBBackupName(const QString& path);
// Reads, and with `clear` removes, the view lock of a database that no slot holds.
bool DBLock(const QString& path, bool& lockPresent, bool clear);
// Takes a database out of its slot with all its windows, writing its settings back.
bool DBClose(qint16 slot);
// Sets `any` when a window of any slot is open.
bool DBAnyUserDBsOpen(qint16& any);
// Saves the slot's database under a new name and opens that; the old file returns to its state
// at open time.
bool DBDatabaseSaveAs(qint16 slot);
