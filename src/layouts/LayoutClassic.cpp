#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/M_XScreen.h"
#include "layouts/LayoutColumns.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbConvert.h"

namespace {

// The flag words of the built-in layout: horizontal, left aligned, plain font, no toggle partner.
constexpr qint32 kRightArrowWord = 0xA28001;
constexpr qint32 kLeftArrowWord = 0xA18001;
constexpr qint32 kShownWord = 0xA08001;
constexpr qint32 kHiddenWord = 0xA08000;

struct ClassicElement {
    const char* code;
    qint32 flags;
    qint16 top;
};

// The sixteen elements of a new table B, in the order they are written.  Shown: the two
// terminations with their arrows, the cable ID and comments 1 and 2; the others are hidden
// above the label.
constexpr ClassicElement kClassicElements[] = {
    {"A", kRightArrowWord, 28}, {"AC", kHiddenWord, -1697}, {"AA", kHiddenWord, -1547}, {"B", kLeftArrowWord, 195},
    {"BC", kHiddenWord, -1412}, {"BA", kHiddenWord, -1277}, {"I", kShownWord, 375},     {"H1", kShownWord, 555},
    {"H2", kShownWord, 735},    {"H3", kHiddenWord, -1127}, {"H4", kHiddenWord, -979},  {"H5", kHiddenWord, -831},
    {"CT", kHiddenWord, -682},  {"CL", kHiddenWord, -519},  {"DA", kHiddenWord, -356},  {"TI", kHiddenWord, -193}};

constexpr qint16 kClassicLeft = 28;
constexpr float kClassicFontSize = 7;
const QString kClassicFont = QStringLiteral("Arial");

QString layoutColumnsUpdate(qint32 key)
{
    const QString logoSide = CStr(XMMToTwips(15));
    return QStringLiteral(
               "UPDATE B SET G_TZZSD = Now(), G_TZZV = 0, YZZLI = 0, YZZMO = False, YZZGDA = False, "
               "YZZGPL = 0, YZZGPT = 0, YZZGPW = %1, YZZGPH = %1, YZZCB = '' WHERE G_TZZPC = %2")
        .arg(logoSide)
        .arg(key);
}

QString elementUpdate(const ClassicElement& element, qint32 key)
{
    const QStringList columns = LayElementColumns(QLatin1String(element.code));
    const QStringList values = {QString::number(element.flags),
                                QString::number(kClassicLeft),
                                QString::number(element.top),
                                QStringLiteral("1"),
                                QStringLiteral("1"),
                                "'" + kClassicFont + "'",
                                CStr(kClassicFontSize),
                                QStringLiteral("0")};
    QStringList assignments;
    for (int column = 0; column < columns.size(); ++column)
        assignments << columns[column] + " = " + values[column];
    return "UPDATE B SET " + assignments.join(", ") + " WHERE G_TZZPC = " + QString::number(key);
}

}  // namespace

bool LayAddClassic(dao::Database& db)
{
    // One transaction: a failure leaves no half-filled CLASSIC row, whose Null columns no reader
    // could take.
    try {
        DBTransaction transaction(db);
        db.Execute("INSERT INTO B (YZZNA) VALUES ('CLASSIC')", dao::dbFailOnError);
        // In a table that held no rows the highest key is the new row's.
        qint32 key = 0;
        if (!gSQL_GetMax_PC(db, key, "B"))
            return false;
        db.Execute(layoutColumnsUpdate(key), dao::dbFailOnError);
        for (const ClassicElement& element : kClassicElements)
            db.Execute(elementUpdate(element, key), dao::dbFailOnError);
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayAddClassic");
        return false;
    }
}
