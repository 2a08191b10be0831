#pragma once
// The main window driven by a program instead of a clerk (the tests and the
// benchmark): its modal windows run without a nested event loop, the login
// window logs in with the scripted account, other windows go to onDialog
// (or are closed with their close box), and the end of the program is
// recorded instead of ending the process.
#include "app/mainwindow.h"
#include "users/ui/loginwindow.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace shopdesk::test {

struct ShellDriver {
    QList<int> endCodes;
    QString loginName = QStringLiteral("admin");
    QString loginPassword = QStringLiteral("vobix");
    int logins = 0;
    std::function<void(QDialog &)> onDialog;
    QStringList dialogTitles;

    // The window's modal windows and its end go through this driver.
    void drive(MainWindow &window)
    {
        window.endHook = [this](int code) { endCodes << code; };
        window.dialogRunner = [this](QDialog &d) { return run(d); };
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
};

} // namespace shopdesk::test
