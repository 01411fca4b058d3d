/*
 * Decodes logo bytes on two paths that treat bad data differently. Stored bytes that cannot be
 * decoded turn into the placeholder without a message, while a newly chosen file that opens but
 * does not decode is refused with one.
 */
#include "layouts/editor/LayLogo.h"

#include <QFile>
#include <QPainter>

#include "platform/prompts/Prompts.h"

namespace {

// A grey box crossed out with "Logo ?" in it, in place of a logo the program cannot show.
QImage placeholderImage()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(224, 224, 224));
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel outline covers one pixel more than the given width and height, so 63 by 47 just
    // fills the 64 by 48 image.
    painter.drawRect(0, 0, 63, 47);
    painter.drawLine(0, 0, 63, 47);
    painter.drawLine(0, 47, 63, 0);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, "Logo ?");
    return image;
}

}  // namespace

QImage LayLogoImage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    const QImage image = QImage::fromData(bytes);
    return image.isNull() ? placeholderImage() : image;
}

std::optional<LayLogoFile> LayLogoLoad(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size > LayLogoMaxBytes) {
        MsgBox(path + "\nis too large: " + QString::number(size)
                   + " Bytes\n(Maximum size allowed: " + QString::number(LayLogoMaxBytes) + " Bytes )",
               vb::vbOKOnly, "Loading Graphic for Layout");
        return std::nullopt;
    }
    // The read has its own bound, so it takes at most 256001 bytes whatever size() reported. An
    // empty file gets this far and is refused below, as no bytes decode to a null image.
    LayLogoFile logo{file.read(LayLogoMaxBytes + 1), {}};
    logo.image = QImage::fromData(logo.bytes);
    if (logo.image.isNull()) {
        MsgBox(path + "\nis not a picture this program can show.", vb::vbOKOnly, "Loading Graphic for Layout");
        return std::nullopt;
    }
    return logo;
}
