/*
 * Lists the accounts on the left and offers tabs to add, change and delete them on the right. The
 * selected row of the list is the shared state: changing, resetting and deleting act on it, and
 * the name boxes of those tabs only display it. Each slot gathers the input, calls the account
 * function of the same name and turns its AccountResult into a message. The list is then read
 * again wherever its contents may have changed, with the selection restored by ID.
 */
#include "admin/ui/accountswindow.h"

#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "db/ui/listviews.h"
#include "users/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shopdesk {

namespace {
// Message titles with a leading space; some messages below use "NO" without it, so the two are not
// interchangeable if the titles must stay as they are.
const QString yes = u" YES"_s;
const QString no = u" NO"_s;

// Buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit would then
// press one of them. Here Enter moves from box to box instead.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named<QPushButton>(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    auto *box = named<QLineEdit>(name, parent);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(128);
    return box;
}

QComboBox *roleBox(const QString &name, QWidget *parent)
{
    auto *box = named<QComboBox>(name, parent);
    // A role without a template may be typed; it gives no permissions.
    box->setEditable(true);
    // Enter on a typed role must not add it to the drop-down list, which holds only the templates.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The inner line edit exists only once the combo box is editable, so this follows setEditable.
    // A limit of zero or less is skipped, since as a maximum length it would not let anything be
    // typed.
    if (maxRoleLength() > 0)
        box->lineEdit()->setMaxLength(maxRoleLength());
    return box;
}

// True (after the warning) when the result is a refusal of the rules on administrators.
bool warnedAboutAdministrators(AccountResult result, QWidget *parent)
{
    // The text is empty for results that have nothing to do with these rules, so callers can pass
    // in whatever result they got.
    const QString text = administratorRuleText(result);
    if (!text.isEmpty())
        Messages::warn(text, u"NO"_s, parent);
    return !text.isEmpty();
}

// Returns true once the message has been shown, which tells the caller to stop without a message
// of its own.
bool reportedAsChanged(AccountResult result, QWidget *parent)
{
    if (result == AccountResult::Changed)
        reportChangedMeanwhile(parent);
    return result == AccountResult::Changed;
}
} // namespace

