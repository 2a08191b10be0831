/*
 * Shows the program's banner, description and log file path in a dialog of fixed size, with a
 * button that opens the feedback window on top. The constructor builds the widgets once, and Qt's
 * parent links own them. openFeedback() depends on the parent being the MainWindow, since the
 * session's settings, user name and status text come from there.
 */
#include "app/aboutwindow.h"

#include "common/programlog.h"

#include <QDir>

#include "app/mainwindow.h"
#include "online/ui/feedbackwindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
// Paints the gradient over the whole pixmap first, because a new QPixmap has undefined content.
// base needs a size in points: 10 pt gives a 18 pt title, while a font sized in pixels reports -1.
QPixmap bannerPicture(const QSize &size, const QFont &base)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    g.setColorAt(1, QColor(0x3f, 0x9a, 0xd8));
    p.fillRect(pixmap.rect(), g);
    QFont f = base;
    f.setBold(true);
    f.setPointSizeF(base.pointSizeF() * 1.8);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect().adjusted(20, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("澄枫电子电器管理系统 V17.0"));
    return pixmap;
}
} // namespace

QString vendorContactText() { return QStringLiteral("ShopDesk 开发组  意见与建议请用“关于我们”中的反馈留言"); }

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于我们"));

    auto *banner = new QLabel(this);
    banner->setPixmap(bannerPicture(QSize(440, 72), font()));

    auto *group = new QGroupBox(QStringLiteral("关于我们"), this);
    auto *text = new QLabel(QStringLiteral("澄枫电子电器管理系统 V17.0\n\n"
                                           "为电子电器与电脑的销售、安装和维修门店而做：库存、销售、业务单、"
                                           "客户、员工、日常开支、欠款与营业数据，一个程序全部管理。\n\n"
                                           "开发：ShopDesk 开发组\n"
                                           "意见与建议请用下面的“反馈留言”告诉我们。"),
                            group);
    text->setWordWrap(true);
    // Selectable text lets the clerk copy what is shown here, and likewise the log path below.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Where to look when something went wrong (the guide says the same).
    auto *log = new QLabel(QStringLiteral("日志文件：") + QDir::toNativeSeparators(programLogPath()), group);
    log->setObjectName(QStringLiteral("标签_日志文件"));
    log->setWordWrap(true);
    log->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(text);
    groupLayout->addWidget(log);

    auto *feedback = new QPushButton(QStringLiteral("反馈留言"), this);
    feedback->setObjectName(QStringLiteral("按钮_反馈留言"));
    // Without auto-default this button does not become the default when it gets the focus, so
    // Enter stays with the close button.
    feedback->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("按钮_关闭"));
    close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(feedback);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint: it fits its texts, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(feedback, &QPushButton::clicked, this, &AboutWindow::openFeedback);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutWindow::openFeedback()
{
    // Modal over the about window; the shell gives the installation, the
    // user and the version the mail carries.
    auto *shell = qobject_cast<MainWindow *>(parentWidget());
    // Under a different parent, or none, the button does nothing.
    if (!shell)
        return;
    auto *feedback = new FeedbackWindow(shell->session().settings, shell->session().userName, shell->statusText(5), this);
    // open() returns at once, so the window must live on the heap; deleting it on close keeps
    // repeated clicks from piling up closed windows under this dialog.
    feedback->setAttribute(Qt::WA_DeleteOnClose);
    feedback->open();
}

} // namespace shopdesk
