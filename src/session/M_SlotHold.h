#pragma once
#include <QString>
#include <memory>

#include "platform/dao/FileLock.h"

// While a label database sits in a slot this program holds it, so that another process of the
// program (another installation, another user on the same file system) that tries to open it is
// refused as in use.  The hold is a lock on a file beside the database, apart from the database
// layer's own open locks: the program's own opens of the file are not hindered by it.  The kernel
// drops it when the process ends, so a killed process leaves no stale hold.

using DBHold = std::unique_ptr<dao::FileLock>;

// Takes the hold on the database `path`; raises 3045 about `path` when another process or
// another slot holds it.  A slot keeps its hold in its `DBSlot::Hold`.
DBHold DBHoldTake(const QString& path);
