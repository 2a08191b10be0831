/*
 * Builds one table that ties the menu items and toolbar buttons to their captions, permissions and
 * actions, looks entries up in it and paints their icons. The table is put together on first use:
 * the business pages come from the page registry, the fixed entries follow. An action receives the
 * main window when it runs, so the table holds no window or session itself. The permission is
 * stored as text, and nothing here compares it with the user's rights before an action runs.
 */
#include "app/navigation.h"

#include "admin/ui/accountswindow.h"
#include "admin/ui/basicsettingswindow.h"
#include "admin/ui/lookupwindow.h"
#include "admin/ui/passwordwindow.h"
#include "admin/ui/permissionswindow.h"
#include "app/aboutwindow.h"
#include "app/calculator.h"
#include "app/mainwindow.h"
#include "app/pageregistry.h"
#include "admin/ui/initializationwindow.h"
#include "startup/ui/dataimportprompt.h"
#include "startup/ui/migrationwindow.h"
#include "knowledge/ui/reminderwindow.h"
#include "common/messages.h"
#include "genprint/ui/genprintwindow.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shopdesk {

namespace {

// Switches 选择夹1; the page loads itself when it has content.
auto page(int index)
{
    // The index is captured by value because the action outlives this call.
    return [index](MainWindow &w) { w.showPage(index); };
}

// A modal window over the main window, on the session.
template <typename Window> void runModal(MainWindow &w)
{
    // The window lives on the stack, so it is gone once runDialog returns. A type used here needs
    // a constructor taking the session and a parent, and must be a QDialog.
    Window window(w.session(), &w);
    w.runDialog(window);
}

// The lookup window is not modal: one at a time, raised when open already.
void showLookupWindow(MainWindow &w)
{
    if (auto *open = w.findChild<LookupWindow *>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *window = new LookupWindow(w.session(), &w);
    // Closing has to delete the window: one that was merely hidden would still be found by
    // findChild above, and raise() does not show a hidden window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// 管理操作: one entry per business page of the registry, in menu order.
QList<NavEntry> pageEntries()
{
    QList<NavEntry> out;
    for (const PageEntry &entry : pageRegistry()) {
        // A negative menuItem marks a page without a menu entry, such as tab 10.
        if (entry.menuItem >= 0)
            out.append({0, entry.menuItem, entry.menuCaption, entry.menuTip, entry.permission, page(entry.tab)});
    }
    // The registry is in tab order, which differs from menu order: tab 1 has item 2 and tab 4 has
    // item 1, so tab 4 must move ahead.
    std::sort(out.begin(), out.end(), [](const NavEntry &a, const NavEntry &b) { return a.index < b.index; });
    return out;
}

QList<NavEntry> buildEntries()
{
    const int T = NavEntry::Toolbar;
    return pageEntries() + QList<NavEntry>{
        // 基本操作
        {1, 0, u"基本设置"_s, u"基本设置"_s, u"基本设置"_s, runModal<BasicSettingsWindow>},
        {1, 1, u"常规打印"_s, u"常规打印"_s, u"常规打印"_s,
         [](MainWindow &w) {
             // This window takes the session's settings instead of the session, so runModal does
             // not fit.
             GenPrintWindow window(w.session().settings, &w);
             w.runDialog(window);
         }},
        {1, 2, u"综合分类"_s, u"综合分类"_s, u"综合分类"_s, showLookupWindow},
        {1, 3, u"计划任务"_s, {}, u"计划任务"_s, [](MainWindow &w) { ReminderWindow::openFor(w.session(), &w); }},
        // 系统数据
        {2, 0, u"初 始 化"_s, u"系统数据库初始化"_s, u"初始化"_s,
         [](MainWindow &w) {
             InitializationWindow window(w.session(), &w);
             w.runDialog(window);
             // The page in front may list rows that are gone now.
             w.showPage(w.currentPage());
         }},
        {2, 1, u"数据备份"_s, u"数据备份"_s, u"数据备份"_s,
         [](MainWindow &w) { w.openExitWindow(); }},
        {2, 2, u"数据恢复"_s, u"数据恢复"_s, u"数据恢复"_s,
         [](MainWindow &w) {
             // openExitWindow takes no argument, so the choice is stored on the main window before
             // it opens.
             w.setExitChoice(3);
             w.openExitWindow();
         }},
        {2, 3, u"权限管理"_s, u"权限管理"_s, u"权限管理"_s, runModal<PermissionsWindow>},
        {2, 4, u"用户管理"_s, u"用户管理"_s, u"用户管理"_s, runModal<AccountsWindow>},
        {2, 5, u"迁移数据"_s, u"单机数据文件与服务器数据库之间迁移数据"_s, {},
         [](MainWindow &w) {
             // The entry's permission is empty, which lets every user through, so the
             // administrator check is made in the action itself.
             if (!w.session().isAdministrator()) {
                 Messages::show(u"只有管理员才可以迁移数据！"_s, u"NO"_s, MsgIcon::Warning, &w);
                 return;
             }
             MigrationWindow window(w.session(), &w);
             w.runDialog(window);
         }},
        {2, 6, u"导入旧数据"_s, u"导入 Windows 版的数据文件"_s, {},
         [](MainWindow &w) {
             // The page in front reads again what came in.
             if (promptDataImport(w.session(), &w))
                 w.showPage(w.currentPage());
         }},
        // 工具条1
        {T, 0, u"关于我们"_s, u"关于我们"_s, {},
         [](MainWindow &w) {
             AboutWindow about(&w);
             w.runDialog(about);
         }},
        {T, 1, u"系统皮肤"_s, u"系统皮肤"_s, {}, [](MainWindow &w) { w.cycleSkin(); }},
        {T, 2, u"计算器"_s, u"计算器"_s, {}, 
         [](MainWindow &w) {
             // Linux has no calculator that is always there; say so instead of doing nothing.
             if (!startCalculator())
                 Messages::info(u"本机没有安装计算器程序（如 gnome-calculator、galculator 或 xcalc）。"_s,
                                Messages::defaultTitle, &w);
         }},
        {T, 3, u"密码修改"_s, u"用户密码修改"_s, u"密码修改"_s, runModal<PasswordWindow>},
        {T, 4, {}, {}, {}, {}},
        {T, 5, u"供货平台"_s, u"供货平台"_s, u"供货平台"_s,
         [](MainWindow &w) { w.togglePlatformView(); }},
        {T, 6, {}, {}, {}, {}},
        {T, 7, u"注销用户"_s, u"注销用户"_s, {}, [](MainWindow &w) { w.logout(); }},
        {T, 8, u"退出系统"_s, u"退出系统"_s, {}, [](MainWindow &w) { w.openExitWindow(); }},
    };
}

} // namespace

const QList<NavEntry> &navigationEntries()
{
    // Built once and never changed afterwards, so the pointers findNavEntry hands out stay valid.
    static const QList<NavEntry> entries = buildEntries();
    return entries;
}

// The position in this list is the group number used in the entries and for the icon colours.
QStringList menuGroupCaptions() { return {u"管理操作"_s, u"基本操作"_s, u"系统数据"_s}; }

// Returns null for an unknown pair. Toolbar positions 4 and 6 do yield an entry, but a separator
// with an empty action; calling that would throw, so test isSeparator() first.
const NavEntry *findNavEntry(int group, int index)
{
    for (const NavEntry &e : navigationEntries()) {
        if (e.group == group && e.index == index)
            return &e;
    }
    return nullptr;
}

} // namespace shopdesk

namespace shopdesk {

QIcon navigationIcon(const NavEntry &entry, int size)
{
    static const QColor groupColours[] = {QColor(0x2b, 0x6c, 0xb3), QColor(0x2e, 0x8b, 0x57), QColor(0xc0, 0x6a, 0x1b)};
    // Toolbar entries have group -1 and take the fourth colour; the lower bound keeps -1 from
    // indexing the array.
    const QColor colour = entry.group >= 0 && entry.group < 3 ? groupColours[entry.group] : QColor(0x3a, 0x7c, 0x8c);
    QString glyph;
    for (const QChar c : entry.caption) {
        // Captions may be spaced out, as in "初 始 化", so blanks are skipped. A separator leaves the
        // glyph empty and gets a plain badge.
        if (!c.isSpace()) {
            glyph = c;
            break;
        }
    }
    QIcon icon;
    // The second pixmap has twice the side length, so the icon stays sharp where more pixels are
    // needed. For size 24 the sides are 24 and 48, the font heights 14 and 28 after integer
    // division.
    for (int scale : {1, 2}) {
        const int px = size * scale;
        QPixmap pixmap(px, px);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(0, 0, px, px), px / 5.0, px / 5.0);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(px * 3 / 5);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, px, px), Qt::AlignCenter, glyph);
        // Painting must end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace shopdesk
