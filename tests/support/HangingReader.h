#pragma once
#include <QFile>
#include <QString>
#include <sys/types.h>

// A reader of outside files that never answers: it writes its process id to the file "pid"
// beside itself and then waits a minute.

// Writes the reader `name` into `folder`; false when it cannot be written.
inline bool WriteHangingReader(const QString& folder, const QString& name)
{
    QFile reader(folder + "/" + name);
    if (!reader.open(QIODevice::WriteOnly))
        return false;
    reader.write(
        "#!/bin/sh\nhere=\"$(dirname \"$0\")\"\necho $$ > \"$here/pid.tmp\"\nmv \"$here/pid.tmp\" \"$here/pid\"\n"
        "exec sleep 60\n");
    reader.close();
    return reader.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

// The process id that the hanging reader in `folder` wrote; 0 before it wrote one.
inline pid_t HangingReaderPid(const QString& folder)
{
    QFile pid(folder + "/pid");
    return pid.open(QIODevice::ReadOnly) ? pid_t(pid.readAll().trimmed().toInt()) : 0;
}