AccountsWindow::AccountsWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(u"管理员操作"_s);
    setWindowTitle(u"管理员操作"_s);
    resize(560, 260);

    accounts_ = new RecordTableModel(this);
    // The order of the columns matters: selectedId, selectedName, selectedAccount, editRow and
    // fillAccounts address ID, name and role as columns 0, 1 and 2.
    accounts_->setColumns({{u"ID"_s, 50, {}, nullptr, Qt::AlignRight | Qt::AlignVCenter},
                           {u"用户名"_s, 120, {}},
                           {u"权限"_s, 100, {}}});
    list_ = makeReportList(u"超级列表框1"_s, accounts_, this);

    tabs_ = named<QTabWidget>(u"选择夹1"_s, this);

    // 增加
    auto *addPage = new QWidget;
    auto *addGroup = new QGroupBox(u"增加用户"_s, addPage);
    auto *addForm = new QFormLayout(addGroup);
    newName_ = named<QLineEdit>(u"编辑框_用户名"_s, addGroup);
    if (maxUserNameLength() > 0)
        newName_->setMaxLength(maxUserNameLength());
    newPassword_ = passwordBox(u"编辑框_密码"_s, addGroup);
    newRole_ = roleBox(u"组合框_权限"_s, addGroup);
    addFormRow(addForm, u"用户名："_s, newName_);
    addFormRow(addForm, u"密  码："_s, newPassword_);
    addFormRow(addForm, u"权  限："_s, newRole_);
    auto *addRow = new QHBoxLayout;
    auto *addOk = button(u"按钮_确定"_s, u"确定"_s, addGroup);
    auto *addClear = button(u"按钮_清空"_s, u"清空"_s, addGroup);
    addRow->addWidget(addOk);
    addRow->addWidget(addClear);
    addForm->addRow(addRow);
    (new QVBoxLayout(addPage))->addWidget(addGroup);
    tabs_->addTab(addPage, u"增加"_s);

    // 修改
    auto *changePage = new QWidget;
    auto *changeGroup = new QGroupBox(u"修改用户"_s, changePage);
    auto *changeForm = new QFormLayout(changeGroup);
    changeName_ = named<QLineEdit>(u"编辑框4"_s, changeGroup);
    // The account to change is picked in the list and not typed, so this box only shows the name.
    // The same goes for the box on the delete tab.
    changeName_->setReadOnly(true);
    setReadOnlyLook(changeName_, true);
    changePassword_ = passwordBox(u"编辑框3"_s, changeGroup);
    changePassword_->setPlaceholderText(u"不填则不改密码"_s);
    changeRole_ = roleBox(u"组合框2"_s, changeGroup);
    addFormRow(changeForm, u"用户名："_s, changeName_);
    addFormRow(changeForm, u"密  码："_s, changePassword_);
    addFormRow(changeForm, u"权  限："_s, changeRole_);
    auto *changeRow = new QHBoxLayout;
    auto *change = button(u"按钮_修改"_s, u"修改"_s, changeGroup);
    auto *reset = button(u"按钮_初始密码"_s, u"初始密码"_s, changeGroup);
    changeRow->addWidget(change);
    changeRow->addWidget(reset);
    changeForm->addRow(changeRow);
    (new QVBoxLayout(changePage))->addWidget(changeGroup);
    tabs_->addTab(changePage, u"修改"_s);

    // 删除
    auto *deletePage = new QWidget;
    auto *deleteGroup = new QGroupBox(u"删除用户"_s, deletePage);
    auto *deleteForm = new QFormLayout(deleteGroup);
    deleteName_ = named<QLineEdit>(u"编辑框_用户名删除"_s, deleteGroup);
    deleteName_->setReadOnly(true);
    setReadOnlyLook(deleteName_, true);
    addFormRow(deleteForm, u"用户名："_s, deleteName_);
    auto *warning = named<QLabel>(
        u"标签_删除提示"_s,
        u"   删除之后该用户的数据将无法找回，如果有备份的话可以恢复备份操作来找回数据，但是恢复数据将替换原本数据库内的所有数据。请在操作前备份数据。"_s,
        deleteGroup);
    warning->setWordWrap(true);
    deleteForm->addRow(warning);
    auto *remove = button(u"按钮_确定删除"_s, u"删除"_s, deleteGroup);
    deleteForm->addRow(remove);
    (new QVBoxLayout(deletePage))->addWidget(deleteGroup);
    tabs_->addTab(deletePage, u"删除"_s);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(list_, 1);
    layout->addWidget(tabs_, 1);

    connect(addOk, &QPushButton::clicked, this, &AccountsWindow::addAccount);
    connect(addClear, &QPushButton::clicked, this, &AccountsWindow::clearAddFields);
    connect(change, &QPushButton::clicked, this, &AccountsWindow::changeAccount);
    connect(reset, &QPushButton::clicked, this, &AccountsWindow::resetPassword);
    connect(remove, &QPushButton::clicked, this, &AccountsWindow::deleteAccount);
    connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            editRow(i.row());
    });
    // A view gets a new selection model when its model is set, so this connection has to come
    // after the list was made with its model.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AccountsWindow::showSelected);
    // QWidget::setFocus has two overloads; the empty argument list picks the one without a focus
    // reason.
    connect(newName_, &QLineEdit::returnPressed, newPassword_, qOverload<>(&QWidget::setFocus));
    connect(newPassword_, &QLineEdit::returnPressed, newRole_, qOverload<>(&QWidget::setFocus));

    dropControlCharactersInWindow(this);
    // Filled last, when the list, its selection model and both role boxes exist.
    fillAccounts();
    fillRoles();
    newName_->setFocus();
}

