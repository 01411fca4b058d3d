#include "designtools/viewer/BlockTransform.h"

#include <QTransform>

QImage BlockMirrored(const QImage& picture, bool flipX, bool flipY)
{
    if (!flipX && !flipY)
        return picture;
    return picture.mirrored(flipX, flipY);
}

QImage BlockRotated(const QImage& picture, int degrees)
{
    if (degrees != 90 && degrees != 180 && degrees != 270)
        return picture;
    // With the y axis pointing down, a positive turn is clockwise on the screen.
    return picture.transformed(QTransform().rotate(degrees));
}
