// A disk that takes the writes of a report file but refuses to sync it: the save or export fails
// and says why, the file of that name stays byte for byte as it was, and nothing is left beside it.
#include <QDir>
#include <QFile>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "core/data/M_ErrorLog.h"
#include "platform/vb/VbError.h"
#include "reports/ReportTemplate.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportFileWriters.h"
#include "reports/engine/ReportRenderer.h"
#include "support/FailingSyncs.h"

namespace {

// Adds to the model fixture what the writers need: paths in the application folder, a way to read
// a file back, and a small set of records to export.
class RefusedSyncTest : public ReportModelTest {
protected:
    QString file(const QString& name) const { return appDir() + "/" + name; }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a file that has vanished also fails the
        // comparison with the old bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What `write` raised, or an empty text when it raised nothing.
    static QString raised(const std::function<void()>& write)
    {
        // Just VbError is turned into text; any other exception goes on and fails the test.
        try {
            write();
        } catch (const VbError& error) {
            return error.Description;
        }
        return {};
    }

    ReportTableSource records{{"ID"}, {{"W-001"}, {"W-002"}}};
};

// The name serves both as the file to write and as the label in failure messages.
struct WriterCase {
    const char* name;
    std::function<void(const QString&)> write;
};

TEST_F(RefusedSyncTest, ASaveOrExportWhoseSyncIsRefusedKeepsTheFileThatWasThere)
{
    // The system's own text for EIO must appear in the message, so the user learns the real
    // reason.
    const QString refused = QString::fromLocal8Bit(std::strerror(EIO));
    const auto render = [this](int format) {
        // The format is captured by value because the returned function runs long after render has
        // ended. Each run builds a new renderer, as every writer is called twice.
        return [this, format](const QString& path) {
            ReportRenderer renderer(model.Report, records);
            ReportRenderToFile(renderer, model.Report, path, format);
        };
    };
    const WriterCase writers[] = {
        {"template._rl",
         [this](const QString& path) {
             // Saving a template reports failure by returning false with the details in gErrRec;
             // throwing them lets raised() treat all writers alike.
             if (!ReportWrite(model, 0, path))
                 throw VbError(gErrRec.Number, gErrRec.Description);
         }},
        {"values.csv", [this](const QString& path) { ReportWriteDelimited(records, {0}, rptDelimQuoted, {}, path); }},
        {"page.htm", render(rptFileHtml)},
        {"report.pdf", render(rptFilePdf)},
        {"report.txt", render(rptFileText)},
        {"report.rtf", render(rptFileRtf)},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString path = file(writer.name);
        const QByteArray old = "the file that was there";
        {
            // The inner block closes the file, so its bytes are written out before the writer
            // starts.
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write(old);
        }
        QString told;
        {
            // Syncs are refused while this object lives, so the block must end before the second
            // write below.
            const failing_syncs::Refused refusedSyncs;
            told = raised([&] { writer.write(path); });
        }
        EXPECT_TRUE(told.contains(refused)) << told.toStdString();
        EXPECT_TRUE(contents(path) == old) << "replaced by: " << contents(path).left(40).toStdString();
        // The patterns also catch names with something before or after the file's name, hidden
        // ones included, so a leftover temporary file named after it would show up.
        EXPECT_EQ(QDir(appDir()).entryList({QString(writer.name) + "*", "*" + QString(writer.name) + "*"},
                                           QDir::Files | QDir::Hidden),
                  QStringList{writer.name})
            << "nothing left beside it";
        // The same write now succeeds and replaces the old bytes, which shows that the refused
        // sync alone had stopped it.
        EXPECT_EQ(raised([&] { writer.write(path); }), QString()) << "synced, it is written";
        EXPECT_NE(contents(path), old);
    }
}

}  // namespace
