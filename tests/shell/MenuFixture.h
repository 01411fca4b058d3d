#pragma once
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "core/data/M_SlotRecord.h"
#include "core/ChildCommands.h"
#include "core/ChildWindow.h"
#include "core/Commands.h"
#include "shell/F_Main.h"
#include "core/M_MainMenu.h"
#include "support/PopupAnswer.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

// A child window that records every command the main window gives it, by the name of the
// command's menu ("MR" for the Record menu ...) and the command's place in that menu.
class RecordingChild : public ChildWindow {
public:
    explicit RecordingChild(qint16 slot = 0)
    {
        IMyIndex = slot;
        states = new ChildMenuStates(this, slot);
        static const QStringList kDataMenus = {"MF", "ME_", "MR", "MI", "MC", "MDE_", "MT"};
        for (const CommandDesign& row : CommandTable())
            if (IsCommandRow(row) && kDataMenus.contains(row.menu))
                RegisterCommand(*this, row.command, [this, menu = QString(row.menu), command = row.command] {
                    calls.push_back({menu, CommandMenuPosition(command)});
                });
    }

    struct Call {
        QString menu;
        int index;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    ChildMenuStates* states;

    void SetMenuBar() override
    {
        calls.push_back({"SetMenuBar", -1});
        states->applyMenu();
    }
};

inline void PrintTo(const RecordingChild::Call& call, std::ostream* os)
{
    *os << call.menu.toStdString() << "(" << call.index << ")";
}

// A call the main window made on the core.
struct CoreCall {
    QString name;
    QString path;
    int slot = -1;
    int kind = -1;
    bool operator==(const CoreCall&) const = default;
};

inline void PrintTo(const CoreCall& call, std::ostream* os)
{
    *os << call.name.toStdString() << "(" << call.path.toStdString() << ", " << call.slot << ", " << call.kind << ")";
}

// A started main window whose calls on the core are recorded instead of made.
class MenuTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        makeMain();
    }

    void makeMain()
    {
        if (main)
            main->close();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main = std::make_unique<F_Main>();
        main->core = {
            [this](const QString& path) {
                coreCalls.push_back({"NewDBOpen", path});
                return !failingPaths.contains(path);
            },
            [this](qint16 slot, qint16 kind) {
                coreCalls.push_back({"DBShowWIn", {}, slot, kind});
            },
            [this](qint16 slot) {
                coreCalls.push_back({"DBClose", {}, slot});
                return true;
            },
            [this](qint16 slot) {
                coreCalls.push_back({"DBDatabaseSaveAs", {}, slot});
                return true;
            },
        };
    }

    void TearDown() override
    {
        for (DBSlotInfo& slot : gDBSlots)
            slot.Path.clear();
        if (main)
            main->close();
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramFolderTest::TearDown();
    }

    // Loads and shows the main window and waits until start-up has succeeded.
    void start()
    {
        ASSERT_TRUE(main->Load());
        QSignalSpy finished(main.get(), &F_Main::startupFinished);
        main->show();
        ASSERT_TRUE(finished.wait(10000));
        ASSERT_TRUE(finished.value(0).value(0).toBool());
    }

    // Opens a child window in the MDI area and makes it the active one.
    template <typename Child>
    Child* addChild(Child* child)
    {
        QMdiSubWindow* frame = main->mdiArea()->addSubWindow(child);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        main->mdiArea()->setActiveSubWindow(frame);
        return child;
    }

    static void closeChild(QWidget* child)
    {
        child->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs a menu item as a click on it does, enabling it first.
    void click(const QString& menu, int index)
    {
        QAction* item = main->menuItem(menu, index);
        ASSERT_TRUE(item) << menu.toStdString() << " " << index;
        item->setEnabled(true);
        item->trigger();
    }

    // Answers the next popup menu: lets `inspect` look at it, then chooses item `index`, or
    // dismisses the menu when `index` is -1.
    static void answerPopup(int index, std::function<void(QMenu*)> inspect = {})
    {
        QTimer::singleShot(0, [index, inspect] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no popup menu is showing";
                return;
            }
            AnswerShownPopup(menu, index, inspect);
        });
    }

    ScriptedResponder prompts;
    std::unique_ptr<F_Main> main;
    std::vector<CoreCall> coreCalls;
    QStringList failingPaths;
};
