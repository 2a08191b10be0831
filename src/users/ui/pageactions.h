#pragma once
// A page's or window's actions as a table: caption, tip, permission and what
// runs. The permission gate is applied here and nowhere else, for page
// toolbars and the shell's navigation alike.
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace shopdesk {

struct Session;

struct PageAction {
    QString caption;    // empty: a separator
    QString tip;        // tooltip, may be empty
    QString permission; // empty: every user may
    std::function<void()> handler;

    bool isSeparator() const { return caption.isEmpty(); }
};

// The gate: an empty permission passes; otherwise Session::gate decides
// (a refusal shows "您无权操作该功能", title "NO", warning icon; an account
// without any permission text is refused silently). True when `handler` ran.
bool runGated(const Session &session, const QString &permission, const std::function<void()> &handler,
              QWidget *parent = nullptr);
bool runPageAction(const Session &session, const PageAction &action, QWidget *parent = nullptr);

// objectName of the QAction made for a caption: "动作_" + caption.
QString actionObjectName(const QString &caption);

// Appends the actions to a toolbar (a separator for each separator entry);
// each QAction gets actionObjectName(caption) and the tip as tooltip, and runs
// through runPageAction with the toolbar's parent widget as parent of any message.
// Returns the QActions made, separators included, in table order.
QList<QAction *> addPageActions(QToolBar *toolbar, const Session &session, const QList<PageAction> &actions);

} // namespace shopdesk