void AccountsWindow::fillAccounts()
{
    // Remembered before the model is cleared, because the selection does not outlive the rows. It
    // is 0 when nothing is selected, as on the first filling, and the search below is then
    // skipped.
    const qint64 keep = selectedId();
    bool ok = false;
    const QList<AccountRow> rows = listAccounts(session_.db, &ok);
    accounts_->clear();
    for (const AccountRow &a : rows)
        accounts_->appendRow({QString::number(a.id), a.name, a.role});
    reportUnlessFilled(ok, this);
    // The row chosen before a change stays chosen.
    for (int r = 0; keep > 0 && r < accounts_->rowCount(); ++r) {
        // Compared by ID because a row may have moved after the new read. If the account is gone,
        // nothing is selected again.
        if (accounts_->text(r, 0).toLongLong() == keep)
            selectRow(r);
    }
}

// Both boxes get the same templates in the same order. They are filled once, from the constructor,
// while addAccount and changeAccount read the templates again when they need permissions.
void AccountsWindow::fillRoles()
{
    newRole_->clear();
    changeRole_->clear();
    for (const RoleTemplate &t : listRoleTemplates(session_.db)) {
        newRole_->addItem(t.name);
        changeRole_->addItem(t.name);
    }
}

void AccountsWindow::selectRow(int row)
{
    // Whole rows are selected because selectedRows, on which the selected… helpers rely, reports
    // only rows selected in full. The current index is set as well, so that the arrow keys go on
    // from this row.
    list_->selectionModel()->select(accounts_->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->setCurrentIndex(accounts_->index(row, 0));
}

// 0 stands for "nothing selected", which deleteAccount and fillAccounts test for.
qint64 AccountsWindow::selectedId() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : accounts_->text(rows.first().row(), 0).toLongLong();
}

QString AccountsWindow::selectedName() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : accounts_->text(rows.first().row(), 1);
}

// Gives the values as the list shows them, not as the database holds them now. That difference is
// what lets a change made elsewhere come back as AccountResult::Changed.
AccountRow AccountsWindow::selectedAccount() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    const int row = rows.first().row();
    return {accounts_->text(row, 0).toLongLong(), accounts_->text(row, 1), accounts_->text(row, 2)};
}

void AccountsWindow::showSelected()
{
    // With no selection the name is empty, and so the box empties too.
    deleteName_->setText(selectedName());
    // 修改 and 初始密码 act on the chosen row: the name shown is that row's.
    if (!changeName_->text().isEmpty())
        changeName_->setText(selectedName());
}

void AccountsWindow::editRow(int row)
{
    // Selecting comes first, so that the row shown on the tab is also the one changeAccount and
    // resetPassword will act on.
    selectRow(row);
    tabs_->setCurrentIndex(1);
    // Set directly because showSelected leaves this box alone while it is still empty, as it is
    // before the first double click.
    changeName_->setText(accounts_->text(row, 1));
    const int index = changeRole_->findText(accounts_->text(row, 2));
    if (index >= 0)
        changeRole_->setCurrentIndex(index);
    // Whatever was typed for another account must not carry over to this one.
    changePassword_->clear();
    changePassword_->setFocus();
}

// The chosen role stays, which helps when several accounts with the same role are entered in a
// row.
void AccountsWindow::clearAddFields()
{
    newName_->clear();
    newPassword_->clear();
}

void AccountsWindow::addAccount()
{
    const QString role = newRole_->currentText();
    // Templates are read at the moment of saving, so the permissions come from the template as it
    // is now and not as it was when the window opened.
    const QString permissions = templatePermissions(listRoleTemplates(session_.db), role);
    // The qualified name is needed: inside the class, plain addAccount means this slot and hides
    // the free function. The other account calls below are qualified for the same reason.
    const AccountResult result = shopdesk::addAccount(session_.db, session_.role, newName_->text(),
                                                      newPassword_->text(), role, permissions);
    // There is no default label, so compiler warnings can point out a result added later. Results
    // that break out of the switch end in the general failure message, which includes what the
    // database reported.
    switch (result) {
    case AccountResult::Done:
        Messages::show(u"用户添加成功！"_s, yes, MsgIcon::None, this);
        fillAccounts();
        return;
    case AccountResult::NameExists:
        Messages::show(u"用户名存在！"_s, u"NO"_s, MsgIcon::None, this);
        return;
    case AccountResult::EmptyName:
        Messages::warn(u"用户名不能为空！"_s, no, this);
        newName_->setFocus();
        return;
    case AccountResult::EmptyPassword:
        Messages::warn(u"用户密码不能为空！"_s, no, this);
        newPassword_->setFocus();
        return;
    case AccountResult::NeedAdministrator:
    case AccountResult::LastAdministrator:
        warnedAboutAdministrators(result, this);
        return;
    case AccountResult::NotFound:
    case AccountResult::Changed:
    case AccountResult::Failed:
        break;
    }
    Messages::show(session_.db.failureText(u"用户添加失败！"_s), no, MsgIcon::None, this);
}

