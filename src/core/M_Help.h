#pragma once
#include <QString>

// Context help.  The help pages are HTML files in the program's help folder: the contents page
// "contents.htm" at its top and the topic pages in its folder "topics".  Windows ask for a topic
// by its help id; the pages show in the program's own help window, beside the other windows and
// not modal.  A missing help folder or page is reported in a message box.

// The help folder; start-up sets it to the folder "help" of the program folder.
void HelpSetFile(const QString& helpFolder);
QString HelpFileName();

// The page of a help id; an id without a page shows the contents.
void HelpShowTopic(qint16 helpId);
// A page of the folder "topics", by its file name ("w5 faq 1.htm").
void HelpShowPage(const QString& pageName);
void HelpShowContents();
// The search entry shows the contents as well.
void HelpShowSearch();
// Closes the help window; the main window calls this when the program closes.
void HelpCloseAll();
