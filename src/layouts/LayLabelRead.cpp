/*
 * Fills a label from one table row: elements first, then logo record and colours, then the
 * picture, stopping at the first failure.
 */
#include "layouts/LayLabelRead.h"

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Recordset.h"

bool LayLabelLayoutGet(dao::Recordset& rs, LayLabel& label)
{
    for (qint16 element = 0; element < LayElementCount; ++element)
        if (!LayLineGet(rs, element, label.lines[size_t(element)]))
            return false;
    if (!LayGraphicGet(rs, label.graphic, label.colours))
        return false;
    try {
        // LogoSize was set by LayGraphicGet above, so that call must run first.
        label.logo =
            label.graphic.LogoSize != 0 ? QImage::fromData(rs.Fields("YZZGD").Value().toByteArray()) : QImage();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayLabelLayoutGet");
        return false;
    }
}
