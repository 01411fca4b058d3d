// Converting a DOS label file of 20,000 labels into a new label database: the file and the new
// name chosen, the database made and upgraded, and every record written as a label; against
// plain SQLite doing the least for the same result: the empty database the build prepared
// copied, the file read and split, and the 20,000 labels inserted by one prepared statement in
// one transaction.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "BenchSupport.h"
#include "conversion/CW1Utils.h"
#include "core/data/M_SQL.h"
#include "core/data/M_System.h"
#include "platform/prompts/Prompts.h"
#include "session/M_DBCreate.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

// Times the program's own conversion and a hand-written one on the same generated file. DosFile
// writes that file once and hands out its path, and ChosenFiles stands in for the user while the
// program's conversion asks for files. Each pass gets a new temporary folder, so New.CLD never
// exists beforehand.
constexpr int Records = 20000;
constexpr int HeaderSize = 246;
constexpr int RecordSize = 242;

// A record's text fields: where each length byte stands.
constexpr int TextOffsets[] = {0, 26, 52, 78, 104, 130, 156, 182, 208, 219, 228};

// Writes a length byte followed by the characters, so "12m" at 208 fills bytes 208 to 211. The
// text must end before the next field's offset: the field at 219 has room for 8 characters, which
// "01/02/95" fills exactly. The replacement keeps the record's length as long as the text fits
// inside it.
void PutText(QByteArray& record, int offset, const QByteArray& text)
{
    record[offset] = char(text.size());
    record.replace(offset + 1, text.size(), text);
}

// The folder and the path are static, so the file is built on the first call and stays until the
// program ends.
const QString& DosFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QByteArray bytes(HeaderSize, 'H');
        for (int n = 1; n <= Records; ++n) {
            // Zero bytes give the fields not set below (104, 130 and 156) a length of 0, which
            // reads back as empty text.
            QByteArray record(RecordSize, '\0');
            PutText(record, 0, "KX" + QByteArray::number(n).rightJustified(6, '0'));
            PutText(record, 26, "Rack " + QByteArray::number(n % 100));
            PutText(record, 52, "Patch " + QByteArray::number(n % 37));
            PutText(record, 78, "Floor 2");
            PutText(record, 182, "CAT5");
            PutText(record, 208, "12m");
            PutText(record, 219, "01/02/95");
            PutText(record, 228, "10:15");
            // Every fiftieth record has this flag set, 400 in all. The plain conversion stores it
            // as -1 in LZZDE.
            record[237] = char(n % 50 == 0);
            bytes += record;
        }
        const QString file = dir.filePath("SITE.LDF");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return file;
    }();
    return path;
}

// Answers the conversion's two file dialogs with the DOS file and the new database's name.
class ChosenFiles : public PromptResponder {
public:
    // Registers itself as the responder for as long as it lives. Paths are handed out in the order
    // given, one per file dialog, so the list must hold at least as many paths as dialogs are
    // opened.
    explicit ChosenFiles(std::deque<QString> paths) : paths_(std::move(paths)) { SetPromptResponder(this); }
    ~ChosenFiles() override { SetPromptResponder(nullptr); }
    int messageBox(const QString&, int, const QString&) override { return vb::vbOK; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<FileDialogChoice> fileDialog(const FileDialogRequest&) override
    {
        const QString path = paths_.front();
        paths_.pop_front();
        return FileDialogChoice{path, path.section('/', -1)};
    }
    std::optional<QFont> fontDialog(const FontDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(const QColor&) override { return std::nullopt; }
    std::optional<PrinterChoice> printerDialog(const QString&) override { return std::nullopt; }
    void beep() override {}

private:
    std::deque<QString> paths_;
};

void ConvertDosFile(benchmark::State& state)
{
    BenchStatusLine status;
    gAppDir = PROGRAM_DIR;
    gSQL_Init();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ChosenFiles prompts({DosFile(), dir.filePath("New.CLD")});
        state.ResumeTiming();
        if (!CW1Utils().DOStoW2_DBConvert())
            state.SkipWithError("the conversion failed");
    }
}

void ConvertDosFilePlainSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString copy = dir.filePath("New.CLD");
        state.ResumeTiming();
        // The copy already has its tables, so only rows are added afterwards. QFile::copy does not
        // overwrite, which is why the target folder has to be new.
        QFile::copy(QStringLiteral(PROGRAM_DIR "/") + kPreparedDatabaseFile, copy);
        PlainConnection connection(copy);
        QFile in(DosFile());
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        connection.exec("BEGIN");
        sqlite3_stmt* label = connection.prepare(
            "INSERT INTO A (LZZIC, LZZAD, LZZBD, LZZC1, LZZC2, LZZC3, LZZC4, LZZCT, LZZCL, LZZDA, LZZTI, LZZDE, "
            "LZZIT1, LZZIN, LZZIM, LZZINZ, LZZUN) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, 0, 6, 0)");
        // Starts after the header and stops when less than a whole record is left, so a cut-off
        // tail is ignored.
        for (qsizetype at = HeaderSize; at + RecordSize <= bytes.size(); at += RecordSize) {
            const QByteArray record = bytes.mid(at, RecordSize);
            QByteArray cableID;
            for (int field = 0; field < int(std::size(TextOffsets)); ++field) {
                const int offset = TextOffsets[field];
                // The cast to quint8 keeps a length byte above 127 from turning into a negative
                // count.
                const QByteArray text = record.mid(offset + 1, quint8(record[offset])).trimmed();
                BindText(label, field + 1, text);
                if (field == 0)
                    cableID = text;
            }
            sqlite3_bind_int(label, 12, record[237] ? -1 : 0);
            // The Cable ID is split before its last six characters: "KX000123" gives "KX" here and
            // 123 in the next bind. For an ID shorter than six characters qMax holds the count at
            // 0 and the prefix is empty.
            BindText(label, 13, cableID.left(qMax<qsizetype>(0, cableID.size() - 6)).trimmed());
            sqlite3_bind_int(label, 14, cableID.right(6).toInt());
            if (sqlite3_step(label) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(connection.handle()));
            sqlite3_reset(label);
        }
        connection.exec("COMMIT");
        sqlite3_finalize(label);
    }
}

}  // namespace

// A fixed iteration count becomes part of the benchmark's registered name, so the names given in
// main must carry the same "/iterations:3".
BENCHMARK(ConvertDosFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ConvertDosFilePlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallScreenPrompts();
    return RunBenchmarks(argc, argv, {{"ConvertDosFile/iterations:3", "ConvertDosFilePlainSqlite/iterations:3"}});
}
