// How the event loop fares while the commands a user starts on a large file run, in the program's
// own main window, started as the program starts: on a database of 1,000,000 labels (or the size
// given on the command line) over 15,000 racks that carry cables on both sides, made once and
// copied fresh for every command that changes it.  Each command prints "stall <name> = <ms>", the
// longest time the loop went without a turn (a timer of 10 ms); one that runs longer than a second
// also prints "progress <name> = <ms>", the time to the first share done on the status line, and
// "cancel <name> = <ms>", the time from Cancel, pressed half-way through another run, to its end.
// The boxes the commands show are answered as the user who asked for them would.  Names given
// after the size (standstill_bench 100000 Exit Import) run those commands alone.
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "BenchSupport.h"
#include "conversion/fm_dbutils.h"
#include "core/ChildCommands.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/m_AdjList.h"
#include "labels/base/M_LabelNav.h"
#include "labels/cid/FM_Find.h"
#include "labels/cid/M_SortFind.h"
#include "labels/grid/F_CLGrid.h"
#include "platform/dao/DBEngine.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/ScreenPrompts.h"
#include "session/M_DBCreate.h"
#include "session/M_Session.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"

namespace {

constexpr int kEquipment = 15000;

// The commands named on the command line after the size (all when none is named).
QStringList gChosen;

// The figures of command `name`, when it is one of those chosen.
void Measure(const char* name, const std::function<void()>& command, const std::function<void()>& prepare)
{
    if (gChosen.isEmpty() || gChosen.contains(QString::fromUtf8(name)))
        PrintStandStills(name, command, prepare);
}

// The database of `labels` labels, made once, and the copy each command works on.
struct Files {
    QTemporaryDir dir;
    QString original = dir.filePath("original.CLD");
    QString working = dir.filePath("large.CLD");
    QString copied = dir.filePath("copied.CLD");

