/*
 * Brings the program up in a fixed order and takes it down again. Start-up sets the log, checks
 * the folders, reads the settings into globals, clears leftover temporaries and then opens the
 * program's own databases, the print queue, the reports and the library; a failed check or a
 * thrown error makes System_Init return false. Shut-down asks the print queue first, closes the
 * open slots and writes the globals back. Both halves use the same setting keys, so a key changed
 * in a reader must be changed in writeSettings too.
 */
#include "session/M_Session.h"

#include "core/data/M_System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QApplication>

#include "core/data/M_CIDRecord.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_MainMenu.h"
#include "core/data/M_Misc.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_XFilePrt.h"
#include "core/data/M_XStrings.h"
#include "core/m_crc.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_CLFields.h"
#include "layouts/M_Barcode.h"
#include "layouts/M_Layout.h"
#include "library/M_CCDB.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/OnlineBackup.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Registry.h"
#include "printing/M_LabPrinter.h"
#include "reports/m_reportsv2.h"
#include "session/M_DBCreate.h"
#include "signals/M_Signal.h"
#include "stock/M_CLTypes.h"
#include "core/M_XScreen.h"

namespace {

const char* const kTempStoreFile = "_WCLDBTS._TS";
const char* const kPrintQueueFile = "_WCLDBLP._LP";

// True becomes -1, not 1; writeSettings turns the value back into a bool by testing it against 0.
qint16 flag(bool value) { return value ? -1 : 0; }

QString mruKey(int index) { return QStringLiteral("L%1").arg(index); }
QString autoLoadKey(int index) { return QStringLiteral("aldb%1").arg(index); }

// True when `path` is an existing directory entry whose own name is `name`.
bool directoryNamed(const QString& path, const QString& name)
{
    // The name is taken from the text of the path, so a path ending in a slash has an empty name
    // and fails here even when the folder exists.
    const QFileInfo entry(path);
    return entry.isDir() && entry.fileName() == name;
}

class StartupFailure : public std::exception {};

// Read ahead of the other settings because gLogOn decides whether the log is opened. The popup
// setting is only handed back, as gShowPopups keeps another value until start-up has succeeded.
void readEarlySettings(bool& showPopupsSetting)
{
    gBeepMode = XSettingGet("ebm", qint16(3), 0, 3);
    gLogOn = XSettingGet("ele", false);
    showPopupsSetting = XSettingGet("epe", false);
}

void readProgramSettings()
{
    gBackupOnOpen = flag(XSettingGet("dbbk", false));
    gOptFc = flag(XSettingGet("fc", false));
    gOptCac = flag(XSettingGet("cac", false));
    // The entries run from 1 to 4. One whose file is not found is emptied, and unless it is set
    // again during the run, shut-down saves it as empty.
    for (int i = 1; i <= 4; ++i) {
        const QString entry = XSettingGet(autoLoadKey(i), QString());
        gAutoLoadDB[i] = XFileExists(entry) ? entry : QString();
    }
    gOptDfl = qint16(XSettingGet("dfl", qint16(1), 0, 2));
    gDefBackColour = XSettingGet("debgc", qint32(12648447), 0, 16777215);
    gDefForeColour = XSettingGet("defgc", qint32(0), 0, 16777215);
    gOptDefpt = flag(XSettingGet("defpt", true));
}

// Cable-ID texts from an older settings file that a new database could not hold are cut, with a
// log line, so that creating a database never fails for them.
void fitCableIdDefaults()
{
    const auto cut = [](QString& text, int longest, const QString& what) {
        if (text.size() <= longest)
            return;
        // Logged before the cut, so that the log keeps the whole text. With a limit of 10, a text
        // of 12 characters loses its last two, while one of exactly 10 has already returned
        // unlogged.
        ELogStatusOnly("The Cable ID " + what + " \"" + text + "\" from the settings is cut to "
                       + QString::number(longest) + " characters.");
        text.truncate(longest);
    };
    // The room for text 1 depends on the default number, while text 2 has a fixed limit.
    cut(gCIDDefault.Text1, CIDDefaultText1Longest(gCIDDefault.Number), "text 1");
    cut(gCIDDefault.Text2, CIDMaxLength, "text 2");
}

void runUnitInitialisers()
{
    MenuBarInitAll();
    BCodeInit();
    CID_Init();
    // Has to run before the program's own databases are opened, because a missing one is created
    // at that point and the texts must fit by then.
    fitCableIdDefaults();
    gSQL_Init();
    SD_InitSignal();
}

// Converts pixel measures to twips, using the vertical factor for all five, and drops any
// fraction. The frame width fills entries 0 and 1, the scroll bar entries 3 and 4. At 15 twips per
// pixel a frame of 4 pixels gives 60.
void fillSystemMetrics()
{
    const QStyle* style = QApplication::style();
    const double perPixel = TwipsPerPixelY();
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int caption = style->pixelMetric(QStyle::PM_TitleBarHeight);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int pixels[5] = {frame, frame, caption, scrollBar, scrollBar};
    for (int i = 0; i < 5; ++i)
        gSysMetrics[i] = qint16(pixels[i] * perPixel);
}

void readDatabaseSettings()
{
    // An empty path marks a slot without a database, which is also how System_InitDe knows which
    // slots to close.
    for (DBSlotInfo& slot : gDBSlots)
        slot.Path.clear();
    for (int i = 0; i < 10; ++i)
        gMRU[i] = XSettingGet(mruKey(i), QString());
    gLastDir = XDirOrDefault(XSettingGet("ld", gAppDir));
    gDefaultView = XSettingGet("dv", qint16(1), 0, 5);
}

// Removes what a creation, a save-as or a conversion stopped before its rename left beside the
// program's own databases, the label databases last used and the database last converted: the
// temporaries no running writer holds.
void removeAbandonedTemporaries()
{
    // A set, so that a folder shared by several recent files is searched once.
    QSet<QString> folders{gLastDir};
    for (const QString& entry : gMRU)
        if (!entry.isEmpty())
            folders.insert(XPathParentDir(entry));
    for (int i = 1; i <= 4; ++i)
        if (!gAutoLoadDB[i].isEmpty())
            folders.insert(XPathParentDir(gAutoLoadDB[i]));
    // In the program's data folder a temporary of any target may go. The other folders also hold
    // the user's files, so there only temporaries whose target ends in .CLD, in upper or lower
    // case, are accepted.
    dao::RemoveTemporariesIn(gDataDir, [](const QString&) { return true; });
    for (const QString& folder : folders)
        dao::RemoveTemporariesIn(folder,
                                 [](const QString& target) { return target.endsWith(".CLD", Qt::CaseInsensitive); });
    DBBuildingRemoveAbandoned();
}

// One of the program's own label databases.
struct OwnDatabase {
    QString path;
    // Shown only when the file is missing and has to be made.
    QString creatingPrompt;
    qint16 slot;
    QString name;
    // Given, the load's connection is held for the program and left here.
    dao::DatabasePtr* held = nullptr;
};

// Opens the program's own label databases, making those that are missing first: made alike at
// the same moment, the later ones are copies of the first.
bool openOwnDatabases(const std::vector<OwnDatabase>& databases)
{
    // The missing files are gathered first and made in one call; if that fails, no database is
    // loaded.
    QStringList missing;
    for (const OwnDatabase& database : databases) {
        if (!QFileInfo::exists(database.path)) {
            XPrompt(false, database.creatingPrompt);
            missing << database.path;
        }
    }
    if (!missing.isEmpty() && !DBCreateNew(missing))
        return false;
    for (const OwnDatabase& database : databases) {
        // By now every file exists, so only the list made earlier can tell which ones are new and
        // take the shorter load.
        const bool made = missing.contains(database.path);
        if (!(made ? DBSysInfoLoadMade(database.path, database.name, database.slot, database.held)
                   : DBSysInfoLoad(database.path, database.name, database.slot, false, false, database.held)))
            return false;
    }
    return true;
}

// Opens the Temp Store and the print queue and sets up the queue.  The queue's connection is held
// from its load through its set-up, which is handed the same opening: each opening reads the
// file's whole schema.
bool openOwnDatabasesAndPrintQueue()
{
    // Declared here so that it outlives LPB_Init, which runs only after both loads have succeeded.
    dao::DatabasePtr queue;
    return openOwnDatabases({{SysDataFile(kTempStoreFile), "Creating Temp Store", kTempStoreSlot, "Temp Store"},
                             {SysDataFile(kPrintQueueFile), "Creating Print Queue", kPrintQueueSlot,
                              "Vosta Label Print Queue", &queue}})
           && LPB_Init(SysDataFile(kPrintQueueFile));
}

bool runSystemInit()
{
    bool showPopupsSetting = false;
    XPrompt(false, "Initialising Logging");
    HelpSetFile(SysAppFile("help"));
    ELogSetPath(SysDataFile("CLQZF2011_SYSLOG.TXT"));
    SettingsStoreReportFailuresTo(
        [](const QString& why) { ELogFailure(vbErr::PathFileAccessError, why, QStringLiteral("XSettingSave")); });
    readEarlySettings(showPopupsSetting);
    // Popups stay on during start-up whatever the setting says; the stored choice takes over only
    // at the successful end.
    gShowPopups = true;
    if (gLogOn)
        ELogOpenClose(true);

    if (!directoryNamed(gDataDir, kDataDirName)) {
        ELogFailure(0, "Boot Error",
                    "System_Init\r\n\r\nMain Data Directory Missing or Corrupt File System\r\nCannot Continue Loading");
        return false;
    }
    // Unlike the data folder, a missing project folder is created, with its parents. If that
    // fails, the error reaches System_Init, which logs it and returns false.
    if (!directoryNamed(gProjDir, kProjDirName) && !QDir().mkpath(gProjDir))
        throw VbError(vbErr::PathFileAccessError);

    CRC_Init();
    GetOSVers();
    readProgramSettings();
    SysReadCommandLine();
    runUnitInitialisers();
    fillSystemMetrics();

    XPrompt(false, "Loading Databases");
    // The order matters: this fills gMRU and gLastDir, from which the removal below takes its
    // folders, and the removal comes before any database is made or opened.
    readDatabaseSettings();
    removeAbandonedTemporaries();
    if (!openOwnDatabasesAndPrintQueue() || !RPT_Generator_Init())
        return false;

    XPrompt(false, "Initialising Cables/Connectors");
    if (!CCDB_Init(SysDataFile("SORVATLI.CCL"), SysDataFile("_WCLDBLU._LU"), SysDataFile("SORVATLI.BLI")))
        return false;

    XPrompt(false, "Initialising Report System");
    if (MainServices* main = XMainServices())
        main->enableProductMenu();
    gShowPopups = showPopupsSetting;
    return true;
}

// The counterpart of the three reading functions, with the same keys and index ranges: recent
// files 0 to 9, auto-load entries 1 to 4.
void writeSettings()
{
    for (int i = 0; i < 10; ++i)
        XSettingSave(mruKey(i), gMRU[i]);
    XSettingSave("ld", gLastDir);
    XSettingSave("dv", qint32(gDefaultView));
    XSettingSave("ele", bool(gLogOn));
    XSettingSave("ebm", qint32(gBeepMode));
    XSettingSave("epe", bool(gShowPopups));
    XSettingSave("fc", gOptFc != 0);
    XSettingSave("cac", gOptCac != 0);
    XSettingSave("dbbk", gBackupOnOpen != 0);
    for (int i = 1; i <= 4; ++i)
        XSettingSave(autoLoadKey(i), gAutoLoadDB[i]);
    XSettingSave("dfl", qint32(gOptDfl));
    XSettingSave("debgc", gDefBackColour);
    XSettingSave("defgc", gDefForeColour);
    XSettingSave("defpt", gOptDefpt != 0);
}

}  // namespace

bool System_Init()
{
    try {
        return runSystemInit();
    } catch (const std::exception& error) {
        ELogTrapped(error, "System_Init");
        return false;
    }
}

// The result is true on every path, even after a trapped error, so a caller learns that the
// program is to keep running only from `cancel`.
bool System_InitDe(bool& cancel)
{
    try {
        // Asked before anything is closed, so that a program kept running still has its slots and
        // library open.
        LPB_InitDe(cancel);
        if (cancel)
            return true;
        CID_Init_De();
        // The Temp Store comes last. The result of DBClose is not looked at, so a slot that
        // reports failure does not keep the others open.
        for (qint16 slot = 0; slot <= kTempStoreSlot; ++slot)
            if (!gDBSlots[slot].Path.isEmpty())
                DBClose(slot);
        writeSettings();
        CCDB_InitDe();
        if (MainServices* main = XMainServices())
            main->closeNotepad();
        XPromptTimeout(10);
        // Closed last, so that the steps above can still write to the log.
        ELogOpenClose(false);
    } catch (const std::exception& error) {
        ELogTrapped(error, "System_InitDe");
    }
    return true;
}
