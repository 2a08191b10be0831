#pragma once
// A main window in a temporary run directory whose modal windows are driven
// by the test: the login window logs in with the scripted account, other
// windows go to onDialog (or are closed with their close box).
#include "testsupport.h"

#include "app/mainwindow.h"
#include "common/messages.h"
#include "users/ui/loginwindow.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace shopdesk::test {

struct Shell {
    std::unique_ptr<TestDatabase> server; // outlives the window
    TempRunDir dir;
    MessageRecorder rec;
    std::unique_ptr<MainWindow> window;
    QList<int> endCodes;
    QString loginName = QStringLiteral("admin");
    QString loginPassword = QStringLiteral("vobix");
    int logins = 0;
    std::function<void(QDialog &)> onDialog;
    QStringList dialogTitles;

    Shell() { create(); }

    void create()
    {
        window.reset();
        window = std::make_unique<MainWindow>(dir.path());
        window->endHook = [this](int code) { endCodes << code; };
        window->dialogRunner = [this](QDialog &d) { return run(d); };
    }

    int run(QDialog &d)
    {
        dialogTitles << d.windowTitle();
        if (auto *login = qobject_cast<LoginWindow *>(&d)) {
            ++logins;
            auto *names = login->findChild<QComboBox *>(QStringLiteral("组合框_用户名"));
            const int index = names->findText(loginName);
            names->setCurrentIndex(index);
            emit names->activated(index);
            login->findChild<QLineEdit *>(QStringLiteral("编辑框密码"))->setText(loginPassword);
            login->findChild<QPushButton *>(QStringLiteral("图形登录"))->click();
            return login->result();
        }
        if (onDialog)
            onDialog(d);
        return d.result();
    }

    // Clicks a named button of the next non-login window.
    void clickNext(const QString &button)
    {
        onDialog = [button](QDialog &d) {
            if (auto *b = d.findChild<QPushButton *>(button))
                b->click();
        };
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
