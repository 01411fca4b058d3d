// The conversion of a version-1 database's layouts: each becomes a copy of the built-in layout
// with the elements version 1 knew set from the old layout.
#include "conversion/CW1Utils.h"
#include "conversion/W1Values.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/M_XScreen.h"
#include "layouts/M_Layout.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/mdb/JetTables.h"
#include "platform/vb/VbConvert.h"

namespace {

const QString kBuiltInLayout = QStringLiteral("CLASSIC");
// The kind of a user layout in version 1.
constexpr qint32 kW1UserLayout = 2;
// Font names are kept to this length.
constexpr int kFontNameLength = 31;
// Arrow codes of the end elements: 1 left, 2 right, 3 both.
constexpr qint32 kArrowLeft = 1;
constexpr qint32 kArrowRight = 2;
constexpr qint32 kArrowBoth = 3;

// The version-1 element groups (their fields are the group's name followed by 1 to 10) and the
// elements they become.
struct ElementGroup {
    const char* name;
    LayoutElement element;
};
constexpr ElementGroup kGroups[] = {
    {"A", LayoutElement::A},   {"B", LayoutElement::B},   {"I", LayoutElement::I},   {"H1", LayoutElement::H1},
    {"H2", LayoutElement::H2}, {"H3", LayoutElement::H3}, {"H4", LayoutElement::H4}, {"H5", LayoutElement::H5},
    {"D", LayoutElement::DA},  {"E", LayoutElement::TI},  {"T", LayoutElement::CT},  {"L", LayoutElement::CL},
};

qint16 Flag(bool on) { return on ? -1 : 0; }

// A position in millimetres as whole twips.
qint16 PositionTwips(const QVariant& millimetres) { return CInt(double(XMMToTwips(W1Single(millimetres)))); }

// Sets an element from the ten fields of its version-1 group.
void SetFromGroup(LayoutLine& line, const mdb::JetTable& layouts, int row, const QString& group)
{
    const auto field = [&](int number) { return layouts.value(row, group + QString::number(number)); };
    line.PL = PositionTwips(field(2));
    line.PT = PositionTwips(field(3));
    line.EW = 1;
    line.EH = 1;
    line.FN = W1Text(field(4));
    line.FS = W1Single(field(5));
    line.FC = W1Number(field(10));
    line.Flags.Visible = Flag(W1Flag(field(1)));
    line.Flags.Bold = Flag(W1Flag(field(6)));
    line.Flags.Italic = Flag(W1Flag(field(7)));
    line.Flags.Strikethrough = Flag(W1Flag(field(8)));
    line.Flags.Underline = Flag(W1Flag(field(9)));
    line.Flags.LeftArrow = 0;
    line.Flags.RightArrow = 0;
    line.Flags.ToggleWith = LayNoElement;
}

void SetArrows(LayoutFlags& flags, qint32 code)
{
    flags.LeftArrow = Flag(code == kArrowLeft || code == kArrowBoth);
    flags.RightArrow = Flag(code == kArrowRight || code == kArrowBoth);
}

// A layout routine that reported its own failure stops the conversion with that failure.
void Require(bool done)
{
    if (!done)
        throw VbError(gErrRec.Number, gErrRec.Description);
}

dao::RecordsetPtr LayoutRow(dao::Database& db, const QString& criteria)
{
    dao::RecordsetPtr rs = db.OpenRecordset("B", dao::dbOpenDynaset);
    rs->FindFirst(criteria);
    if (rs->NoMatch())
        throw dao::DaoError(dao::err::NoCurrentRecord);
    return rs;
}

}  // namespace

void CW1Utils::W1ToW2LayoutConvert(const mdb::JetTables& old, dao::Database& db)
{
    const qint32 builtIn = LayoutRow(db, "YZZNA = '" + kBuiltInLayout + "'")->Fields("G_TZZPC").Value().toInt();
    const mdb::JetTable layouts = old.ReadTable("D");
    const int nameLength = LayoutNameLength(db);
    for (int row = 0; row < layouts.Rows.size(); ++row) {
        const QVariant name = layouts.value(row, "M2");
        if (W1Text(name).trimmed().toUpper() == kBuiltInLayout)
            continue;
        db.Execute(LaySQLDuplicate(builtIn), dao::dbFailOnError);
        qint32 key = 0;
        if (!gSQL_GetMax_PC(db, key, "B"))
            throw dao::DaoError(dao::err::NoCurrentRecord);
        dao::RecordsetPtr rs = LayoutRow(db, "G_TZZPC = " + QString::number(key));
        rs->Edit();
        rs->Fields("YZZNA").setValue(layoutNames_.stored(W1Text(name), nameLength));
        // The layout store marks a user layout, which the layout editor lets the user change, True.
        rs->Fields("YZZMO").setValue(Flag(W1Number(layouts.value(row, "M4")) == kW1UserLayout));
        const bool logo = W1Flag(layouts.value(row, "G1"));
        if (logo)
            rs->Fields("YZZGD").setValue(layouts.value(row, "G2"));

        LayoutLines lines;
        for (qint16 element = 0; element < LayElementCount; ++element)
            Require(LayLineGet(*rs, element, lines[element]));
        LayoutGraphic graphic;
        BandColours colours{};
        Require(LayGraphicGet(*rs, graphic, colours));
        if (logo) {
            graphic.LogoSize = qint32(layouts.value(row, "G2").toByteArray().size());
            graphic.LogoLeft = XMMToTwips(W1Single(layouts.value(row, "G3")));
            graphic.LogoTop = XMMToTwips(W1Single(layouts.value(row, "G4")));
            graphic.LogoWidth = XMMToTwips(W1Single(layouts.value(row, "G5")));
            graphic.LogoHeight = XMMToTwips(W1Single(layouts.value(row, "G6")));
        }
        for (const ElementGroup& group : kGroups)
            SetFromGroup(lines[qint16(group.element)], layouts, row, group.name);
        LayoutFlags& endA = lines[qint16(LayoutElement::A)].Flags;
        LayoutFlags& endB = lines[qint16(LayoutElement::B)].Flags;
        SetArrows(endA, W1Number(layouts.value(row, "O1")));
        SetArrows(endB, W1Number(layouts.value(row, "O2")));
        if (W1Flag(layouts.value(row, "O3"))) {
            endA.ToggleWith = qint16(LayoutElement::B);
            endB.ToggleWith = qint16(LayoutElement::A);
        }
        for (qint16 element = 0; element < LayElementCount; ++element) {
            lines[element].FN = lines[element].FN.left(kFontNameLength);
            Require(LayLinePut(*rs, element, lines[element]));
        }
        Require(LayGraphicPut(*rs, graphic, colours));
        rs->Update();
        ++layoutsConverted_;
        XPromptProgress(QString::number(layoutsConverted_) + " Layouts Processed");
    }
}
