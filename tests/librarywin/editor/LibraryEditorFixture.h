#pragma once
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/data/M_System.h"
#include "library/M_CCDB.h"
#include "librarywin/editor/F_CabCon.h"
#include "librarywin/editor/F_PstEdit.h"
#include "platform/dao/Recordset.h"
#include "shell/F_Main.h"
#include "shell/MenuDesign.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

// The library of a first start, prepared by the start-up of a shown main window: its editors are opened from
// the main window's library popup and driven through its menus, as the user does.
class LibraryEditorTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        main = std::make_unique<F_Main>();
        main->show();
        QApplication::processEvents();
        QApplication::setActiveWindow(main.get());
        // The main window's start-up prepares the library.
        ASSERT_TRUE(gLibReady);
    }
    void TearDown() override
    {
        for (QMdiSubWindow* frame : main->mdiArea()->subWindowList())
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CCDB_InitDe();
        gLibReady = false;
        main.reset();
        LabelDatabaseTest::TearDown();
    }

    // Adds an entry to the cable (or connector) table; its key.
    static qint32 addEntry(const QString& table, const QString& name, bool user, const QString& lines = {})
    {
        gLibDB->Execute("INSERT INTO " + table + " (CCDUD, CCDD, CCDM, CCDCU) VALUES (?, ?, 'Maker', ?)",
                        {user ? -1 : 0, name, lines}, dao::dbFailOnError);
        return qint32(gLibDB->LastInsertedKey());
    }
    static QVariant stored(const QString& sql) { return scalar(*gLibDB, sql); }

    // Opens an editor (or the preset editor) from the library popup.
    template <typename Window>
    Window* openFromPopup(Command item)
    {
        main->commandAction(item)->trigger();
        QApplication::processEvents();
        auto* window = qobject_cast<Window*>(main->mdiArea()->activeSubWindow()->widget());
        EXPECT_NE(window, nullptr);
        return window;
    }
    F_CabCon* openCables() { return openFromPopup<F_CabCon>(Command::CableLibrary); }
    F_CabCon* openConnectors() { return openFromPopup<F_CabCon>(Command::ConnectorLibrary); }

    // Runs a command's menu item on the active child window; false when the item is disabled.
    bool run(Command command)
    {
        QAction* item = main->commandAction(command);
        if (!item->isEnabled())
            return false;
        item->trigger();
        QApplication::processEvents();
        return true;
    }
    bool enabled(Command command) const { return main->commandAction(command)->isEnabled(); }
    bool toolbarShown(int button) const { return !main->toolbarButton(button)->isHidden(); }

    static QLineEdit* nameBox(F_CabCon& window) { return qobject_cast<QLineEdit*>(window.Txt_FixedD[0]); }
    static QStringList listed(const QListWidget& list)
    {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << list.item(row)->text();
        return texts;
    }
    static void clickRow(QListWidget& list, int row)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }

    std::unique_ptr<F_Main> main;
};
