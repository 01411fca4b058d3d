#include "notes/m_noteit.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>

#include "core/M_DBKit.h"
#include "core/M_ErrorLog.h"
#include "core/M_System.h"
#include "core/M_XFilePrt.h"
#include "core/M_XStrings.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/FieldSplitter.h"

namespace {

const QString NotePresetFile = QStringLiteral("SorvatQZF2011_nopst._aw");
constexpr int NotePresetTextSize = 30;

// One note preset: its text, the letters of the object kinds it is offered for, and its display
// mode ("1" a heading, "2" indented under one, empty a plain entry).
struct NotePreset {
    QString text;
    QString kinds;
    QString mode;
};

// The entries of a preset file: an entry ends at a line end or a comma, and loses the blanks
// around it and the double quotes that enclose it.
QStringList NotePresetEntries(const QString& fileText)
{
    static const QRegularExpression entryEnd(QStringLiteral("\r\n|[\r\n,]"));
    QStringList entries;
    for (QString entry : fileText.split(entryEnd)) {
        entry = entry.trimmed();
        if (entry.size() >= 2 && entry.startsWith('"') && entry.endsWith('"'))
            entry = entry.mid(1, entry.size() - 2).trimmed();
        entries << entry;
    }
    return entries;
}

// The preset an entry stands for: "text|field|field...", each later field a kind letter or a
// display mode; none for a blank or comment entry, or one without a text or a kind letter.
std::optional<NotePreset> NotePresetFromEntry(const QString& entry)
{
    static const QStringList kindLetters{"C", "L", "S", "E", "W", "N"};
    if (entry.isEmpty() || entry.startsWith('#'))
        return std::nullopt;
    FieldSplitter fields;
    fields.SetFS("|");
    fields.SetVal(entry);
    if (fields.NF() < 2)
        return std::nullopt;
    NotePreset preset{fields.Field(1).trimmed().left(NotePresetTextSize), {}, {}};
    for (int i = 2; i <= fields.NF(); ++i) {
        const QString field = fields.Field(i).trimmed();
        if (kindLetters.contains(field))
            preset.kinds += field;
        else if (field == "1" || field == "2")
            preset.mode = field;
    }
    if (preset.text.isEmpty() || preset.kinds.isEmpty())
        return std::nullopt;
    return preset;
}

QString ReadPresetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(vbErr::PathFileAccessError);
    return Cp1252Decode(file.readAll());
}

// Adds each preset whose text (letter case aside) the presets lack, the ones added before it
// included.
void AddMissingPresets(dao::Recordset& presets, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const std::optional<NotePreset> preset = NotePresetFromEntry(entry);
        if (!preset)
            continue;
        presets.FindFirst("T = '" + XStrSQLQuote(preset->text) + "'");
        if (!presets.NoMatch())
            continue;
        presets.AddNew();
        presets.Fields("T").setValue(preset->text);
        presets.Fields("A").setValue(preset->kinds.left(NotePresetTextSize));
        presets.Fields("M").setValue(preset->mode.left(NotePresetTextSize));
        presets.Update();
    }
}

}  // namespace

bool NI_InitPst(const QString& path)
{
    const QString presetFile = SysAppFile(NotePresetFile);
    if (!XFileExists(presetFile))
        return true;
    try {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(path);
        dao::RecordsetPtr presets = db->OpenRecordset("NOP_", dao::dbOpenDynaset);
        const QStringList entries = NotePresetEntries(ReadPresetFile(presetFile));
        db->atomically([&](dao::Connection&) { AddMissingPresets(*presets, entries); });
        presets->Close();
        db->Close();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_InitPst");
        return false;
    }
}
