#pragma once
#include <QImage>

// The pictures of the block transform: a block picture mirrored about either axis or both, and
// turned clockwise by 0, 90, 180 or 270 degrees.

QImage BlockMirrored(const QImage& picture, bool flipX, bool flipY);
// Any other turn than the four leaves the picture as it is.
QImage BlockRotated(const QImage& picture, int degrees);
