#include "layouts/LayLabelRead.h"

#include <algorithm>

#include "core/M_ErrorLog.h"
#include "platform/dao/Recordset.h"

namespace {

// The columns that tell one copy of a layout from another without changing what is drawn.
bool IdentifiesTheCopy(const QString& column)
{
    return column.compare(QLatin1String("G_TZZPC"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("YZZLI"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool LayLabelLayoutGet(dao::Recordset& rs, LayLabel& label)
{
    for (qint16 element = 0; element < LayElementCount; ++element)
        if (!LayLineGet(rs, element, label.lines[size_t(element)]))
            return false;
    if (!LayGraphicGet(rs, label.graphic, label.colours))
        return false;
    try {
        label.logo = label.graphic.LogoSize != 0 ? QImage::fromData(rs.Fields("YZZGD").Value().toByteArray()) : QImage();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayLabelLayoutGet");
        return false;
    }
}

LayLayoutCache::LayLayoutCache(dao::Recordset& layouts) : layouts_(layouts)
{
    const int count = layouts.Fields().Count();
    for (int column = 0; column < count; ++column)
        if (!IdentifiesTheCopy(layouts.Fields(column).Name()))
            compared_.push_back(column);
}

bool LayLayoutCache::Get(LayLabel& label)
{
    QByteArray values;
    try {
        values = layouts_.StoredValues(compared_);
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayLayoutCache");
        return false;
    }
    auto known = std::find_if(kept_.begin(), kept_.end(), [&](const Decoded& kept) { return kept.values == values; });
    if (known == kept_.end()) {
        Decoded decoded{std::move(values), {}};
        if (!LayLabelLayoutGet(layouts_, decoded.layout))
            return false;
        if (kept_.size() == kKept)
            kept_.pop_back();
        known = kept_.insert(kept_.begin(), std::move(decoded));
    } else if (known != kept_.begin()) {
        std::rotate(kept_.begin(), known, known + 1);
        known = kept_.begin();
    }
    label.lines = known->layout.lines;
    label.graphic = known->layout.graphic;
    label.colours = known->layout.colours;
    label.logo = known->layout.logo;
    return true;
}