void AccountsWindow::changeAccount()
{
    const QString role = changeRole_->currentText();
    const QString permissions = templatePermissions(listRoleTemplates(session_.db), role);
    // The row goes in as the list showed it, together with the role of the current user, which the
    // rules on administrators need.
    const AccountResult result = shopdesk::changeAccount(session_.db, session_.role, selectedAccount(),
                                                         changePassword_->text(), role, permissions);
    // The two special refusals are tried first because each has its own message; without the
    // return the user would get a second, general one.
    if (warnedAboutAdministrators(result, this) || reportedAsChanged(result, this))
        return;
    if (result != AccountResult::Done) {
        Messages::show(session_.db.failureText(u"修改失败！"_s), no, MsgIcon::None, this);
        return;
    }
    // Reached only on success, so after a failure the typed password is still there for another
    // try.
    changePassword_->clear();
    fillAccounts();
    Messages::show(u"修改成功！"_s, yes, MsgIcon::None, this);
}

void AccountsWindow::resetPassword()
{
    // Read at each reset, so a changed setting counts at once. The same value is then named in the
    // message.
    const QString initial = initialPasswordSetting(session_.settings);
    const AccountResult result = shopdesk::resetPassword(session_.db, session_.role, selectedAccount(), initial);
    if (warnedAboutAdministrators(result, this) || reportedAsChanged(result, this))
        return;
    if (result != AccountResult::Done) {
        Messages::show(session_.db.failureText(u"密码初始失败！"_s), no, MsgIcon::None, this);
        return;
    }
    // The list is not read again, since it shows no column that a reset touches.
    Messages::show(u"密码初始成功！初始密码为【"_s + initial + u"】"_s, yes, MsgIcon::None, this);
}

void AccountsWindow::deleteAccount()
{
    // Taken once at the start, so the account deleted is the one selected when the button was
    // pressed, whatever the dialogs in between do.
    const qint64 id = selectedId();
    if (id <= 0) {
        Messages::show(u"请先选中要删除的用户！"_s, Messages::defaultTitle, MsgIcon::None, this);
        return;
    }
    // A true result means that the gate bars the action, so the slot ends here.
    if (!session_.gate(u"密码修改"_s, this))
        return;
    if (!session_.isAdministrator()) {
        Messages::show(u"只有管理员才可以删除用户账户！"_s, u"ON"_s, MsgIcon::None, this);
        return;
    }
    const QString name = selectedName();
    // The own account is recognised by its name. This and the checks above come before the
    // question, so the user is not asked to confirm something they would refuse.
    if (name == session_.userName) {
        Messages::show(u"不能删除当前自身账号"_s, u"NO"_s, MsgIcon::None, this);
        return;
    }
    if (!Messages::askBeforeLoss(u"确定要删除用户【"_s + name + u"】吗？"_s, Messages::defaultTitle,
                                 MsgIcon::Warning, this))
        return;
    const AccountResult result = shopdesk::deleteAccount(session_.db, id);
    // The call can still refuse after the confirmation, under the rules on administrators, and
    // that has its own text.
    if (warnedAboutAdministrators(result, this))
        return;
    if (result != AccountResult::Done) {
        Messages::show(session_.db.failureText(u"删除失败！"_s), u"ON"_s, MsgIcon::None, this);
        return;
    }
    Messages::show(u"删除成功！"_s, u"OK"_s, MsgIcon::None, this);
    deleteName_->clear();
    fillAccounts();
}

} // namespace shopdesk
