#pragma once
// The business pages of the shell in one table: the tab of 选择夹1 each one
// sits on, the tab's caption, the roll-out menu entry that shows it (caption,
// tip, permission) and the factory that builds its content. A new page is
// one line here; the main window and the navigation read it.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace shopdesk {

struct Session;

struct PageEntry {
    int tab;                // index in 选择夹1
    QString tabCaption;     // caption of the tab
    int menuItem;           // item in the menu group 管理操作; -1: no menu entry
    QString menuCaption;
    QString menuTip;        // may be empty
    QString permission;     // empty: every user may
    // Builds the page's content (which may also be a ShellPage); null while
    // the page has none.
    std::function<QWidget *(Session &)> factory;
};

// In tab order, one per tab.
const QList<PageEntry> &pageRegistry();
const PageEntry *findPageEntry(int tab);

} // namespace shopdesk
