/*
 * Builds two forms from field tables, one for a follow-up and one for a complaint, and stores the
 * one the clerk saves. The constructor builds the tabs, fills the combos from the database,
 * proposes a number for both documents and then copies the order's data into the forms. A save
 * reads its form into a row, checks the required texts and passes the row with order_ to a saving
 * function, which reports a result and the number used. After a success that number is shown,
 * stored is emitted and the window closes.
 */
#include "service/ui/followupwindow.h"

#include "common/messages.h"
#include "common/ui/formfields.h"
#include "common/ui/formkeys.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "config/settings.h"
#include "db/ui/editsave.h"
#include "service/followups.h"
#include "users/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
const QString ok = QStringLiteral("OK");
const QString addFailed = QStringLiteral("添加失败");
// The text columns of 回访记录 and 投诉 hold at most 50 characters.
constexpr int textLength = 50;

// A field of a tab's table: caption, control, member, grid row and column
// pair, span; its text holds at most what the column does.
template <typename Row>
typename FormFields<Row>::Field field(const char16_t *caption, const char16_t *name, QString Row::*member, int row,
                                      int pair, FieldKind kind = FieldKind::Line, int span = 1)
{
    return {{QString::fromUtf16(caption), QString::fromUtf16(name), kind, row, pair, span, textLength}, member};
}

// A follow-up or a complaint as the window opens on the order: what the
// order tells, under the number proposed.
template <typename Row> Row rowOfOrder(const FollowUpOrder &order, const QString &number)
{
    // Serves both row types because they share these member names. Fields not set here, such as
    // the date, keep what Row itself starts with.
    Row row;
    row.orderNumber = order.number;
    row.number = number;
    row.customer = order.customer;
    row.brand = order.brand;
    row.model = order.model;
    return row;
}

// What the combos of a tab share: room for ten characters, no pick made, and
// typed text that does not become an entry.
void setUpCombos(QWidget *tab)
{
    // Sees just the combos that already are children of the tab, so it has to run after the form
    // is built. The index is reset because a combo picks its first entry when entries are added to
    // an empty one; without this 电话回访 would look like the clerk's choice.
    for (QComboBox *combo : tab->findChildren<QComboBox *>()) {
        if (combo->isEditable())
            combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCurrentIndex(-1);
        combo->setMinimumContentsLength(10);
    }
}

// Push buttons in a dialog are auto-default, and Enter in a line edit could then click one.
// Switching that off leaves Enter to followGridOrder.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named<QPushButton>(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

// Text that is "filled" for the required-field checks: blanks alone are not.
bool blank(const QString &text) { return text.trimmed().isEmpty(); }

void showMessage(const QString &text, const QString &title, QWidget *parent)
{
    Messages::show(text, title, MsgIcon::None, parent);
}

// The refusal of a follow-up in the words the clerk knows.
void showFollowUpRefusal(const FollowUpResult &r, const DbConnection &db, QWidget *parent)
{
    // Statuses with a message of their own return. Allowed, or a value not listed, goes on to the
    // bare failure text at the end.
    switch (r.status) {
    case FollowUpStatus::AlreadyVisited: showMessage(QStringLiteral("该业务已经有人回访了！"), QStringLiteral("ON"), parent); return;
    case FollowUpStatus::Returned: showMessage(QStringLiteral("退返的业务！无需回访！"), no, parent); return;
    case FollowUpStatus::NotSettled: showMessage(QStringLiteral("还未结单无法回访！"), no, parent); return;
    case FollowUpStatus::Invalid: showMessage(addFailed + QStringLiteral("\r\n") + r.error, no, parent); return;
    case FollowUpStatus::Missing:
    case FollowUpStatus::Changed: reportChangedMeanwhile(parent); return;
    case FollowUpStatus::Failed: showMessage(db.failureText(addFailed), no, parent); return;
    case FollowUpStatus::Allowed: break;
    }
    showMessage(addFailed, no, parent);
}
} // namespace

