/*
 * Sets up main window tests with a test database, scripted prompts and hooks that record calls
 * instead of acting. The constructor resets the global login state and the static list of opened
 * windows. It then installs a program starter that adds each program to started and returns
 * startSucceeds. The destructor removes both hooks. Tests call logInAs and registerFake before
 * they build the window they observe.
 */
#pragma once

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/main/ExternalPrograms.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include <QPair>
#include <QStringList>

#include <gtest/gtest.h>

// A database with operators 947 (every right, empty password) and 001 (no right, "secret"), the open set pointing at
// it, no start-up prompts, recorded program starts and fake openers that record (window class, argument).
struct MainWindowFixture {
    TestDatabase db;
    ScriptedPrompts prompts;
    QStringList started;
    bool startSucceeds = true;
    // This is static because the openers made by registerFake capture only the class name, not a
    // fixture. It outlives every fixture, so the constructor clears it.
    static inline QList<QPair<QString, QString>> opened;

    MainWindowFixture()
    {
        db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"), OperatorRights());
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {}, QStringLiteral("secret"));
        openAccountSet() = OpenAccountSet{QStringLiteral("测试账套"), QStringLiteral("ZT009"), db.folder()};
        TAccountSettings settings(db.folder());
        EXPECT_TRUE(settings.write(TAccountSettings::StartupPrompt, QStringLiteral("1")).ok());
        EXPECT_TRUE(settings.write(TAccountSettings::TutorialStartupPrompt, QStringLiteral("1")).ok());
        loginState() = LoginState{};
        opened.clear();
        // The starter captures this, so the destructor must reset it before the fixture's members
        // are gone.
        external_programs::setStarter([this](const QString &program, const QStringList &) {
            started << program;
            return startSucceeds;
        });
        external_programs::setUrlOpener([](const QUrl &) { return true; });
    }
    ~MainWindowFixture()
    {
        external_programs::setStarter({});
        external_programs::setUrlOpener({});
    }
    // Only the number and name are set on the global login state; the operator's rights come from
    // the rows added to db.
    void logInAs(const QString &number, const QString &name)
    {
        loginState().UserOrd = number;
        loginState().UserName = name;
    }
    static void registerFake(const QString &windowClass)
    {
        registerWindow(windowClass, [windowClass](QWidget *, Tdata &, const QString &argument) {
            opened.append({windowClass, argument});
        });
    }
};
