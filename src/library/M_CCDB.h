#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/dao/Database.h"

// The cable/connector library: a database of its own in the data directory with the cables
// (TCCDAB), the connectors (TCCDON), the preset text lists (TCCDPST) and a print scratch table
// (TCCDPRTCC).  Start-up creates it when it is missing (a copy of the prepared library beside the
// program when that serves), brings it to the current structure, copies it to the backup file,
// holds it open exclusively until shut-down and merges the update file that the maker ships into
// it.

// The open library (exclusive, read and write); null before start-up and after shut-down.
extern dao::DatabasePtr gLibDB;
// The library file, set when it is opened.
extern QString gLibPath;
// True once CCDB_Init has run to its end; the library's editors and pick lists test it.
extern bool gLibReady;
// The cable and the connector library editor and the preset editor, when open.  Each window
// empties its own reference when it unloads.
extern QPointer<QWidget> gCableLibForm;
extern QPointer<QWidget> gConnLibForm;
extern QPointer<QWidget> gPresetForm;

// Prepares the library at `library` (see above).  False only after a run-time failure, which
// ends start-up; a step that reports its own failure leaves the library not ready and gives true.
// A file at `library` that is no usable library is kept under a new name, never deleted, and a
// new library is made in its place; the backup is then kept unless there is none yet.  A library
// held open elsewhere is left where it is: the user is told it is in use and start-up ends.
bool CCDB_Init(const QString& library, const QString& update, const QString& backup);
// The file beside the program holding a new library that the build made with CCDBMakePrepared,
// which CCDB_Init copies instead of building a new library step by step.
inline constexpr char kPreparedLibraryFile[] = "SorvatQZF2011_newlib._nl";
// Builds a new library at `path` step by step, as the prepared file of the program folder,
// recording what it was given.  False after a logged failure, leaving no file.
bool CCDBMakePrepared(const QString& path);
// Unloads the library windows and closes the library.
bool CCDB_InitDe();

// True when the file at `path` opens exclusively as a library database with its cable,
// connector and preset tables; a file that does not is a logged failure.  A file held open
// elsewhere is not judged: its "file in use" error is raised to the caller.
bool VersionOk(const QString& path);
// Adds the eleven entry fields and the primary index CCDPI to a new cable or connector table.
bool CabConMakeTab_(dao::TableDef& table);
// Adds the preset kind and the preset text to a new preset table.
bool PresetMakeTab_(dao::TableDef& table);
// Writes the six default preset lists into a new library.
bool InitNewDb_(dao::Database& db);
// Adds the print scratch table and marks the library "CCDB007"; nothing when it carries the mark.
// The library must be closed.
bool CCDBUpgrade(const QString& path);
// Merges the update file at `update` into the open library and deletes it.  An update file that
// is no library is deleted unmerged; one whose merge fails stays for the next start.
bool PerformUpdate(const QString& update);
// Appends to the library table `target` every row of the attached table `source` whose name
// (CCDD, letter case aside) the target lacks; rows without a name are passed over.  Run-time
// failures reach the caller.
bool UpdateMergeTable(const QString& source, const QString& target);
