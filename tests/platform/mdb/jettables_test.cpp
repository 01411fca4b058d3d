#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/mdb/JetTables.h"
#include "platform/vb/VbError.h"

namespace {

// The engine's error number of opening `path`, 0 when it opened.
qint32 OpenError(const QString& path)
{
    try {
        mdb::OpenJetFile(path);
        return 0;
    } catch (const VbError& error) {
        return error.Number;
    }
}

TEST(JetTables, AMissingFileOrOneThatIsNoJetDatabaseIsRefused)
{
    QTemporaryDir dir;
    EXPECT_EQ(OpenError(dir.filePath("missing.MDB")), 3024);
    EXPECT_EQ(OpenError(dir.path()), 3024) << "a folder";
    for (const QByteArray& bytes : {QByteArray(), QByteArray(8192, 'j'), QByteArray("Standard Jet DB") + QByteArray(4000, '\0')}) {
        QFile file(dir.filePath("site.MDB"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_EQ(OpenError(file.fileName()), 3343) << bytes.size();
    }
}

TEST(JetTables, ValuesAreFoundByColumnNameWhateverItsCase)
{
    const mdb::JetTable table{{"M2", "G1"}, {{"CLASSIC", -1}}};
    EXPECT_EQ(table.value(0, "m2"), "CLASSIC");
    EXPECT_THROW(table.value(0, "M4"), VbError);
}

}  // namespace
