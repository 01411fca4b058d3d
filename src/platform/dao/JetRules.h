#pragma once

namespace dao {

class Connection;

// Brings a writable file written by an earlier version of the layer, or by another tool, under
// the rules the layer keeps: Text and Memo columns declare the general sort order instead of
// SQLite's ASCII-only NOCASE, Text lengths are counted as Jet counts them (where every value
// already fits that count), every table has the triggers that hold its Yes/No, Date/Time and
// counter rules, Yes/No columns hold only -1 and 0, and every index is rebuilt in the order it
// declares.  All of it in one transaction; nothing is written when the file is up to date, and
// a read-only connection is left alone.  A file whose definitions read as those of a file this
// process has already found up to date is taken as up to date.
void ApplyJetRules(Connection& connection);

// Rebuilds every index of the file in the order its columns declare.
void RebuildIndexes(Connection& connection);

}  // namespace dao
