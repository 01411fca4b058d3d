#pragma once
#include <QString>

// The stored form of a database's view-mode lock.  The password itself is never kept: the
// system record holds a salted one-way hash of it, taken of the upper-cased text so that
// unlocking ignores letter case.  An empty stored form means no lock.

// The length of every stored form; a column narrower than this cannot hold a lock.
inline constexpr int kViewLockLength = 29;

// A new stored form of `password`, with a salt of its own.
QString ViewLockHash(const QString& password);
// True when `password` is the one whose stored form is `stored`.
bool ViewLockMatches(const QString& stored, const QString& password);
