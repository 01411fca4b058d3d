#pragma once
#include <QString>

// The per-user settings store: application, section, key -> text, as the registry held them.
// An INI file stands for the registry; tests point it at a file of their own.

// Uses the INI file at `path` from now on; an empty path returns to the user's own file.
void SettingsStoreUseFile(const QString& path);
QString SettingsStoreFile();

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultText = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Writes what is pending to the file now.
void SettingsStoreSync();
