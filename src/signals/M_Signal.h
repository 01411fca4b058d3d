#pragma once
#include <QString>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The signal register of a label database and its library.
//
// SD_ holds the signals (CA = 0) and their member rows (CA = 1, CPC the signal, BPC the virtual
// signal in SDB_); SDB_ holds the virtual signals, whose names stand between square brackets;
// SDP_ holds the values offered for the five attributes Type (SY), System (FM), Format/Coding
// (EN), Modulation (MO) and Transport (TR).  Colours are 24-bit RGB values, red in the low byte.
//
// Each operation returns false after a logged failure; what it wrote before the failure stays.

// The background colour of a new signal or member row: light grey.
inline constexpr qint32 kSignalDefaultBackColour = 0xF0F0F0;

// The signal the Signals window selects when it next shows; 0 when none is pending.
extern qint32 gSignalGotoPC;

// The start-up hook of the unit.
bool SD_InitSignal();

// Loads the shipped preset file "SorvatQZF2011_sigpstdef._aw" of the program folder into the
// database at `path` (attribute presets, virtual signals, signals and their members), holding
// the database open exclusively meanwhile.  Only adds: a name already present is left alone, and
// so are the members of a signal that was present.  A load that fails adds nothing.  True also
// when the file is missing.  The same on a database already open exclusively.
bool SD_LoadCreateDefSigs(const QString& path);
bool SD_LoadCreateDefSigs(dao::Database& db);
// The program folder's preset file that SD_LoadCreateDefSigs loads.
QString SD_PresetFile();

// Adds an SD_ row of kind `kind` named `name` through `recordset` (opened on SD_), every other
// field at its starting value, and leaves the recordset on it; `key` is the new row's key, -1
// until it is known.
bool SI_AddDEFSigRS(dao::Database& db, dao::Recordset& recordset, const QString& name, qint32 kind, qint32& key);
// Adds a signal with `notes` and one member row "-" that refers to the virtual signal
// `virtualKey`.  The member is left out, without failure, when the signal's key cannot be read.
bool SI_AddDEFSigSQL(dao::Database& db, const QString& name, const QString& notes, qint32 virtualKey);
// Adds an SDB_ row named `name` through `recordset` (opened on SDB_) as SI_AddDEFSigRS does.
bool SI_AddDEFVirtual(dao::Database& db, dao::Recordset& recordset, const QString& name, qint32& key);
// The key of the signal (a row of kind 0) named `name`, blanks around it aside and without regard
// to case, added as a row of kind `kind` when there is none; an empty name gives key -1 and adds
// nothing.
bool SI_IMP_FindAddSignal(dao::Database& db, const QString& name, qint32 kind, qint32& key);
// The colours of a cable of signal `key`, looked up in `signalTable` (open on SD_; its position
// moves).  Without `showExcluded` an excluded cable (`excluded` 1 or more) is light grey on
// white; an unknown signal gives black on light grey.
bool SI_GetRsSigColour(qint32 key, dao::Recordset& signalTable, qint32& foreColour, qint32& backColour,
                       qint32 showExcluded, qint32 excluded);
// The name of signal `key`, empty when there is none.
bool SI_GetRsSigName(qint32 key, dao::Recordset& signalTable, QString& name);
// The most characters a virtual signal's name holds, its square brackets included.
inline constexpr int kVirtualNameLength = 30;
// The trimmed name between square brackets, at most kVirtualNameLength characters in all.
QString SI_AddVirtualDelim(const QString& name);
// The trimmed name without its square brackets.
QString SI_RemoveVirtualDelim(const QString& name);
