#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The readers of outside files that a library reads for us: small programs of our own in the
// program's folder, each started for one file, whose output the program reads back.  A library
// that crashes or hangs on a damaged file ends only the reader's process.

// What one run of a reader gave.
struct ReaderRun {
    // Why the reader could not be started; empty when it was.
    QString StartError;
    // True when the reader ended by itself with 0 within its time.
    bool Done = false;
    // Its standard output.
    QByteArray Output;
};

// Runs the reader `program` with the file `path` and then `arguments`, and waits for it: five
// seconds, and a millisecond more for each kilobyte of the file.  A reader that takes longer has
// hung on the file and is killed.
ReaderRun ReaderRunOn(const char* program, const QString& path, const QStringList& arguments = {});

// The folder of the readers when it is not the program's own (the tests' programs run from a
// folder of their own).
void ReaderSetFolder(const QString& folder);
