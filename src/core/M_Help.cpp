/*
 * Shows HTML help pages in a single window that is made on first use and used again while it stays
 * open. Requests by help id, page name or contents all end in showHelpFile, which checks the
 * folder and the page before it touches the window. HelpSetFile has to run first, because the
 * paths are built from the folder it stores.
 */
#include "core/M_Help.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <iterator>

#include "platform/prompts/Prompts.h"

namespace {

QString gHelpFolder;
// Becomes null by itself when the closed window is deleted, which is how helpWindow knows to make
// a new one.
QPointer<QTextBrowser> gHelpWindow;

const char* const kContentsPage = "contents.htm";
const char* const kTopicsFolder = "topics";

// The topic page of a help id; null for ids without one.
const char* topicPage(qint16 helpId)
{
    // The help id is the index, so a page inserted in the middle would shift the ids after it.
    // Index 0 is a filler.
    static const char* const pages[] = {
        nullptr,
        "w5 db admin 1.htm",  // 1
        "w5 opts - setup 1.htm",
        "w5 db admin 1.htm",
        "w5 search replace 1.htm",
        "w5 print export clabs 1.htm",  // 5
        "w5 br dbase and portab 0.htm",
        "w5 faq 1.htm",
        "w5 tech support 1.htm",
        "w5 import ascii 1.htm",
        "w5 cl types 0.htm",  // 10
        "w5 find and sort clabs 1.htm",
        "w5 cable select 1.htm",
        "w5 unique opts 1.htm",
        "w5 add clabs 1.htm",
        "w5 auto inc dec 1.htm",  // 15
        "w5 copy clabs 1.htm",
        "w5 delete clabs 1.htm",
        "w5 print cab labs 1.htm",
        "w5 single lab view 1.htm",
        "w5 mult lab view 1.htm",  // 20
        "w5 equip editor 1.htm",
        "w5 qzf explained 1.htm",
        "w5 wiring view 1.htm",
        "w5 layout view 1.htm",
        "w5 preset editor view 1.htm",  // 25
        "w5 cab con editor view 1.htm",
        "w5 properties 1.htm",
        "w5 noteits 1.htm",
        "w5 sig view 1.htm",
        "w5 import excel 1.htm",  // 30
        "w5 qzf view 1.htm",
    };
    // Id 40 lies beyond the array, which ends at 31, so it has to be answered before the range
    // test turns it away.
    if (helpId == 40)
        return "w5 qzf filt 1.htm";
    if (helpId < 1 || helpId >= qint16(std::size(pages)))
        return nullptr;
    return pages[helpId];
}

QTextBrowser* helpWindow()
{
    if (!gHelpWindow) {
        gHelpWindow = new QTextBrowser;
        gHelpWindow->setObjectName("HelpWindow");
        gHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
        gHelpWindow->setOpenExternalLinks(true);
        gHelpWindow->resize(760, 560);
        // Connected before the first page is loaded, so that page sets the window title too.
        QObject::connect(gHelpWindow, &QTextBrowser::sourceChanged, gHelpWindow, [] {
            const QString title = gHelpWindow->documentTitle();
            gHelpWindow->setWindowTitle(title.isEmpty() ? QString("Help") : "Help - " + title);
        });
    }
    return gHelpWindow;
}

// Shows a page of the help folder in the help window, or says what is missing.
void showHelpFile(const QString& path)
{
    // The folder is tested before the page, so that a missing folder is reported as such and not
    // as one missing page.
    if (!QFileInfo(gHelpFolder).isDir()) {
        MsgBox("Help cannot be shown: the help folder\n" + gHelpFolder + "\nis missing.",
               vb::vbOKOnly | vb::vbExclamation, "Help");
        return;
    }
    if (!QFileInfo(path).isFile()) {
        MsgBox("Help cannot be shown: the help page\n" + path + "\nis missing.", vb::vbOKOnly | vb::vbExclamation,
               "Help");
        return;
    }
    QTextBrowser* window = helpWindow();
    // fromLocalFile takes care of the spaces in names such as "w5 faq 1.htm".
    window->setSource(QUrl::fromLocalFile(path));
    window->show();
    // The window may already be open behind others, where show alone would not bring it forward.
    window->raise();
    window->activateWindow();
}

}  // namespace

void HelpSetFile(const QString& helpFolder) { gHelpFolder = helpFolder; }

QString HelpFileName() { return gHelpFolder; }

void HelpShowTopic(qint16 helpId)
{
    if (const char* const page = topicPage(helpId))
        HelpShowPage(page);
    else
        HelpShowContents();
}

void HelpShowPage(const QString& pageName) { showHelpFile(gHelpFolder + "/" + kTopicsFolder + "/" + pageName); }

void HelpShowContents() { showHelpFile(gHelpFolder + "/" + kContentsPage); }

void HelpShowSearch() { HelpShowContents(); }

void HelpCloseAll()
{
    if (gHelpWindow)
        gHelpWindow->close();
}
