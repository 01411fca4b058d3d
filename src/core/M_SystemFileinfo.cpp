#include "core/M_SystemFileinfo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <optional>

#include "core/data/M_ErrorLog.h"

namespace {

const QString kLineEnd = "\r\n";

// The attributes this file system keeps, by the names the text uses.
QString attributeLines(const QFileInfo& file)
{
    QString lines;
    if (file.isHidden())
        lines += "Hidden" + kLineEnd;
    // Read-only is the file's own mark (its owner may not write), whoever asks.
    if (!(file.permissions() & QFileDevice::WriteOwner))
        lines += "Read Only" + kLineEnd;
    return lines;
}

// "<label><long date> - <time>" in local time; nullopt when the time cannot be shown.
std::optional<QString> dateLine(const QString& label, const QDateTime& when)
{
    if (!when.isValid())
        return std::nullopt;
    const QDateTime local = when.toLocalTime();
    QString timeFormat = QLocale::system().timeFormat(QLocale::LongFormat);
    timeFormat.remove('t');
    const QString date = QLocale().toString(local.date(), QLocale::LongFormat);
    const QString time = local.time().toString(timeFormat.trimmed());
    if (date.isEmpty() || time.isEmpty())
        return std::nullopt;
    return label + date + " - " + time + kLineEnd;
}

}  // namespace

QString getFileinfo(const QString& path)
{
    try {
        const QFileInfo file(path);
        if (!file.exists() || !file.isFile())
            return {};
        QString text = attributeLines(file) + kLineEnd;
        // The creation time is shown only where the file system keeps one.
        if (file.birthTime().isValid()) {
            const auto created = dateLine("Created: ", file.birthTime());
            if (!created)
                return {};
            text += *created;
        }
        const auto accessed = dateLine("Accesed: ", file.lastRead());
        const auto modified = dateLine("Modified: ", file.lastModified());
        if (!accessed || !modified)
            return {};
        text += *accessed + *modified;
        text += kLineEnd + "FileSize: " + QString::number(file.size()) + " bytes" + kLineEnd;
        return text;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_system getFileinfo");
        return {};
    }
}
