#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// A layout's logo is stored in its row (YZZGD) as the bytes of the picture file it was loaded
// from.  Pictures in the formats the program reads (PNG, BMP, JPEG, GIF ...) are shown as they
// are; stored bytes that cannot be decoded are kept untouched and shown as a placeholder.

inline constexpr qint32 LayLogoMaxBytes = 256000;

// The picture of stored logo bytes, or the placeholder when they cannot be decoded; a null image
// for no bytes.
QImage LayLogoImage(const QByteArray& bytes);

// The result of reading a logo file: its bytes and its picture.
struct LayLogoFile {
    QByteArray bytes;
    QImage image;
};
// Reads a chosen logo file.  A file above LayLogoMaxBytes is refused with the message
// "Loading Graphic for Layout"; a file the program cannot read as a picture is refused too.
// nullopt when refused or unreadable.
std::optional<LayLogoFile> LayLogoLoad(const QString& path);
