/*
 * Pins down the text getFileinfo builds: attribute lines if there are any, an empty line, the
 * dates, another empty line and the size, each ending in CR LF. Files are made with known content
 * and times so the lines can be predicted.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/M_SystemFileinfo.h"

namespace {

// Uses EXPECT because ASSERT is only possible in functions that return void.
QString makeFile(const QString& path, const QByteArray& content, const QDateTime& modified)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Buffered bytes written later, on closing, would move the modification time again, so they go
    // out before the times are set.
    file.flush();
    EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileAccessTime));
    file.close();
    return path;
}

TEST(FileInfo, PlainFileGivesEmptyLineDatesAndSizeEachEndingInCrLf)
{
    QTemporaryDir dir;
    const QDateTime when(QDate(2020, 3, 4), QTime(13, 5, 7));
    const QString text = getFileinfo(makeFile(dir.filePath("plain.cld"), "12345", when));

    ASSERT_TRUE(text.endsWith("\r\n"));
    QStringList lines = text.split("\r\n");
    // The split leaves an empty piece after the final CR LF, which is no line.
    lines.removeLast();
    // Creation time is shown only where the file system reports it.
    if (lines.size() == 6) {
        // Taking the line out brings both forms to the same five, so the indexes below hold either
        // way.
        EXPECT_TRUE(lines.takeAt(1).startsWith("Created: "));
    }
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    EXPECT_EQ(lines[0], "");
    const QString date = QLocale().toString(when.date(), QLocale::LongFormat);
    EXPECT_TRUE(lines[1].startsWith("Accesed: " + date + " - ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Modified: " + date + " - ")) << lines[2].toStdString();
    // Only minutes and seconds are compared, since 13:05:07 may be shown on a 12-hour or a 24-hour
    // clock.
    EXPECT_TRUE(lines[2].contains("05:07") || lines[2].contains("5:07")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "FileSize: 5 bytes");
}

TEST(FileInfo, HiddenReadOnlyFileListsBothAttributesBeforeTheEmptyLine)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.filePath(".hidden"), "", QDateTime::currentDateTime());
    // The leading dot makes the file hidden on Unix, and leaving out the write permissions makes
    // it read-only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    const QString text = getFileinfo(path);
    EXPECT_TRUE(text.startsWith("Hidden\r\nRead Only\r\n\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n\r\nFileSize: 0 bytes\r\n")) << text.toStdString();
}

TEST(FileInfo, MissingFileOrFolderGivesEmptyTextAndLogsNothing)
{
    QTemporaryDir dir;
    gErrRec = {};
    EXPECT_EQ(getFileinfo(dir.filePath("absent.cld")), "");
    // A folder exists but is treated like a missing file.
    EXPECT_EQ(getFileinfo(dir.path()), "");
    EXPECT_EQ(gErrRec.Number, 0);
    EXPECT_TRUE(gErrRec.Source.isEmpty());
}

}  // namespace
