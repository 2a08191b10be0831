/*
 * Lets the user pick a route and hands it to the callback given at construction. Choosing an entry
 * runs chooseRoute, which blocks until the callback returns. True accepts the dialog; false resets
 * it for another try.
 */
#include "online/ui/connectwindow.h"

#include "common/messages.h"
#include "common/ui/formkit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace shopdesk {

ConnectWindow::ConnectWindow(const QStringList &routes, std::function<bool(const QString &)> connect,
                             QWidget *parent)
    : QDialog(parent), connect_(std::move(connect))
{
    setWindowTitle(QStringLiteral("链接服务器中...."));
    state_ = named<QLabel>(QStringLiteral("标签_状态"), promptText(), this);
    routes_ = named<QComboBox>(QStringLiteral("组合框1"), this);
    routes_->setPlaceholderText(promptText());
    routes_->addItems(routes);
    // With no entry current, the box shows its placeholder prompt instead of a route.
    routes_->setCurrentIndex(-1);
    auto *note = named<QLabel>(QStringLiteral("标签_提示"),
                               QStringLiteral("在链接的时候可能会出现繁忙，失败等问题。\n或者服务器并未开启等。"), this);
    note->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(state_);
    layout->addWidget(routes_);
    layout->addWidget(note);
    setMinimumWidth(320);

    // activated fires on a user's choice only, even of the entry already current, so the resets to
    // -1 in code never start a connection.
    QObject::connect(routes_, &QComboBox::activated, this,
                     [this](int index) { chooseRoute(routes_->itemText(index)); });
}

void ConnectWindow::chooseRoute(const QString &route)
{
    state_->setText(QStringLiteral("正在连接服务器中......"));
    routes_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = connect_(route);
    // Restored before the warning, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    routes_->setEnabled(true);
    if (ok) {
        accept();
        return;
    }
    // The window stays so another route can be tried.
    state_->setText(promptText());
    routes_->setCurrentIndex(-1);
    Messages::warn(QStringLiteral("连接服务器失败"), QStringLiteral("NO"), this);
}

} // namespace shopdesk