    explicit Files(int labels)
    {
        if (!DBMakeStruct(original, true))
            throw std::runtime_error("the label database could not be made");
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(original, false, false);
        AddCopiedBenchRows(*db, kEquipment, labels);
        // Both ends of every label on racks all over the installation.
        db->Execute(QStringLiteral("UPDATE A SET LZZAPPI = 1 + (G_TZZPC * 7) MOD %1, LZZBPPI = 1 + (G_TZZPC * 13 + 1) "
                                   "MOD %1, LZZPDIR = G_TZZPC MOD 3, LZZPS = 0, LZZEXCL = 0, LZZEXCL_T = 0")
                        .arg(kEquipment));
        if (!EAL_ReBuildAdjList(db.get()))
            throw std::runtime_error("the adjacency table could not be built");
        db->Close();
    }
    void fresh() const
    {
        QFile::remove(working);
        QFile::remove(copied);
        if (!QFile::copy(original, working))
            throw std::runtime_error("the database could not be copied");
    }
};

// Answers every box as the user who started the command: Yes to its questions, the default of
// its input boxes, `chosen` for its file dialogs.
class Answers : public PromptResponder {
public:
    Answers() { SetPromptResponder(this); }
    ~Answers() override { SetPromptResponder(nullptr); }
    int messageBox(const QString&, int buttons, const QString&) override
    {
        const int kind = buttons & 7;
        return kind == vb::vbYesNo || kind == vb::vbYesNoCancel ? vb::vbYes : vb::vbOK;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
    std::optional<FileDialogChoice> fileDialog(const FileDialogRequest&) override
    {
        return FileDialogChoice{chosen, chosen.section('/', -1), 0};
    }
    std::optional<QFont> fontDialog(const FontDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(const QColor&) override { return std::nullopt; }
    std::optional<PrinterChoice> printerDialog(const QString&) override { return std::nullopt; }
    void beep() override {}

    QString chosen;
};

// The slot that holds `path`; -1 when none does.
qint16 SlotOf(const QString& path)
{
    for (qint16 slot = 0; slot < kSlotCount; ++slot)
        if (gDBSlots[slot].Path == path)
            return slot;
    return -1;
}

// Closes the database's windows and its slot.
void CloseDatabase(const QString& path)
{
    if (const qint16 slot = SlotOf(path); slot >= 0)
        DBClose(slot);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The database opened as File > Open opens it, with its first window.
qint16 OpenDatabase(const Files& files)
{
    if (!NewDBOpen(files.working))
        throw std::runtime_error("the database did not open");
    QApplication::processEvents();
    return SlotOf(files.working);
}

F_CLGrid* LabelGrid(qint16 slot) { return qobject_cast<F_CLGrid*>(gSlotForms[slot].LabelGrid.data()); }

// The database opened with its label grid open and active.
F_CLGrid& OpenLabelGrid(const Files& files)
{
    const qint16 slot = OpenDatabase(files);
    DBShowWIn(slot, kKindLabelGrid);
    QApplication::processEvents();
    F_CLGrid* grid = LabelGrid(slot);
    if (!grid)
        throw std::runtime_error("the label grid did not open");
    return *grid;
}

// A command of the label grid, on a fresh copy of the database opened with its grid, run by
// `command` on the grid under the meter.
void GridCommand(const char* name, const Files& files, const std::function<void(F_CLGrid&)>& command)
{
    F_CLGrid* grid = nullptr;
    Measure(
        name, [&] { command(*grid); },
        [&] {
            CloseDatabase(files.working);
            files.fresh();
            grid = &OpenLabelGrid(files);
            TriggerCommand(*grid, Command::AllowEdit);
            QApplication::processEvents();
        });
}

// The Database Utilities window on the folder of the files, the working copy selected, and its
// action `index` clicked.
void UtilityAction(const Files& files, int index)
{
    fm_dbutils box;
    box.show();
    box.setFolderPath(QFileInfo(files.working).absolutePath());
    box.FileSelect(QFileInfo(files.working).fileName());
    auto* button = box.findChild<QPushButton*>(QStringLiteral("cmd_action(%1)").arg(index));
    if (!button)
        throw std::runtime_error("no such utility");
    button->click();
}

void PrintAll(int labels)
{
    const BenchProgramFolder folder;
    const Files files(labels);
    F_Main& main = StartBenchMainWindow();
    Answers answers;

    // The database utilities work on a file that no slot holds.
    const auto fresh = [&files] { files.fresh(); };
    answers.chosen = files.copied;
    Measure(
        "UtilityCopy", [&] { UtilityAction(files, 0); }, fresh);
    Measure(
        "UtilityDefragment", [&] { UtilityAction(files, 3); }, fresh);
    Measure(
        "UtilityRepair", [&] { UtilityAction(files, 4); }, fresh);

    Measure(
        "OpenDatabase", [&] { OpenDatabase(files); },
        [&] {
            CloseDatabase(files.working);
            files.fresh();
        });
    Measure(
        "LabelGridOpen",
        [&] {
            DBShowWIn(SlotOf(files.working), kKindLabelGrid);
            QApplication::processEvents();
        },
        [&] {
            CloseDatabase(files.working);
            files.fresh();
            OpenDatabase(files);
        });
    GridCommand("LabelGridFirstMove", files, [](F_CLGrid& grid) {
        QTest::keyClick(grid.TDbG_MLabs, Qt::Key_Down);
        QApplication::processEvents();
    });
    GridCommand("LabelGridSort", files, [](F_CLGrid& grid) {
        const qint16 slot = grid.IMyIndex;
        gSortFind[slot].Sort = SortSettings();
        gSortFind[slot].Sort.PresetKind = 2;
        gSortFind[slot].Sort.PresetField = 14;  // Comment 1
        SortSQLBuild(gSortFind[slot]);
        LabelSortApply(grid);
    });
    GridCommand("LabelGridFind", files, [&main](F_CLGrid& grid) {
        FindSettings& find = gSortFind[grid.IMyIndex].Find;
        find = FindSettings();
        find.TabIndex = 1;
        find.Rows[0].FieldIndex = 14;  // Comment 1
        find.Rows[0].TestIndex = 1;    // Contains
        find.Rows[0].MatchText = QStringLiteral("label 99999");
        FindSQLBuild(gSortFind[grid.IMyIndex]);
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<FM_Find*>(QApplication::activeModalWidget()))
                dialog->Cmd_Action[3]->click();
        });
        main.commandAction(Command::Find)->trigger();
    });
    GridCommand("LabelGridTagAll", files, [](F_CLGrid& grid) { TriggerCommand(grid, Command::TagAll); });
    GridCommand("LabelGridUnTagAll", files, [](F_CLGrid& grid) { TriggerCommand(grid, Command::UnTagAll); });

    const auto openDatabase = [&] {
        CloseDatabase(files.working);
        files.fresh();
        OpenDatabase(files);
    };
    const QString& records = BenchImportSourceFile(labels);
    Measure(
        "Import",
        [&] {
            const ImportResult imported =
                BenchImportAsTheWindowDoes(records, BenchImportMapping(), SlotOf(files.working));
            std::printf("imported Import = %d\n", int(imported.Imported));
        },
        openDatabase);
    Measure(
        "EquipmentOpen",
        [&] {
            DBShowWIn(SlotOf(files.working), kKindEquipment);
            QApplication::processEvents();
        },
        openDatabase);
    Measure(
        "SignalsOpen",
        [&] {
            DBShowWIn(SlotOf(files.working), kKindSignals);
            QApplication::processEvents();
        },
        openDatabase);

    // Last: the program ends with the database open in its label grid; there is no Cancel to exit.
    if (!gChosen.isEmpty() && !gChosen.contains(QStringLiteral("Exit")))
        return;
    CloseDatabase(files.working);
    files.fresh();
    OpenLabelGrid(files);
    StandStillMeter meter;
    main.close();
    QApplication::processEvents();
    meter.end();
    std::printf("stall Exit = %lld\n", static_cast<long long>(meter.longestMs()));
    std::printf("took Exit = %lld\n", static_cast<long long>(meter.elapsedMs()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<int> sizes = BenchSizes(argc, argv, {1000000});
    for (int i = 1; i < argc; ++i)
        gChosen << QString::fromUtf8(argv[i]);
    QApplication app(argc, argv);
    InstallScreenPrompts();
    PrintAll(sizes.front());
    return 0;
}
