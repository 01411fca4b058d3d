#include "platform/vb/Registry.h"

#include <QSettings>
#include <memory>

namespace {

QString gStoreFile;
std::unique_ptr<QSettings> gStore;

QSettings& store()
{
    if (!gStore) {
        if (gStoreFile.isEmpty())
            gStore = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Ws2info", "Ws2info");
        else
            gStore = std::make_unique<QSettings>(gStoreFile, QSettings::IniFormat);
    }
    return *gStore;
}

QString keyPath(const QString& appName, const QString& section, const QString& key)
{
    // The user's own file is already the application's; a test file may hold several.
    return appName + "/" + section + "/" + key;
}

}  // namespace

void SettingsStoreUseFile(const QString& path)
{
    if (gStore)
        gStore->sync();
    gStore.reset();
    gStoreFile = path;
}

QString SettingsStoreFile() { return store().fileName(); }

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultText)
{
    const QVariant value = store().value(keyPath(appName, section, key));
    return value.isValid() ? value.toString() : defaultText;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    store().setValue(keyPath(appName, section, key), value);
}

void SettingsStoreSync() { store().sync(); }
