#pragma once
#include <QString>
#include <functional>

// The per-user settings store: application, section, key -> text, as the registry held them.
// An INI file stands for the registry; tests point it at a file of their own.

// Uses the INI file at `path` from now on; an empty path returns to the user's own file.
void SettingsStoreUseFile(const QString& path);

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultText = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Writes what is pending to the file now.  A lock file of the store that another writer holds is
// waited for a short, bounded time; false, the changes kept pending for the next write, when it
// cannot be had in that time.  Every write of the store, those made on its own too, is bounded
// alike, and reports a failure to the reporter given below.
bool SettingsStoreSync();
// Who is told, in plain words, when the store cannot be written.
void SettingsStoreReportFailuresTo(std::function<void(const QString&)> report);
// Keeps the toolkit's own settings, which a file dialog writes as it closes, from waiting without
// end on a lock file that cannot be removed: when their lock cannot be had within the store's
// bound, they are kept in a folder of this run's own from then on, and the reporter is told.
void SettingsGuardToolkitStore();
