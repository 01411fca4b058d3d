#include "platform/ui/ScreenFonts.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr std::array<double, 6> kBitmapSizes{8, 10, 12, 14, 18, 24};

bool IsBitmapFace(const QString& family)
{
    const QString face = family.trimmed();
    return face.isEmpty() || face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0
           || face.compare(QLatin1String("MS Serif"), Qt::CaseInsensitive) == 0;
}

}  // namespace

double ShownPointSize(const QString& family, double points)
{
    if (!IsBitmapFace(family))
        return points;
    // The largest size not above the one asked for; below the smallest, the smallest.
    const auto above = std::upper_bound(kBitmapSizes.begin(), kBitmapSizes.end(), points);
    return above == kBitmapSizes.begin() ? kBitmapSizes.front() : *std::prev(above);
}
