/*
 * Edits a permission set as a checklist: picking a row in the user or template list reads that
 * entry's permission text and ticks the matching catalogue names. chosen_ records which list was
 * used last, and store() goes by it to write chosenUser_ or chosenTemplate_. Ticks live in the
 * catalogue's items alone, so a new pick replaces unsaved ones. tickedText() turns them back into
 * text, and after a successful save that text becomes the remembered one for the next store.
 */
#include "admin/ui/permissionswindow.h"

#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "db/ui/listviews.h"
#include "users/accounts.h"
#include "users/permissions.h"
#include "users/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace shopdesk {

PermissionsWindow::PermissionsWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(u"权限操作"_s);
    setWindowTitle(u"权限操作"_s);
    resize(400, 420);

    catalogue_ = named<QListWidget>(u"选择列表框1"_s, this);
    users_ = new RecordTableModel(this);
    users_->setColumns({{u"ID"_s, 40, {}, nullptr, Qt::AlignRight | Qt::AlignVCenter}, {u"用户列表"_s, 95, {}}});
    userList_ = makeReportList(u"超级列表框1"_s, users_, this);
    templates_ = new RecordTableModel(this);
    templates_->setColumns({{u"ID"_s, 40, {}, nullptr, Qt::AlignRight | Qt::AlignVCenter}, {u"权限策略"_s, 95, {}}});
    templateList_ = makeReportList(u"超级列表框2"_s, templates_, this);

    auto *change = named<QPushButton>(u"按钮1"_s, u"修改"_s, this);
    auto *cancel = named<QPushButton>(u"按钮2"_s, u"取消"_s, this);
    change->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(catalogue_, 0, 0, 2, 1);
    layout->addWidget(userList_, 0, 1);
    layout->addWidget(templateList_, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(change);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    connect(change, &QPushButton::clicked, this, &PermissionsWindow::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both signals of both lists lead to the same lambda, so mouse and keyboard choose alike.
    // Where a double-click raises both, the second run merely repeats the read and the ticking.
    for (auto [view, user] : {std::pair{userList_, true}, std::pair{templateList_, false}}) {
        const auto choose = [this, user](const QModelIndex &i) {
            if (!i.isValid())
                return;
            user ? chooseUser(i.row()) : chooseTemplate(i.row());
        };
        connect(view, &QTreeView::clicked, this, choose);
        connect(view, &QTreeView::activated, this, choose);
    }

    bool ok = true, part = true;
    // part is overwritten by the next list call, so it is folded into ok after each loop; success
    // of the second list then cannot hide a failure of the first.
    for (const AccountRow &a : listAccounts(session_.db, &part))
        users_->appendRow({QString::number(a.id), a.name});
    ok = ok && part;
    for (const RoleTemplate &t : listRoleTemplates(session_.db, &part))
        templates_->appendRow({QString::number(t.id), t.name});
    ok = ok && part;
    fillCatalogue(QString());
    reportUnlessFilled(ok, this);
}

void PermissionsWindow::fillCatalogue(const QString &permissionText)
{
    const QStringList granted = permissionPieces(permissionText);
    // clear() deletes the old items, and an item built with catalogue_ as its parent joins the
    // list by itself, so nothing is added or freed by hand.
    catalogue_->clear();
    bool ok = false;
    for (const PermissionEntry &p : listPermissionNames(session_.db, &ok)) {
        auto *item = new QListWidgetItem(p.name, catalogue_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Names the catalogue does not know are left out.
        item->setCheckState(granted.contains(p.name) ? Qt::Checked : Qt::Unchecked);
    }
}

void PermissionsWindow::chooseUser(int row)
{
    if (row < 0 || row >= users_->rowCount())
        return;
    chosen_ = Chosen::User;
    const QString name = users_->text(row, 1);
    // The permission text is read at the moment of choosing; the list model holds just the ID and
    // the name.
    chosenUser_ = {users_->text(row, 0).toLongLong(), name, accountPermissions(session_.db, name)};
    fillCatalogue(chosenUser_.permissionText);
}

void PermissionsWindow::chooseTemplate(int row)
{
    if (row < 0 || row >= templates_->rowCount())
        return;
    chosen_ = Chosen::Template;
    // The template of the row's ID: two templates may share a name.
    const qint64 id = templates_->text(row, 0).toLongLong();
    // Fallback: if the template is no longer in the list read below, the row's ID and name stay,
    // with an empty permission text.
    chosenTemplate_ = {id, templates_->text(row, 1), QString()};
    for (const RoleTemplate &t : listRoleTemplates(session_.db)) {
        if (t.id == id)
            chosenTemplate_ = t;
    }
    fillCatalogue(chosenTemplate_.permissionText);
}

// Follows catalogue order, not click order: with A, B and C listed and C ticked before A, the
// result is "A|C|". No ticks give an empty text.
QString PermissionsWindow::tickedText() const
{
    QString text;
    for (int i = 0; i < catalogue_->count(); ++i) {
        if (catalogue_->item(i)->checkState() == Qt::Checked)
            text += catalogue_->item(i)->text() + u'|';
    }
    return text;
}

void PermissionsWindow::store()
{
    const QString ticked = tickedText();
    // Failed is the starting value, so a store before a user or template was chosen reaches
    // editSaved() as a failure.
    EditSave saved = EditSave::Failed;
    if (chosen_ == Chosen::User) {
        const AccountResult result = setAccountPermissions(session_.db, session_.role, chosenUser_, ticked);
        const QString refusal = administratorRuleText(result);
        // A result with a rule text of its own ends here, before editSaved(), and chosenUser_
        // keeps its old text.
        if (!refusal.isEmpty()) {
            Messages::warn(refusal, u"NO"_s, this);
            return;
        }
        saved = result == AccountResult::Done      ? EditSave::Saved
                : result == AccountResult::Changed ? EditSave::Changed
                                                   : EditSave::Failed;
        // What is stored now is what the window shows.
        if (saved == EditSave::Saved)
            chosenUser_.permissionText = ticked;
    } else if (chosen_ == Chosen::Template) {
        saved = setTemplatePermissions(session_.db, chosenTemplate_, ticked);
        if (saved == EditSave::Saved)
            chosenTemplate_.permissionText = ticked;
    }
    if (editSaved(session_.db, saved, u"权限修改失败！"_s, u"NO"_s, this))
        Messages::show(u"权限修改成功！"_s, u"OK"_s, MsgIcon::None, this);
}

} // namespace shopdesk
