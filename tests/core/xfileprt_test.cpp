/*
 * Checks the helpers that take paths apart, look up files, set extensions and pick a printer. The
 * path tests work on a small folder tree that SetUp writes under the program folder before each
 * test. The extension and printer tests are tables of plain values and touch no disk.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "support/ProgramFolder.h"

namespace {

struct SetExtCase {
    const char* name;
    bool result;
    const char* expected;
};

struct PrinterCase {
    const char* device;
    const char* driver;
    const char* port;
    bool found;
    qint16 index;
};

class FilePathTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The dot in the folder name matters: code that looked for an extension in the whole path
        // would find one in "site.A/plain".
        root = appDir() + "/site.A";
        ASSERT_TRUE(QDir().mkpath(root + "/sub"));
        write(root + "/North.CLD", "12345");
        write(root + "/South.cld", "");
        write(root + "/.hidden.cld", "x");
        write(root + "/plain", "x");
    }
    // ASSERT_TRUE returns from the function it stands in, so this one must be void, and a failed
    // open ends only this call, not SetUp. The QFile closes when it goes out of scope, which puts
    // the bytes on disk before a test reads them.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString root;
};

TEST_F(FilePathTest, ParentDirIsTheFolderBeforeTheLastSeparatorWhenItExists)
{
    EXPECT_EQ(XPathParentDir(root + "/North.CLD"), root);
    EXPECT_EQ(XPathParentDir(root + "/plain"), root) << "a name without an extension in a dotted folder";
    EXPECT_EQ(XPathParentDir(root + "/sub/a.b.cld"), root + "/sub");
    EXPECT_EQ(XPathParentDir("/North.CLD"), "/");
    // A folder that does not exist and a name without a separator both fall back to the project
    // folder, so the caller never gets an empty path here.
    EXPECT_EQ(XPathParentDir(appDir() + "/missing/North.CLD"), SysGetProjDir());
    EXPECT_EQ(XPathParentDir("North.CLD"), SysGetProjDir());
    EXPECT_EQ(XPathParentDir(""), SysGetProjDir());
}

TEST_F(FilePathTest, ExistsCountsNormalFilesOnly)
{
    EXPECT_TRUE(XFileExists(root + "/North.CLD"));
    EXPECT_FALSE(XFileExists(root + "/north.cld")) << "names keep their letter case";
    EXPECT_FALSE(XFileExists(root + "/sub"));
    EXPECT_TRUE(XFileExists(root + "/.hidden.cld")) << "a named file beginning with a dot exists";
    EXPECT_FALSE(XFileExists(root + "/*.CLD"));
}

TEST_F(FilePathTest, DirNamesTheFirstNormalFileFound)
{
    EXPECT_EQ(XDir(root + "/North.CLD"), "North.CLD");
    EXPECT_EQ(XDir(root + "/missing.cld"), "");
    EXPECT_EQ(XDir(root + "/sub"), "");
    // South.cld matches too, but the first name found is the one returned.
    EXPECT_EQ(XDir(root + "/*.cld"), "North.CLD") << "patterns ignore letter case and skip hidden files";
    EXPECT_EQ(XDir(root + "/S?uth.*"), "South.cld");
    EXPECT_EQ(XDir(root + "/*.txt"), "");
}

TEST(XFileSetExt, GivesTheFileNameTheExtension)
{
    for (const SetExtCase c :
         {SetExtCase{"labels.cld", true, "labels.TXT"}, SetExtCase{"a.b.c", true, "a.b.TXT"},
          SetExtCase{"noext", true, "noext.TXT"}, SetExtCase{"name.", true, "name.TXT"},
          SetExtCase{"/my.data/A.db", true, "/my.data/A.TXT"}, SetExtCase{"/my.data/Plant", true, "/my.data/Plant.TXT"},
          SetExtCase{"", false, ""}, SetExtCase{"/my.data/", false, "/my.data/"}}) {
        QString name = c.name;
        // The name is changed in place, so the test passes a copy. On false, when there is no file
        // name to extend, it must stay as it was.
        EXPECT_EQ(XFileSetExt(name, "TXT"), c.result) << c.name;
        EXPECT_EQ(name, c.expected) << c.name;
    }
}

TEST(XPrinterFindIn, PrefersTheExactPrinterThenTheOnlyDeviceAndDriverMatch)
{
    // Device names match in any letter case, so entries 1 and 2 both answer to "labels" with the
    // same driver, and only the port tells them apart.
    const QList<InstalledPrinter> printers = {
        {"Office", "Generic PCL", ""},
        {"LABELS", "Zebra ZPL", "usb1"},
        {"labels", "Zebra ZPL", "usb2"},
        {"Labels", "Other driver", "usb3"},
    };
    const PrinterCase cases[] = {
        {"labels", "Zebra ZPL", "usb2", true, 2},      // exact, although another shares device and driver
        {"Labels", "Zebra ZPL", "LPT1:", false, -1},   // two match device and driver on other ports
        {"Labels", "Other driver", "LPT1:", true, 3},  // the only device and driver match
        {"office", "Generic PCL", "", true, 0},
        {"Office", "generic pcl", "", false, -1},  // drivers compare exactly
        {"Missing", "Zebra ZPL", "usb1", false, -1},
    };
    for (const PrinterCase& c : cases) {
        qint16 index = -1;
        EXPECT_EQ(XPrinterFindIn(printers, index, c.device, c.driver, c.port), c.found) << c.device << "/" << c.port;
        EXPECT_EQ(index, c.index) << c.device << "/" << c.port;
    }
    // Without a match the index keeps the caller's value; a start value other than -1 shows that
    // it is not reset.
    qint16 index = 7;
    EXPECT_FALSE(XPrinterFindIn({}, index, "Office", "Generic PCL", ""));
    EXPECT_EQ(index, 7);
}

}  // namespace
