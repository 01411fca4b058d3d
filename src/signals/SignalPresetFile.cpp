// The loader of the signal preset file: attribute presets, virtual signals and signals with their
// members for a database that is being upgraded.

#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_System.h"
#include "core/data/M_XFilePrt.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "core/m_crc.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/FieldSplitter.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "signals/M_Signal.h"

namespace {

const QString kPresetFileName = "SorvatQZF2011_sigpstdef._aw";
constexpr int kNameLength = 30;
constexpr int kNotesLength = 255;

// The lines of a preset file in code page 1252, each without its line end, and whether the file
// ends in the middle of a line, as a file cut short does.
struct PresetLines {
    QStringList lines;
    bool cutShort = false;
};

// Raises 75, naming the file, when it cannot be read.
PresetLines readAnsiLines(const QString& file)
{
    QFile input(file);
    const auto unreadable = [&file] {
        return VbError(vbErr::PathFileAccessError, VbErrorText(vbErr::PathFileAccessError) + ": " + file);
    };
    if (!input.open(QIODevice::ReadOnly))
        throw unreadable();
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        throw unreadable();
    PresetLines result{Cp1252Decode(bytes).split('\n'), !bytes.isEmpty() && !bytes.endsWith('\n')};
    if (result.lines.last().isEmpty())
        result.lines.removeLast();
    for (QString& line : result.lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return result;
}

// A colour field: up to eight hexadecimal digits, of which only the low six make the 24-bit
// colour; anything else gives the default.  The high digits are dropped before the value is
// read, so that a field such as FF00FF00 is a colour and not an overflow.
qint32 presetColour(const QString& field, qint32 defaultColour)
{
    static const QRegularExpression hexDigits("^[0-9A-Fa-f]{1,8}$");
    const QString digits = Trim(field);
    if (!hexDigits.match(digits).hasMatch())
        return defaultColour;
    return XStrHexToNum(digits.right(6), defaultColour, 0xFFFFFF);
}

// One record kind of the file and the number of fields a record of it needs, its check field
// included.
struct RecordKind {
    enum Kind { Preset, Virtual, Signal, Member } kind;
    int minimumFields;
};

class PresetFileLoader {
public:
    explicit PresetFileLoader(dao::Database& db) : db_(db) { splitter_.SetFS("|"); }

    void loadLine(const QString& line, int lineNumber);
    void reportErrors() const;

private:
    QString field(int number) const { return Trim(splitter_.Field(number)); }
    // A name, or the name of a preset, as a name box takes it.
    QString name(int number) const { return XStrNameAsTyped(field(number), kNameLength); }
    bool recordKind(RecordKind& kind) const;
    void openSection(const QString& letter);
    void loadRecord(const QString& line, const RecordKind& kind);
    // Names are compared as the register compares them, without regard to case.
    bool nameExists(const QString& name) const { return names_.contains(name.toCaseFolded()); }
    void nameAdded(const QString& name) { names_.insert(name.toCaseFolded()); }
    void refuseLine(int lineNumber, const std::exception& error);
    void addPreset(const QString& notes);
    void addVirtual(const QString& notes);
    void addSignal(const QString& notes);
    void addMember(const QString& notes);
    // Writes the notes and the colours of fields `fore` and `back` into the record just added.
    void notesAndColoursSet(const QString& notes, int fore, int back);

    dao::Database& db_;
    FieldSplitter splitter_;
    bool checkMode_ = false;
    qint32 errors_ = 0;  // lines that failed their check or could not be stored
    QString section_;
    dao::RecordsetPtr table_;
    // The names the open section's table holds, so that a name is looked up without a query.
    QSet<QString> names_;
    // The signal the member records that follow belong to; 0 after a signal that was already
    // present, whose members are then left alone.
    qint32 currentSignal_ = 0;
};

void PresetFileLoader::loadLine(const QString& line, int lineNumber)
{
    if (line.isEmpty())
        return;
    if (line.startsWith('#')) {
        if (line.size() >= 3 && line[1] == '~' && line[2] == 'C')
            checkMode_ = true;
        return;
    }
    splitter_.SetVal(line);
    if (field(1) == "^") {
        openSection(field(2));
        return;
    }
    RecordKind kind;
    if (field(1) != section_ || !recordKind(kind) || splitter_.NF() < kind.minimumFields)
        return;
    try {
        loadRecord(line, kind);
    } catch (const std::exception& error) {
        refuseLine(lineNumber, error);
    }
}

// A record that cannot be stored is left out and counted with the file's errors; the rest of
// the file still loads.
void PresetFileLoader::refuseLine(int lineNumber, const std::exception& error)
{
    if (table_->EditMode() != dao::dbEditNone)
        table_->CancelUpdate();
    ++errors_;
    const auto* trapped = dynamic_cast<const VbError*>(&error);
    ELogStatusOnly("Signal Preset Table line " + QString::number(lineNumber)
                   + " not loaded: " + (trapped ? trapped->Description : QStringLiteral("unexpected error")));
}

bool PresetFileLoader::recordKind(RecordKind& kind) const
{
    if (section_ == "P")
        kind = {RecordKind::Preset, 4};
    else if (section_ == "V")
        kind = {RecordKind::Virtual, 6};
    else if (field(2) == "D")
        kind = {RecordKind::Signal, 7};
    else if (field(2) == "C")
        kind = {RecordKind::Member, 10};
    else
        return false;
    return true;
}

void PresetFileLoader::openSection(const QString& letter)
{
    table_.reset();
    section_ = letter;
    if (letter == "P")
        table_ = db_.OpenRecordset("SDP_", dao::dbOpenDynaset);
    else if (letter == "V")
        table_ = db_.OpenRecordset("SDB_", dao::dbOpenDynaset);
    else if (letter == "S")
        table_ = db_.OpenRecordset("SD_", dao::dbOpenDynaset);
    else
        section_.clear();
    names_.clear();
    if (!table_)
        return;
    dao::RecordsetPtr names = db_.OpenRecordset("SELECT NA FROM " + table_->Name(), dao::dbOpenSnapshot);
    for (; !names->EOF_(); names->MoveNext())
        nameAdded(names->Fields("NA").Value().toString());
}

void PresetFileLoader::loadRecord(const QString& line, const RecordKind& kind)
{
    // The check field is the last one of the record's minimum; presets may leave out theirs.
    const int checkField = kind.kind == RecordKind::Preset ? 5 : kind.minimumFields;
    QString mark;
    if (checkMode_) {
        QString computed;
        QString tail;
        if (!Create_CRCFile(line, field(checkField), "|", computed, tail)) {
            mark = ".";
            ++errors_;
        }
    }
    switch (kind.kind) {
    case RecordKind::Preset:
        addPreset((mark + field(4)).left(kNotesLength));
        break;
    case RecordKind::Virtual:
        addVirtual((mark + field(3)).left(kNotesLength));
        break;
    case RecordKind::Signal:
        addSignal(Trim(mark + splitter_.Field(4)).left(kNotesLength));
        break;
    case RecordKind::Member:
        addMember((mark + field(4)).left(kNotesLength));
        break;
    }
}

void PresetFileLoader::addPreset(const QString& notes)
{
    const QString value = name(3);
    if (nameExists(value))
        return;
    static const QHash<QString, const char*> flagOfLetter{
        {"T", "SY"}, {"S", "FM"}, {"F", "EN"}, {"M", "MO"}, {"R", "TR"}};
    table_->AddNew();
    table_->Fields("NA").setValue(value);
    table_->Fields("NO").setValue(notes);
    table_->Fields("LO").setValue(0);
    for (const char* flag : {"SY", "FM", "EN", "MO", "TR"})
        table_->Fields(flag).setValue(0);
    if (const char* flag = flagOfLetter.value(field(2)))
        table_->Fields(flag).setValue(-1);
    table_->Update();
    nameAdded(value);
}

void PresetFileLoader::addVirtual(const QString& notes)
{
    const QString virtualName = name(2);
    qint32 key = -1;
    if (nameExists(virtualName) || !SI_AddDEFVirtual(db_, *table_, virtualName, key))
        return;
    nameAdded(virtualName);
    notesAndColoursSet(notes, 5, 4);
}

void PresetFileLoader::notesAndColoursSet(const QString& notes, int fore, int back)
{
    table_->Edit();
    table_->Fields("NO").setValue(notes);
    table_->Fields("AC").setValue(presetColour(field(fore), 0));
    table_->Fields("BC").setValue(presetColour(field(back), kSignalDefaultBackColour));
    table_->Update();
}

void PresetFileLoader::addSignal(const QString& notes)
{
    const QString signalName = name(3);
    currentSignal_ = 0;
    qint32 key = -1;
    if (nameExists(signalName) || !SI_AddDEFSigRS(db_, *table_, signalName, 0, key))
        return;
    nameAdded(signalName);
    currentSignal_ = key;
    notesAndColoursSet(notes, 6, 5);
}

void PresetFileLoader::addMember(const QString& notes)
{
    qint32 key = -1;
    if (currentSignal_ <= 0 || !SI_AddDEFSigRS(db_, *table_, name(3), 1, key))
        return;
    nameAdded(name(3));
    table_->Edit();
    table_->Fields("CPC").setValue(currentSignal_);
    table_->Fields("NO").setValue(notes);
    int number = 5;
    for (const char* attribute : {"SY", "FM", "EN", "MO", "TR"})
        table_->Fields(attribute).setValue(name(number++));
    table_->Update();
}

void PresetFileLoader::reportErrors() const
{
    if (errors_ == 0)
        return;
    ELogStatusOnly("Errors were found in the Signal Preset Table: " + QString::number(errors_));
    XPrompt(true, QString::number(errors_) + " Errors in the Signal Preset Table.");
}

// Reads the preset file; one that ends in the middle of a line says so once.  A file that cannot be
// read raises its failure: the database is not made without its preset signals.
PresetLines ReadPresetFile(const QString& file)
{
    PresetLines preset = readAnsiLines(file);
    if (preset.cutShort)
        ELogStatusOnly("The Signal Preset Table " + file + " ends in the middle of a line: it may be cut short.");
    return preset;
}

// Points every member row at the first virtual signal of its name.
void linkMembersToVirtualSignals(dao::Database& db)
{
    QHash<QString, qint32> virtualKeys;
    dao::RecordsetPtr virtuals = db.OpenRecordset("SELECT G_TZZPC, NA FROM SDB_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
    for (; !virtuals->EOF_(); virtuals->MoveNext()) {
        const QString name = virtuals->Fields("NA").Value().toString().toCaseFolded();
        if (!virtualKeys.contains(name))
            virtualKeys.insert(name, virtuals->Fields("G_TZZPC").Value().toInt());
    }
    dao::RecordsetPtr members = db.OpenRecordset("SELECT NA, BPC FROM SD_ WHERE CA = 1", dao::dbOpenDynaset);
    for (; !members->EOF_(); members->MoveNext()) {
        const auto found = virtualKeys.constFind(members->Fields("NA").Value().toString().toCaseFolded());
        if (found == virtualKeys.cend() || members->Fields("BPC").Value().toInt() == *found)
            continue;
        members->Edit();
        members->Fields("BPC").setValue(*found);
        members->Update();
    }
}

}  // namespace

bool SD_LoadCreateDefSigs(const QString& path)
{
    return DBWorkOnFile(path, true, "m_signal SD_LoadCreateDefSigs",
                        [](dao::Database& db) { return SD_LoadCreateDefSigs(db); });
}

QString SD_PresetFile() { return SysAppFile(kPresetFileName); }

bool SD_LoadCreateDefSigs(dao::Database& db)
{
    try {
        const QString file = SD_PresetFile();
        if (!XFileExists(file))
            return true;
        // All or nothing: a load that stops leaves the register as it was, so that it can run
        // again without adding anything twice.
        DBTransaction transaction(db);
        PresetFileLoader loader(db);
        int lineNumber = 0;
        for (const QString& line : ReadPresetFile(file).lines)
            loader.loadLine(line, ++lineNumber);
        loader.reportErrors();
        linkMembersToVirtualSignals(db);
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "m_signal SD_LoadCreateDefSigs");
        return false;
    }
}
