#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/dao/Connection.h"
#include "session/DatabaseOpenTest.h"
#include "session/M_DBCreate.h"
#include "support/KillSwitch.h"
#include "support/ScriptedResponder.h"

namespace {

struct Operation {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> work;
};

class KillTest : public DatabaseOpen {
protected:
    void SetUp() override
    {
        DatabaseOpen::SetUp();
        prompts_.allowAnyMessage();
        gBackupOnOpen = -1;
    }
    // The database opens, holds every label, and the backup this open made is sound and holds
    // them too.
    void expectOpensWhole(const QString& file, int labels)
    {
        ASSERT_TRUE(NewDBOpen(file)) << logLines().last().toStdString();
        const qint16 slot = 0;
        EXPECT_EQ(labelsOf(file), QString::number(labels));
        EXPECT_EQ(firstValue(DBBackupName(file), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(labelsOf(DBBackupName(file)), QString::number(labels));
        ASSERT_TRUE(DBClose(slot));
    }

    ScriptedResponder prompts_;
};

// A creation killed at any write leaves no file under the chosen name or a complete one.
TEST_F(KillTest, ACreationKilledAnywhereLeavesNoFileOrAWholeOne)
{
    const QString file = path("new.CLD");
    const auto create = [&file] { DBMakeStruct(file); };
    const qint64 total = RunInChild([] {}, create, 0);
    ASSERT_GT(total, 0);
    QFile::remove(file);
    for (qint64 killAt : KillPoints(total, 8)) {
        SCOPED_TRACE(killAt);
        const qint64 written = RunInChild([] {}, create, killAt);
        EXPECT_TRUE(written == -1 || written < killAt) << written;
        if (QFile::exists(file))
            expectOpensWhole(file, 0);
        EXPECT_TRUE(DBMakeStruct(path("again.CLD"))) << "a name is never blocked";
        for (const QString& name : QDir(appDir()).entryList({"new.CLD*", "again.CLD*", "BAK_*"}))
            QFile::remove(path(name));
    }
}

// A database the user creates, killed at any write, leaves either temporaries that the next
// creation of that name clears away, or a whole database that opens without the upgrade question.
TEST_F(KillTest, AUserCreationKilledAnywhereLeavesNothingInTheWayNorAnUpgradeQuestion)
{
    const QString file = path("new.CLD");
    const auto create = [&file] { DBCreateNew(file); };
    const qint64 total = RunInChild([] {}, create, 0);
    ASSERT_GT(total, 0);
    const auto upgradeAsked = [this] {
        return std::any_of(prompts_.shown.begin(), prompts_.shown.end(),
                           [](const auto& box) { return box.title == "Upgrade this Database"; });
    };
    for (qint64 killAt : KillPoints(total, 8)) {
        SCOPED_TRACE(killAt);
        QFile::remove(file);
        RunInChild([] {}, create, killAt);
        if (QFile::exists(file)) {
            ASSERT_TRUE(NewDBOpen(file));
            EXPECT_FALSE(upgradeAsked());
            ASSERT_TRUE(DBClose(0));
            QFile::remove(file);
        }
        EXPECT_TRUE(DBCreateNew(file)) << "a name is never blocked";
        EXPECT_EQ(QDir(appDir()).entryList({"new.CLD?*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// Closing (the system record and the connection table rebuilt), an upgrade and a save-as killed
// at any write leave a database that opens with every label, and a sound backup at that open.
TEST_F(KillTest, CloseUpgradeAndSaveAsKilledAnywhereLoseNoLabel)
{
    constexpr int kLabels = 3000;
    const QString plant = makeWithLabels("plant.CLD", kLabels);
    const QByteArray whole = contents(plant);
    const QString copy = path("copy.CLD");

    const Operation operations[] = {
        {"close", [&] { NewDBOpen(plant); }, [] { DBClose(0); }},
        {"upgrade", [&] { DBPropertyCreate(plant, "upg4_0", "CLDB100"); }, [&] { DBUpgrade(plant); }},
        {"save-as",
         [&] {
             NewDBOpen(plant);
             prompts_.expectFile(copy);
         },
         [] { DBDatabaseSaveAs(0); }},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        writeFile(plant, whole);
        const qint64 total = RunInChild(operation.prepare, operation.work, 0);
        ASSERT_GT(total, 0);
        for (qint64 killAt : KillPoints(total, 5)) {
            SCOPED_TRACE(killAt);
            writeFile(plant, whole);
            QFile::remove(copy);
            const qint64 written = RunInChild(operation.prepare, operation.work, killAt);
            EXPECT_TRUE(written == -1 || written < killAt) << written;
            expectOpensWhole(plant, kLabels);
            if (QFile::exists(copy) && firstValue(copy, "PRAGMA quick_check") == "ok") {
                EXPECT_EQ(labelsOf(copy), QString::number(kLabels)) << "a save-as copy in place is whole";
            }
        }
    }
}

}  // namespace
