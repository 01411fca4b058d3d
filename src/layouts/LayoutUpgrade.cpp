#include "layouts/LayoutUpgrade.h"

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_SlotDatabase.h"
#include "core/M_XScreen.h"
#include "layouts/LayoutColumns.h"
#include "layouts/M_Layout.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

namespace {

// Set in the same transaction as the renumbered flag words: a database upgrade that stops in a
// later step and runs again must not renumber the toggle partners a second time.
const QString kRenumberedProperty = QStringLiteral("upgLayToggle");

// The elements whose flag words carry a toggle partner in the old numberings, in the order the
// sixteen-element layouts held them; the nineteen-element layouts add AE, BE and FL.
const QStringList kSixteenElements = {"A",  "AC", "AA", "B",  "BC", "BA", "I",  "H1",
                                      "H2", "H3", "H4", "H5", "DA", "TI", "CT", "CL"};
const QStringList kNineteenExtra = {"AE", "BE", "FL"};

// The flag word of an element added by the upgrade: hidden, horizontal, no toggle partner.
constexpr qint32 kHiddenWord = 10518528;

// The elements the upgrade adds, in the order their column groups are appended.
const QStringList kNewerElements = {"AE", "BE", "FL", "SD"};

enum class Numbering { Sixteen, Nineteen, Current };

Numbering numberingOfLevel(qint32 level)
{
    if (level >= 0 && level <= 3)
        return Numbering::Sixteen;
    if (level >= 44 && level <= 110)
        return Numbering::Nineteen;
    return Numbering::Current;
}

qint32 withToggle(qint32 word, qint16 toggleWith)
{
    LayoutFlags flags;
    LayFlagsUnpack(word, flags);
    flags.ToggleWith = toggleWith;
    return LayFlagsPack(flags);
}

qint16 toggleOf(qint32 word)
{
    LayoutFlags flags;
    LayFlagsUnpack(word, flags);
    return flags.ToggleWith;
}

QStringList renumberedColumns(Numbering numbering)
{
    QStringList elements = kSixteenElements;
    if (numbering == Numbering::Nineteen)
        elements += kNineteenExtra;
    QStringList columns;
    for (const QString& element : elements)
        columns << LayElementColumns(element).first();
    return columns;
}

void renumberRow(dao::Recordset& layouts, const QStringList& columns, qint32 (*renumber)(qint32))
{
    layouts.Edit();
    for (const QString& column : columns) {
        const QVariant word = layouts.Fields(column).Value();
        if (word.isNull())
            throw VbError(vbErr::InvalidUseOfNull);
        layouts.Fields(column).setValue(renumber(word.toInt()));
    }
    layouts.Update();
}

// Renumbers the toggle partners of every layout, all rows or none, and marks the database as
// renumbered.
void renumberToggles(dao::Database& db, Numbering numbering)
{
    if (numbering == Numbering::Current || db.Properties().find(kRenumberedProperty))
        return;
    const QStringList columns = renumberedColumns(numbering);
    auto* renumber = numbering == Numbering::Sixteen ? &LayToggleFrom16 : &LayToggleFrom19;
    DBTransaction transaction(db);
    dao::RecordsetPtr layouts = db.OpenRecordset("B", dao::dbOpenDynaset);
    while (!layouts->EOF_()) {
        renumberRow(*layouts, columns, renumber);
        layouts->MoveNext();
    }
    layouts->Close();
    db.Properties().Append(db.CreateProperty(kRenumberedProperty, dao::dbText, QStringLiteral("CLDB111"), true));
    transaction.commit();
}

}  // namespace

DBUpgradeColumns LayoutUpgradeColumns()
{
    constexpr qint16 kFontNameSize = 31;
    // Type, size and fill value of each column, in the order of LayElementColumns.
    const DBUpgradeColumn fills[] = {
        {"", dao::dbLong, 0, kHiddenWord}, {"", dao::dbInteger, 0, 28},
        {"", dao::dbInteger, 0, -1547},    {"", dao::dbInteger, 0, 1},
        {"", dao::dbInteger, 0, 1},        {"", dao::dbText, kFontNameSize, QStringLiteral("Arial")},
        {"", dao::dbSingle, 0, 7.0f},      {"", dao::dbLong, 0, 0},
    };
    DBUpgradeColumns columns;
    for (const QString& element : kNewerElements) {
        const QStringList names = LayElementColumns(element);
        for (int column = 0; column < names.size(); ++column) {
            columns.push_back(fills[column]);
            columns.back().name = names[column];
        }
    }
    return columns;
}

qint32 LayToggleFrom16(qint32 word)
{
    const qint16 toggle = toggleOf(word);
    qint16 renumbered = toggle;
    if (toggle <= 2)
        renumbered = qint16(toggle + 1);
    else if (toggle <= 13)
        renumbered = qint16(toggle + 4);
    else if (toggle == 14)
        renumbered = 19;
    else if (toggle == 15)
        renumbered = 18;
    else if (toggle == 16)
        renumbered = LayNoElement;
    return withToggle(word, renumbered);
}

qint32 LayToggleFrom19(qint32 word)
{
    const qint16 toggle = toggleOf(word);
    return withToggle(word, toggle <= 19 ? qint16(toggle + 1) : toggle);
}

bool LayoutUpgrade(const QString& path, qint32 level)
{
    return DBWorkOnFile(path, true, "M_Layout LayoutUpgrade",
                        [level](dao::Database& db) { return LayoutUpgrade(db, level); });
}

bool LayoutUpgrade(dao::Database& db, qint32 level)
{
    try {
        XPrompt(false, QStringLiteral("Upgrading - Existing Layout Data"));
        renumberToggles(db, numberingOfLevel(level));
        XPrompt(false, QStringLiteral("Including - new Layout Data"));
    } catch (const std::exception& error) {
        ELogTrapped(error, "M_Layout LayoutUpgrade");
        return false;
    }
    return DBUpgradeColumnsAdd(db, "B", LayoutUpgradeColumns());
}
