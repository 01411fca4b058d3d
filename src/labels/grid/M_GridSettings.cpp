#include "labels/grid/M_GridSettings.h"

#include <QVariant>
#include <algorithm>
#include <iterator>

#include "core/M_ErrorLog.h"
#include "core/M_XRecSet.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"


namespace {

// The smallest font size a loaded layout gives the grid.
constexpr qint16 kMinFontSize = 5;

GridSettings& slotSettings(qint16 slot)
{
    if (slot < 0 || slot >= qint16(std::size(gSlotGridCfg)))
        throw VbError(vbErr::SubscriptOutOfRange);
    return gSlotGridCfg[slot];
}

qint16 integerValue(const dao::Recordset& rs, const QString& column)
{
    return qint16(XRequiredValue(rs, column).toInt());
}

bool flagValue(const dao::Recordset& rs, const QString& column)
{
    return XRequiredValue(rs, column).toInt() != 0;
}

// A text column; Null reads as the empty text.
QString textValue(const dao::Recordset& rs, const QString& column)
{
    return rs.Fields(column).Value().toString();
}

void setFlag(dao::Recordset& rs, const QString& column, bool flag)
{
    rs.Fields(column).setValue(qint16(flag ? -1 : 0));
}

}  // namespace

bool TDBG_DBStatLoad(dao::Recordset& rs, qint16 slot)
{
    try {
        GridSettings& settings = slotSettings(slot);
        settings.Loaded = false;
        settings.FontName = textValue(rs, "SZZGSFN");
        settings.FontSize = std::max(integerValue(rs, "SZZGFS"), kMinFontSize);
        settings.FontBold = flagValue(rs, "SZZGFB");
        settings.FontItalic = flagValue(rs, "SZZGFI");
        settings.FontStrikethrough = flagValue(rs, "SZZGFST");
        settings.FontUnderline = flagValue(rs, "SZZGFU");
        settings.ColVisibility = textValue(rs, "SZZGCV");
        settings.ColOrder = textValue(rs, "SZZGCO");
        settings.ColWidthTens = textValue(rs, "SZZGCWT");
        settings.ColWidthUnits = textValue(rs, "SZZGCWM");
        settings.LeftCol = integerValue(rs, "SZZGCLT");
        settings.Loaded = true;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " TDBG_DBStatLoad");
        return false;
    }
}

bool TDBG_DBStatSave(dao::Recordset& rs, qint16 slot)
{
    const GridSettings& settings = slotSettings(slot);
    if (!settings.Loaded)
        return true;
    XSetTextCut(rs, "SZZGSFN", settings.FontName);
    rs.Fields("SZZGFS").setValue(settings.FontSize);
    setFlag(rs, "SZZGFB", settings.FontBold);
    setFlag(rs, "SZZGFI", settings.FontItalic);
    setFlag(rs, "SZZGFST", settings.FontStrikethrough);
    setFlag(rs, "SZZGFU", settings.FontUnderline);
    XSetTextCut(rs, "SZZGCV", settings.ColVisibility);
    XSetTextCut(rs, "SZZGCO", settings.ColOrder);
    XSetTextCut(rs, "SZZGCWT", settings.ColWidthTens);
    XSetTextCut(rs, "SZZGCWM", settings.ColWidthUnits);
    rs.Fields("SZZGCLT").setValue(settings.LeftCol);
    return true;
}
