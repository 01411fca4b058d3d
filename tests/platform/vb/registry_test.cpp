#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <gtest/gtest.h>

#include "platform/vb/Registry.h"

namespace {

// The settings store on a file of its own, whose failures are kept as told.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid());
        SettingsStoreUseFile(file());
        SettingsStoreReportFailuresTo([this](const QString& why) { told.append(why); });
    }
    void TearDown() override
    {
        SettingsStoreUseFile(QString());
        SettingsStoreReportFailuresTo({});
    }
    QString file() const { return temp_.path() + "/settings.ini"; }
    QString lock() const { return file() + ".lock"; }
    // What the file holds, read as it stands: a settings object would wait on the lock to read it.
    QByteArray stored() const
    {
        QFile settings(file());
        return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
    }

    // Runs `work`, ending the test program with a failure when it has not returned in 15 s, so
    // that a wait without end fails instead of stopping the run; the milliseconds it took.
    static qint64 timed(const std::function<void()>& work)
    {
        std::promise<void> done;
        std::thread watchdog([finished = done.get_future()] {
            if (finished.wait_for(std::chrono::seconds(15)) == std::future_status::timeout) {
                std::fprintf(stderr, "a write of the settings waited without end\n");
                std::_Exit(EXIT_FAILURE);
            }
        });
        QElapsedTimer clock;
        clock.start();
        work();
        const qint64 took = clock.elapsed();
        done.set_value();
        watchdog.join();
        return took;
    }

    QStringList told;

private:
    QTemporaryDir temp_;
};

// A lock file that cannot be removed (here a folder that holds a file) keeps the settings from
// their file: each write, the store's own ones included, waits a bounded time, says so and goes
// on; the change stays and is written once the lock is gone.
TEST_F(SettingsStoreTest, ALockThatCannotBeRemovedBoundsTheWriteAndIsTold)
{
    ASSERT_TRUE(QDir().mkpath(lock()));
    QFile inside(lock() + "/held");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();

    SaveSetting("App", "Data", "Key", "first");
    EXPECT_LT(timed([] { QCoreApplication::processEvents(); }), 5000) << "the store's own write";
    bool written = true;
    EXPECT_LT(timed([&] { written = SettingsStoreSync(); }), 5000);
    EXPECT_FALSE(written);
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told.last().contains(file()) && told.last().contains("locked")) << told.last().toStdString();
    EXPECT_FALSE(stored().contains("first"));
    EXPECT_EQ(GetSetting("App", "Data", "Key"), "first");

    ASSERT_TRUE(QDir(lock()).removeRecursively());
    EXPECT_TRUE(SettingsStoreSync());
    EXPECT_TRUE(stored().contains("Key=first")) << stored().toStdString();
    EXPECT_EQ(told.size(), 2);
}

// A lock file that cannot be removed does not hold up the start's reading of the settings, nor
// the end of a store that has nothing to write: a store made while it stands reads the file at
// once, and is let go at once.
TEST_F(SettingsStoreTest, ALockThatCannotBeRemovedDoesNotHoldUpReading)
{
    SaveSetting("App", "Data", "Key", "kept");
    SettingsStoreUseFile(file());  // written, and let go
    ASSERT_TRUE(QDir().mkpath(lock()));
    QFile inside(lock() + "/held");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();

    QString read;
    EXPECT_LT(timed([&] { read = GetSetting("App", "Data", "Key"); }), 1000);
    EXPECT_EQ(read, "kept");
    EXPECT_LT(timed([&] { SettingsStoreUseFile(file()); }), 1000) << "a store with nothing to write";
    EXPECT_TRUE(told.isEmpty()) << told.join("; ").toStdString();
    ASSERT_TRUE(QDir(lock()).removeRecursively());
}

// A lock of the toolkit's own settings that cannot be removed does not stop the program as a file
// dialog closes and writes its history there: those settings move to a folder of their own, and
// the failure is told.
TEST_F(SettingsStoreTest, AToolkitSettingsLockThatCannotBeRemovedDoesNotStopAFileDialog)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFileInfo(file()).path());
    const QString toolkit = QSettings(QSettings::UserScope, "QtProject").fileName();
    ASSERT_TRUE(toolkit.startsWith(QFileInfo(file()).path()));
    ASSERT_TRUE(QDir().mkpath(toolkit + ".lock"));
    QFile inside(toolkit + ".lock/held");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();

    EXPECT_LT(timed([] {
                  SettingsGuardToolkitStore();
                  QFileDialog dialog;
              }),
              5000);
    EXPECT_NE(QSettings(QSettings::UserScope, "QtProject").fileName(), toolkit);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.last().contains(toolkit) && told.last().contains("locked")) << told.last().toStdString();
}

// A lock file left naming this program, as when its removal after a write failed once, is no
// writer's: the next write takes it at once.
TEST_F(SettingsStoreTest, ALockLeftByThisProgramIsTakenAtOnce)
{
    {
        QFile left(lock());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n"
                   + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n"
                   + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    SaveSetting("App", "Data", "Key", "second");
    bool written = false;
    EXPECT_LT(timed([&] { written = SettingsStoreSync(); }), 1000);
    EXPECT_TRUE(written);
    EXPECT_TRUE(stored().contains("Key=second")) << stored().toStdString();
    EXPECT_FALSE(QFile::exists(lock()));
    EXPECT_TRUE(told.isEmpty()) << told.join("; ").toStdString();
}

}  // namespace
