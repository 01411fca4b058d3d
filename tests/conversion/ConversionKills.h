#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include "platform/vb/Registry.h"
#include "session/M_DBCreate.h"
#include "support/KillSwitch.h"

// Kills the conversion `convert` into `file` at every one of its writes: after each kill, a
// database under that name holds all `labels` labels (`count` counts them), and what the kill
// left is gone after what the next start does, so that the name is free again.
inline void ExpectEveryKillLeavesNoDatabaseButAWholeOne(const QString& file, int labels,
                                                        const std::function<void()>& convert,
                                                        const std::function<int(const QString&)>& count)
{
    const qint64 total = RunInChild([] {}, convert, 0);
    ASSERT_GT(total, 0);
    ASSERT_EQ(count(file), labels);
    QFile::remove(file);
    const QString folder = QFileInfo(file).absolutePath();
    const QString name = QFileInfo(file).completeBaseName() + "*";
    for (qint64 killAt = 1; killAt <= total; ++killAt) {
        SCOPED_TRACE(killAt);
        RunInChild([] {}, convert, killAt);
        if (QFile::exists(file)) {
            EXPECT_EQ(count(file), labels);
            QFile::remove(file);
        }
        SettingsStoreSync();
        DBBuildingRemoveAbandoned();
        EXPECT_EQ(QDir(folder).entryList({name}, QDir::Files | QDir::Hidden), QStringList{});
    }
}