// The order of the calls matters. The tabs must exist before fillLists, and showOrder comes last
// because it needs the proposed numbers and the employee entries, and because fillLists resets the
// combos that showOrder sets. The window deletes itself on closing, so it has to be created with
// new. order_ is a copy, but session_ is a reference and must outlive the window.
FollowUpWindow::FollowUpWindow(Session &session, const FollowUpOrder &order, QWidget *parent)
    : QDialog(parent), session_(session), order_(order)
{
    setObjectName(QStringLiteral("客户回访与投诉管理"));
    setWindowTitle(QStringLiteral("客户回访与投诉管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    tabs_ = named<QTabWidget>(QStringLiteral("选择夹1"), this);
    auto *visitTab = new QWidget(tabs_);
    auto *complaintTab = new QWidget(tabs_);
    tabs_->addTab(visitTab, QStringLiteral("回访"));
    tabs_->addTab(complaintTab, QStringLiteral("投诉"));
    buildFollowUpTab(visitTab);
    buildComplaintTab(complaintTab);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    fillLists();
    proposeNumbers();
    showOrder();
    dropControlCharactersInWindow(this);
}

// The order and the number are the window's, not the clerk's to change.
QList<FormFields<FollowUp>::Field> followUpFormFields()
{
    // The two numbers are the grid row and the caption-control pair: brand at 2, 0 and model at 2,
    // 1 stand side by side. A span of 3 carries a long text across the second pair as well.
    return {field(u"业务编号", u"编辑框_回访业务编号", &FollowUp::orderNumber, 0, 0, FieldKind::ReadOnlyLine),
            field(u"回访编号", u"编辑框_回访编号", &FollowUp::number, 0, 1, FieldKind::ReadOnlyLine),
            field(u"回访日期", u"日期框_回访日期", &FollowUp::date, 1, 0, FieldKind::Date),
            field(u"回访客户", u"编辑框_回访客户", &FollowUp::customer, 1, 1),
            field(u"品    牌", u"组合框_回访品牌", &FollowUp::brand, 2, 0, FieldKind::EditableCombo),
            field(u"型    号", u"编辑框_回访型号", &FollowUp::model, 2, 1),
            field(u"回 访 人", u"组合框_回访人", &FollowUp::visitor, 3, 0, FieldKind::Combo),
            field(u"回访方式", u"组合框_回访方式", &FollowUp::method, 3, 1, FieldKind::Combo),
            field(u"客户评价", u"组合框_客户评价", &FollowUp::opinion, 4, 0, FieldKind::Combo),
            field(u"运行情况", u"编辑框_运行情况", &FollowUp::running, 5, 0, FieldKind::Line, 3),
            field(u"客户建议", u"编辑框_客户建议", &FollowUp::advice, 6, 0, FieldKind::Line, 3)};
}

// Two entries share a caption but fill different members: handling is picked from a fixed list,
// result is free text. A control is therefore looked up by its member, not by its caption.
QList<FormFields<Complaint>::Field> complaintFormFields()
{
    return {field(u"业务编号", u"编辑框_业务编号", &Complaint::orderNumber, 0, 0, FieldKind::ReadOnlyLine),
            field(u"投诉编号", u"编辑框_投诉编号", &Complaint::number, 0, 1, FieldKind::ReadOnlyLine),
            field(u"投诉日期", u"日期框_投诉日期", &Complaint::date, 1, 0, FieldKind::Date),
            field(u"投诉客户", u"编辑框_投诉客户", &Complaint::customer, 1, 1),
            field(u"品    牌", u"组合框_品牌", &Complaint::brand, 2, 0, FieldKind::EditableCombo),
            field(u"型    号", u"编辑框_型号", &Complaint::model, 2, 1),
            field(u"被投诉人", u"组合框_被投诉人", &Complaint::accused, 3, 0, FieldKind::Combo),
            field(u"投诉方式", u"组合框_投诉方式", &Complaint::method, 3, 1, FieldKind::Combo),
            field(u"处理结果", u"组合框_投诉结果", &Complaint::handling, 4, 0, FieldKind::Combo),
            field(u"投诉内容", u"编辑框_投诉内容", &Complaint::content, 5, 0, FieldKind::Line, 3),
            field(u"处理结果", u"编辑框_处理结果", &Complaint::result, 6, 0, FieldKind::Line, 3)};
}

// The form is built before its controls are asked for by member, and the fixed entries are added
// before setUpCombos clears the pick. Brands and visitors are still missing here; fillLists
// supplies them.
void FollowUpWindow::buildFollowUpTab(QWidget *tab)
{
    auto *grid = new QGridLayout;
    visitForm_.build(grid, tab);
    visitForm_.control<QComboBox>(&FollowUp::method)
        ->addItems(QString::fromUtf16(u"电话回访 邮件回访 网络回访 上门回访").split(u' '));
    visitForm_.control<QComboBox>(&FollowUp::opinion)
        ->addItems({QStringLiteral("非常不满"), QStringLiteral("不满意"), QStringLiteral("一般"), QStringLiteral("满意"),
                    QStringLiteral("非常满意 ")});
    setUpCombos(tab);
    auto *save = button(QStringLiteral("按钮1_回访保存"), QStringLiteral("保存"), tab);
    auto *close = button(QStringLiteral("按钮2_回访关闭"), QStringLiteral("关闭"), tab);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // Enter moves on box by box, as in the clerk's other forms; from the last it saves.
    followGridOrder(grid, save);
    connect(save, &QPushButton::clicked, this, &FollowUpWindow::saveFollowUp);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Same sequence as the follow-up tab, with addComplaint as the action Enter reaches after the last
// box.
void FollowUpWindow::buildComplaintTab(QWidget *tab)
{
    auto *grid = new QGridLayout;
    complaintForm_.build(grid, tab);
    complaintForm_.control<QComboBox>(&Complaint::method)
        ->addItems(QString::fromUtf16(u"电话投诉 邮件投诉 网络投诉 上门投诉").split(u' '));
    complaintForm_.control<QComboBox>(&Complaint::handling)
        ->addItems(QString::fromUtf16(u"还未处理 暂缓处理 已经处理 客户撤销").split(u' '));
    setUpCombos(tab);
    // A second caption "处理结果" would give its label the same name.
    complaintForm_.label(&Complaint::result)->setObjectName(QStringLiteral("标签_处理结果2"));
    auto *add = button(QStringLiteral("按钮1_投诉新增"), QStringLiteral("新增"), tab);
    auto *close = button(QStringLiteral("按钮2_关闭"), QStringLiteral("关闭"), tab);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    followGridOrder(grid, add);
    connect(add, &QPushButton::clicked, this, &FollowUpWindow::addComplaint);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The reads are joined by &&, so a failed brand read skips the employees. The combos get whatever
// was read, and a failure is reported once, at the end. The index is cleared again because
// setUpCombos did so while these combos had no entries, and adding some picks the first.
void FollowUpWindow::fillLists()
{
    QStringList brands;
    QStringList employees;
    const bool read = readBrands(session_.db, &brands) && readEmployeeNames(session_.db, &employees);
    for (QComboBox *combo :
         {visitForm_.control<QComboBox>(&FollowUp::brand), complaintForm_.control<QComboBox>(&Complaint::brand)}) {
        combo->addItems(brands);
        combo->setCurrentIndex(-1);
    }
    for (QComboBox *combo : {visitForm_.control<QComboBox>(&FollowUp::visitor),
                             complaintForm_.control<QComboBox>(&Complaint::accused)}) {
        combo->addItems(employees);
        combo->setCurrentIndex(-1);
    }
    reportUnlessFilled(read, this);
}

// These numbers are what the forms show while the clerk types. The save reports the number it used
// in NumberedSave, and that one then replaces the proposal in the box.
void FollowUpWindow::proposeNumbers()
{
    proposedFollowUp_ = proposeNumber(session_.settings, DocumentKind::FollowUp);
    proposedComplaint_ = proposeNumber(session_.settings, DocumentKind::Complaint);
}

// The visitor is left for the clerk to pick. A worker who is not an entry of the list is not put
// into the complaint, so the clerk has to pick someone there too, since addComplaint requires
// accused.
void FollowUpWindow::showOrder()
{
    visitForm_.fill(rowOfOrder<FollowUp>(order_, proposedFollowUp_.number));
    Complaint complaint = rowOfOrder<Complaint>(order_, proposedComplaint_.number);
    // The worker is complained about when still among the employees.
    if (complaintForm_.control<QComboBox>(&Complaint::accused)->findText(order_.worker, Qt::MatchExactly) >= 0)
        complaint.accused = order_.worker;
    complaintForm_.fill(complaint);
}

// Asks whether the order may be visited before looking at the form, so the clerk is not told to
// fill in boxes for a visit that is refused anyway. The save gives a result of its own, which is
// tested as well because the order can change between the two calls.
void FollowUpWindow::saveFollowUp()
{
    if (const FollowUpResult allowed = followUpAllowed(session_.db, order_.id); !allowed.ok()) {
        showFollowUpRefusal(allowed, session_.db, this);
        return;
    }
    FollowUp f;
    visitForm_.read(f);
    // One message names the four required fields, whichever of them is blank. Customer, method,
    // opinion and advice are not tested here.
    if (blank(f.brand) || blank(f.model) || blank(f.visitor) || blank(f.running)) {
        showMessage(QStringLiteral("品牌，型号，回访人，运行情况"), no, this);
        return;
    }
    NumberedSave numbering;
    const FollowUpResult result = saveNumberedFollowUp(session_.db, session_.settings, order_, f, &numbering);
    if (!result.ok()) {
        showFollowUpRefusal(result, session_.db, this);
        return;
    }
    visitForm_.control<QLineEdit>(&FollowUp::number)->setText(numbering.number);
    showMessage(QStringLiteral("添加成功"), ok, this);
    // The row is stored by now. A false counted leads to a second message about the settings, and
    // the window still closes as after a success.
    if (!numbering.counted)
        showMessage(Settings::writeFailureText(), no, this);
    emit stored();
    accept();
}

// Unlike saveFollowUp this asks nothing about the order beforehand; the four required texts are
// checked here and the rest is left to the result of the save.
void FollowUpWindow::addComplaint()
{
    Complaint c;
    complaintForm_.read(c);
    if (blank(c.brand) || blank(c.model) || blank(c.accused) || blank(c.content)) {
        showMessage(QStringLiteral("品牌，型号，被投诉的人，投诉内容"), no, this);
        return;
    }
    NumberedSave numbering;
    const FollowUpResult result = addNumberedComplaint(session_.db, session_.settings, order_, c, &numbering);
    // Both statuses get the same notice and are taken out first, so the expression further down
    // has to tell just Invalid, Failed and the rest apart.
    if (result.status == FollowUpStatus::Missing || result.status == FollowUpStatus::Changed) {
        reportChangedMeanwhile(this);
        return;
    }
    if (!result.ok()) {
        showMessage(result.status == FollowUpStatus::Invalid  ? addFailed + QStringLiteral("\r\n") + result.error
                    : result.status == FollowUpStatus::Failed ? session_.db.failureText(addFailed)
                                                              : addFailed,
                    no, this);
        return;
    }
    complaintForm_.control<QLineEdit>(&Complaint::number)->setText(numbering.number);
    showMessage(QStringLiteral("添加成功"), ok, this);
    if (!numbering.counted)
        showMessage(Settings::writeFailureText(), no, this);
    emit stored();
    accept();
}

} // namespace shopdesk
