#include "core/data/M_DBFileCopy.h"

#include <QSaveFile>
#include <memory>

#include "core/data/M_XFilePrt.h"
#include "platform/dao/CommittedFileRead.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/vb/VbError.h"

void DBFileFail(const QString& what)
{
    throw VbError(vbErr::PathFileAccessError, VbErrorText(vbErr::PathFileAccessError) + " (" + what + ")");
}

void DBFileCopy(const QString& from, const QString& to, const std::function<void()>& between)
{
    constexpr qint64 kChunk = 1 << 20;
    dao::RollBackInterruptedTransaction(from);
    // The copy is of one commit: no writer of the file commits until the last byte is read.
    const auto readingOrFail = [&from](const auto& reading) {
        try {
            return reading();
        } catch (const VbError& error) {
            DBFileFail(from + ": " + error.Description);
        }
    };
    const auto source = readingOrFail([&from] { return std::make_unique<dao::CommittedFileRead>(from); });
    QSaveFile target(to);
    // Unbuffered, as XFileWriteWhole writes: every refused write is seen before the commit.
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        DBFileFail(to + ": " + target.errorString());
    for (qint64 offset = 0; offset < source->size(); offset += kChunk) {
        const QByteArray chunk = readingOrFail([&] { return source->read(offset, kChunk); });
        if (!XFileWriteAll(target, chunk.constData(), chunk.size()))
            DBFileFail(to + ": " + target.errorString());
        if (between)
            between();
    }
    const QString failure = XFileCommitWhole(target);
    if (!failure.isEmpty())
        DBFileFail(to + ": " + failure);
}
