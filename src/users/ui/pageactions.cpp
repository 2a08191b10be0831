/*
 * Builds toolbar buttons from a table of actions and runs their handlers behind a permission
 * check. A click goes from the button's connection to runPageAction, which drops separators, and
 * on to runGated, which asks the session.
 */
#include "users/ui/pageactions.h"

#include "users/session.h"

#include <QAction>
#include <QToolBar>

namespace shopdesk {

bool runGated(const Session &session, const QString &permission, const std::function<void()> &handler,
              QWidget *parent)
{
    // Tested before the gate, so an entry with nothing to run shows no refusal.
    if (!handler)
        return false;
    if (!permission.isEmpty() && !session.gate(permission, parent))
        return false;
    handler();
    return true;
}

bool runPageAction(const Session &session, const PageAction &action, QWidget *parent)
{
    if (action.isSeparator())
        return false;
    return runGated(session, action.permission, action.handler, parent);
}

QString actionObjectName(const QString &caption) { return QStringLiteral("动作_") + caption; }

QList<QAction *> addPageActions(QToolBar *toolbar, const Session &session, const QList<PageAction> &actions)
{
    QList<QAction *> made;
    for (const PageAction &entry : actions) {
        if (entry.isSeparator()) {
            made.append(toolbar->addSeparator());
            continue;
        }
        QAction *a = toolbar->addAction(entry.caption);
        a->setObjectName(actionObjectName(entry.caption));
        a->setToolTip(entry.tip);
        // The entry is copied, but the session is held by reference and must outlive the toolbar.
        QObject::connect(a, &QAction::triggered, toolbar, [&session, entry, toolbar] {
            runPageAction(session, entry, toolbar->parentWidget());
        });
        made.append(a);
    }
    return made;
}

} // namespace shopdesk
