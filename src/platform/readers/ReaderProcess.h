#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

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
// hung on the file and is killed.  The reader ends with the program, and by itself a little after
// that time, whatever the program does.  A wait that the user ended (see ReaderWaitView) kills the
// reader and raises 3059 "Operation canceled by user.".
ReaderRun ReaderRunOn(const char* program, const QString& path, const QStringList& arguments = {});
// True when `error` is the one raised for a wait that the user ended.
bool ReaderWaitCancelled(const std::exception& error);

// The folder of the readers when it is not the program's own (the tests' programs run from a
// folder of their own).
void ReaderSetFolder(const QString& folder);

// What the program shows while it waits for a reader that takes more than a moment: `shown` when
// the wait has lasted a moment, `cancelled` again and again while it lasts (it lets the windows
// paint and take the user's Cancel), `ended` when it is over.  Without a view the program waits
// without showing anything.
class ReaderWaitView {
public:
    virtual ~ReaderWaitView() = default;
    virtual void shown(const QString& path) = 0;
    // True once the user has ended the wait.
    virtual bool cancelled() = 0;
    virtual void ended() = 0;
};
void ReaderSetWaitView(ReaderWaitView* view);
