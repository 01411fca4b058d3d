#include "platform/vb/Registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "platform/vb/LockFiles.h"

namespace {

// How long a write of the store waits for another writer's lock: a write takes milliseconds, so a
// lock held longer is one that could not be removed, and waiting on it would stop the program.
constexpr int kLockWaitMs = 2000;

QString gStoreFile;
std::function<void(const QString&)> gReportFailure;

void report(const QString& why)
{
    // Once the program has ended there is no one left to tell.
    if (gReportFailure && QCoreApplication::instance())
        gReportFailure(why);
}

QString lockedText(const QString& file)
{
    return file + ": the settings are locked by a lock file that cannot be removed";
}

// True when a write of the settings file `file` will not wait on its lock file: the lock is taken
// within the bound and removed again, or cannot be made at all (the write then fails by itself).
bool lockCanBeHad(const QString& file)
{
    const QString path = file + ".lock";
    QLockFile lock(path);
    if (lock.tryLock(0) || TakeLeftLock(lock, true) || lock.tryLock(kLockWaitMs)) {
        lock.unlock();
        return !QFileInfo::exists(path);
    }
    return lock.error() != QLockFile::LockFailedError;
}

// The store, whose writes of what is pending, its own included, all wait a bounded time.
class Store : public QSettings {
public:
    using QSettings::QSettings;

    void save(const QString& key, const QString& value)
    {
        setValue(key, value);
        pending_ = true;
    }
    bool pending() const { return pending_; }

    // Writes what is pending; false, leaving it pending, when the lock of the file cannot be had.
    bool write()
    {
        if (!lockCanBeHad(fileName())) {
            report(lockedText(fileName()));
            return false;
        }
        sync();
        pending_ = false;
        if (status() != QSettings::NoError)
            report(fileName() + ": the settings cannot be written");
        return true;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QSettings::event(event);
        write();
        return true;
    }

private:
    bool pending_ = false;
};

// Drops the store once what is pending is written; a store that cannot write it is let go
// unwritten, since its own last write would wait on the lock without end.  A store with nothing
// to write asks for no lock.
struct StoreDeleter {
    void operator()(Store* store) const
    {
        if (!store->pending() || store->write())
            delete store;
    }
};
std::unique_ptr<Store, StoreDeleter> gStore;

Store& store()
{
    if (!gStore) {
        if (gStoreFile.isEmpty())
            gStore.reset(new Store(QSettings::IniFormat, QSettings::UserScope, "Ws2info", "Ws2info"));
        else
            gStore.reset(new Store(gStoreFile, QSettings::IniFormat));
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
    gStore.reset();
    gStoreFile = path;
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultText)
{
    const QVariant value = store().value(keyPath(appName, section, key));
    return value.isValid() ? value.toString() : defaultText;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    store().save(keyPath(appName, section, key), value);
}

bool SettingsStoreSync() { return store().write(); }

void SettingsStoreReportFailuresTo(std::function<void(const QString&)> report) { gReportFailure = std::move(report); }

void SettingsGuardToolkitStore()
{
    static bool moved = false;
    if (moved)
        return;
    const QString file = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    if (lockCanBeHad(file))
        return;
    static QTemporaryDir ownFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ownFolder.path());
    moved = true;
    report(lockedText(file));
}
