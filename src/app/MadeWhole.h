#pragma once
// The tools that make a file the program folder ships: the file is made beside its place and
// put there whole, as programs and tests may be copying it.
#include <QFile>
#include <cstdio>
#include <functional>

#include "core/data/M_ErrorLog.h"

// Makes `file` by `make`, handed the name of the file to write beside it, and puts it in its
// place.  On a failure the error logged goes to the standard error and nothing is left beside
// the file.  The tool's exit code.
inline int MakeFileWhole(const QString& file, const std::function<bool(const QString& made)>& make)
{
    const QString made = file + ".new";
    QFile::remove(made);
    const bool ok =
        make(made) && std::rename(QFile::encodeName(made).constData(), QFile::encodeName(file).constData()) == 0;
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(gErrRec.Source), qPrintable(gErrRec.Description));
        QFile::remove(made);
    }
    return ok ? 0 : 1;
}
