#pragma once

class QLockFile;

// Takes `lock`, which a try has just found taken, when its file was left behind by a holder that
// is gone: a file that names no holder (its maker stopped before it wrote itself into it) or, when
// `ownIsLeft`, one that names this process, which does not hold it.  A holder still running keeps
// its file: its own lock on the file stops the removal.  False when the lock stays taken.
bool TakeLeftLock(QLockFile& lock, bool ownIsLeft);
