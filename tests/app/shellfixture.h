#pragma once
// A main window in a temporary run directory, driven by the test (see
// ShellDriver), with its messages recorded; on PostgreSQL on a test database
// of its own.
#include "testsupport.h"
#include "shelldriver.h"

#include "app/mainwindow.h"
#include "common/messages.h"

#include <memory>

namespace shopdesk::test {

struct Shell : ShellDriver {
    std::unique_ptr<TestDatabase> server; // outlives the window
    TempRunDir dir;
    MessageRecorder rec;
    std::unique_ptr<MainWindow> window;

    Shell() { create(); }

    void create()
    {
        window.reset();
        window = std::make_unique<MainWindow>(dir.path());
        drive(*window);
    }

    // On PostgreSQL the window starts in network mode on a test database of
    // its own (seeded as a first start leaves it); on SQLite nothing changes.
    bool onTestServer()
    {
        if (!testingOnPostgres())
            return true;
        server = std::make_unique<TestDatabase>();
        const ServerSettings s = server->server();
        Settings &settings = session().settings;
        if (!settings.writeDefaultFile())
            return false;
        for (const auto &[key, value] : QList<QPair<QString, QString>>{{QStringLiteral("Server"), QStringLiteral("2")},
                                                                        {QStringLiteral("Driver"), s.driver},
                                                                        {QStringLiteral("ServerName"), s.host},
                                                                        {QStringLiteral("Port"), s.port},
                                                                        {QStringLiteral("DataBaseName"), s.database},
                                                                        {QStringLiteral("User"), s.user}}) {
            if (!settings.write(QStringLiteral("系统配置"), key, value))
                return false;
        }
        return true;
    }

    bool start() { return window->startUp(); }
    Session &session() { return window->session(); }
    QString file(const QString &relative) const { return dir.file(relative); }
};

} // namespace shopdesk::test
