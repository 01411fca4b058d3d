/*
 * Keeps eight page forms in one table in memory, filled by LPB_Init and then read or resized by
 * index through Forms_SizeGetSet. Until it is filled, each entry has an empty name and zero sizes.
 */
#include "printing/Placeholders.h"

#include <array>
#include <cmath>

#include "core/M_XScreen.h"
#include "printing/stock/M_CLTypes.h"

namespace {

struct PageForm {
    QString Name;
    qint32 Width = 0;
    qint32 Length = 0;
};

std::array<PageForm, 8> gPageForms;

qint32 twipsToThousandthsMM(float twips) { return qint32(std::nearbyint(XTwipsToMM(twips) * 1000)); }

}  // namespace

LabPrinterSettings gLabPrtSaved;

bool LPB_Init(const QString&)
{
    LPB_Forms_Create_Init(-1);
    return true;
}

bool LPB_InitDe(bool& cancel)
{
    cancel = false;
    return true;
}

void Forms_SizeGetSet(qint16 read, qint32 index, QString& name, qint32& width, qint32& length)
{
    // at() throws std::out_of_range for an index outside 0 to 7; a negative one becomes a huge
    // value and throws too.
    PageForm& form = gPageForms.at(std::size_t(index));
    if (read) {
        name = form.Name;
        width = form.Width;
        length = form.Length;
        return;
    }
    form.Width = width;
    form.Length = length;
}

void LPB_Forms_Create_Init(qint16)
{
    LabelTypeDim stock;
    // An unknown stock type leaves the table as it was.
    if (!CLGetLabDim("KT7-W", stock))
        return;
    const qint32 w = twipsToThousandthsMM(stock.Dim[0]);
    const qint32 a = twipsToThousandthsMM(stock.Dim[1]);
    constexpr qint32 a4Width = 210000;
    constexpr qint32 a4Length = 297000;
    // The position here is the index callers use. With a = 50000 the first four lengths are 50000,
    // 100000, 150000 and 200000. Sizes stored earlier are overwritten.
    gPageForms = {{
        {"CLCUSTPKT7A2001", w, a},
        {"CLCUSTPKT7A4001", w, 2 * a},
        {"CLCUSTPKT7A6001", w, 3 * a},
        {"CLCUSTPKT7A8001", w, 4 * a},
        {"CLCUSTPKT7AA4001", a4Width, a4Length},
        {"CLCUSTPKT7B2001", w, 2 * a},
        {"CLCUSTPKT7B4001", w, 4 * a},
        {"CLCUSTPKT7BA4001", a4Width, a4Length},
    }};
}

void LPB_FormDumpToDisk() {}
