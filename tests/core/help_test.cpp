/*
 * Drives the help functions against a temporary folder of small HTML pages and looks at the window
 * they leave on screen. HelpSetFile must name the folder before a page is asked for. The tests
 * find the window by its object name among the application's top-level widgets and identify the
 * page by its file name, so they need no access to the help module's own state.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "core/M_Help.h"
#include "support/ScriptedResponder.h"

namespace {

// Pairs a help ID with the file it must open; several IDs can share a page, as 1 and 3 do.
struct HelpCase {
    qint16 id;
    const char* page;
};

// A help folder holding the contents page and a few topic pages.
class HelpDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid());
        ASSERT_TRUE(QDir().mkpath(helpFolder() + "/topics"));
        writePage(helpFolder() + "/contents.htm", "Contents");
        // Only these three topics exist, so asking for a different one is the way to test a
        // missing page.
        for (const char* page : {"w5 db admin 1.htm", "w5 qzf explained 1.htm", "w5 qzf filt 1.htm"})
            writePage(helpFolder() + "/topics/" + page, page);
        HelpSetFile(helpFolder());
    }

    void TearDown() override
    {
        HelpCloseAll();
        // Windows closed with deleteLater are destroyed only when their events are handled, and no
        // event loop runs between tests. Sending the events here keeps an old window from being
        // found by the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HelpSetFile(QString());
    }

    QString helpFolder() const { return temp_.path() + "/help"; }

    static void writePage(const QString& path, const QString& title)
    {
        // The title is written into the page because the help window shows it in its own caption.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("<html><head><title>" + title + "</title></head><body>" + title + "</body></html>").toUtf8());
    }

    // The help window that is showing, if any.
    static QTextBrowser* shownHelpWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Hidden windows are passed over, so a closed one that still awaits deletion does not
            // count.
            if (widget->objectName() == "HelpWindow" && widget->isVisible())
                return qobject_cast<QTextBrowser*>(widget);
        }
        return nullptr;
    }

    // The file name of the page in the help window; empty when none shows.
    static QString shownPage()
    {
        QTextBrowser* window = shownHelpWindow();
        return window ? QFileInfo(window->source().toLocalFile()).fileName() : QString();
    }

    QTemporaryDir temp_;
};

TEST_F(HelpDispatch, HelpIdsShowTheirPagesAndOthersTheContents)
{
    // IDs without a page of their own fall back to the contents: 35 between the known ones, and 0
    // and 41 at the ends.
    const HelpCase cases[] = {
        {1, "w5 db admin 1.htm"}, {3, "w5 db admin 1.htm"}, {22, "w5 qzf explained 1.htm"}, {40, "w5 qzf filt 1.htm"},
        {35, "contents.htm"},     {0, "contents.htm"},      {41, "contents.htm"},
    };
    for (const auto& c : cases) {
        HelpShowTopic(c.id);
        EXPECT_EQ(shownPage(), c.page) << c.id;
    }
}

TEST_F(HelpDispatch, ContentsAndSearchShowTheContentsInOneWindow)
{
    HelpShowPage("w5 qzf filt 1.htm");
    QTextBrowser* window = shownHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Help - w5 qzf filt 1.htm");

    HelpShowSearch();
    // The same pointer proves that the window was reused and no second one opened.
    EXPECT_EQ(shownHelpWindow(), window);
    EXPECT_EQ(shownPage(), "contents.htm");
    // Leaves the contents first, so that the next call has a page to change.
    HelpShowPage("w5 db admin 1.htm");
    HelpShowContents();
    EXPECT_EQ(shownPage(), "contents.htm");
}

TEST_F(HelpDispatch, MissingPagesAndFolderAreReported)
{
    ScriptedResponder responder;
    responder.expectMessage("w5 faq 1.htm").expectMessage("help folder");
    // ID 7 maps to a page that SetUp did not write; the message names it and no window opens.
    HelpShowTopic(7);
    EXPECT_EQ(shownHelpWindow(), nullptr);

    HelpSetFile(temp_.path() + "/no help");
    HelpShowContents();
    EXPECT_EQ(shownHelpWindow(), nullptr);
    responder.verifyAllShown();
    // The message gives the folder that was looked for, so the user can see which path is wrong.
    EXPECT_TRUE(responder.shown.back().text.contains(temp_.path() + "/no help"));
}

TEST_F(HelpDispatch, ClosingAllClosesTheHelpWindow)
{
    HelpShowContents();
    ASSERT_NE(shownHelpWindow(), nullptr);
    HelpCloseAll();
    EXPECT_EQ(shownHelpWindow(), nullptr);
    // Closing must not block later help: the next request has to open a window again.
    HelpShowTopic(1);
    EXPECT_EQ(shownPage(), "w5 db admin 1.htm");
}

}  // namespace
