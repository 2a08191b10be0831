/*
 * Takes down a follow-up or a complaint about one service order, each on its own tab of a dialog.
 * The constructor builds both tabs, fills the lists from the database, proposes numbers and then
 * copies the order's data into the boxes, in that order. Saving collects the boxes into a record
 * and hands it to the numbered store functions, which supply the final number. After a success
 * either tab emits stored() and closes the whole window; after a refusal it stays open with the
 * input kept.
 */
#include "service/ui/followupwindow.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "config/settings.h"
#include "service/followups.h"
#include "users/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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

// The length limit keeps a text from outgrowing its column; the read-only order and number boxes
// are made here too.
QLineEdit *lineBox(const QString &name, QWidget *parent)
{
    auto *box = named<QLineEdit>(name, parent);
    box->setMaxLength(textLength);
    return box;
}

// Starts with nothing selected, so an untouched box gives an empty text and the required-field
// checks notice it. Typed text is kept out of the list by NoInsert. The inner line edit exists
// only in an editable combo, so the length limit has to stay inside that branch.
QComboBox *comboBox(const QString &name, bool editable, const QStringList &entries, QWidget *parent)
{
    auto *combo = named<QComboBox>(name, parent);
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(textLength);
    }
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    combo->setMinimumContentsLength(10);
    return combo;
}

// Starts at today's date, so a record saved without touching the box is dated today.
QDateEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = named<QDateEdit>(name, parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setDate(Clock::today());
    return box;
}

// Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one.
// Switched off, Enter is left to move between the boxes.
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
void showFollowUpRefusal(const FollowUpResult &r, QWidget *parent)
{
    // Refusals with wording of their own return at once; the others leave the switch and get the
    // general failure text. An Invalid result also carries an error text, shown on a second line.
    switch (r.status) {
    case FollowUpStatus::AlreadyVisited: showMessage(QStringLiteral("该业务已经有人回访了！"), QStringLiteral("ON"), parent); return;
    case FollowUpStatus::Returned: showMessage(QStringLiteral("退返的业务！无需回访！"), no, parent); return;
    case FollowUpStatus::NotSettled: showMessage(QStringLiteral("还未结单无法回访！"), no, parent); return;
    case FollowUpStatus::Invalid: showMessage(addFailed + QStringLiteral("\r\n") + r.error, no, parent); return;
    case FollowUpStatus::Allowed:
    case FollowUpStatus::Missing:
    case FollowUpStatus::Failed: break;
    }
    showMessage(addFailed, no, parent);
}
} // namespace

// The boxes are created by the two build functions, so these must run before anything is filled
// in. Both tabs get the same order number, customer, brand and model.
FollowUpWindow::FollowUpWindow(Session &session, const FollowUpOrder &order, QWidget *parent)
    : QDialog(parent), session_(session), order_(order)
{
    setObjectName(QStringLiteral("客户回访与投诉管理"));
    setWindowTitle(QStringLiteral("客户回访与投诉管理"));
    // The window deletes itself when it closes, so it has to be created with new, and its pointer
    // must not be used after that.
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
    // The lists come before the order's values: filling them clears the combos' selection and
    // would wipe a brand already set, and the worker can be found only among entries that are
    // there.
    fillLists();
    proposeNumbers();

    visitOrder_->setText(order_.number);
    complaintOrder_->setText(order_.number);
    visitCustomer_->setText(order_.customer);
    complaintCustomer_->setText(order_.customer);
    // Set as edit text and not by index, so a brand that is missing from the list still appears.
    visitBrand_->setEditText(order_.brand);
    complaintBrand_->setEditText(order_.brand);
    visitModel_->setText(order_.model);
    complaintModel_->setText(order_.model);
    // The order's worker is suggested as the person complained about. If the name is not in the
    // list, findText() gives -1 and nobody is selected.
    accused_->setCurrentIndex(accused_->findText(order_.worker, Qt::MatchExactly));
    dropControlCharactersInWindow(this);
    // findChildren() searches all levels, so the line edits inside the editable combos are covered
    // as well. It sees just what exists now; a box created later would not get the filter.
    for (QWidget *box : findChildren<QLineEdit *>())
        box->installEventFilter(this);
    for (QWidget *box : findChildren<QComboBox *>())
        box->installEventFilter(this);
}

bool FollowUpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on to the next box, as the clerk's other forms do.
    if (event->type() == QEvent::KeyPress) {
        // Key_Return is the main key and Key_Enter the one on the number pad. Returning true ends
        // the event here, so neither the box nor the dialog acts on it as well.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Creates the boxes and the layout of the 回访 tab without data. Brands and visitors start as empty
// lists, which fillLists() fills later.
void FollowUpWindow::buildFollowUpTab(QWidget *tab)
{
    visitOrder_ = lineBox(QStringLiteral("编辑框_回访业务编号"), tab);
    visitNumber_ = lineBox(QStringLiteral("编辑框_回访编号"), tab);
    visitDate_ = dateBox(QStringLiteral("日期框_回访日期"), tab);
    visitCustomer_ = lineBox(QStringLiteral("编辑框_回访客户"), tab);
    visitBrand_ = comboBox(QStringLiteral("组合框_回访品牌"), true, {}, tab);
    visitModel_ = lineBox(QStringLiteral("编辑框_回访型号"), tab);
    visitor_ = comboBox(QStringLiteral("组合框_回访人"), false, {}, tab);
    visitMethod_ = comboBox(QStringLiteral("组合框_回访方式"), false,
                            QString::fromUtf16(u"电话回访 邮件回访 网络回访 上门回访").split(u' '), tab);
    // The chosen text is stored as it stands in this list, including the blank at the end of the
    // last entry. Comparing it elsewhere has to allow for that.
    opinion_ = comboBox(QStringLiteral("组合框_客户评价"), false,
                        {QStringLiteral("非常不满"), QStringLiteral("不满意"), QStringLiteral("一般"),
                         QStringLiteral("满意"), QStringLiteral("非常满意 ")},
                        tab);
    running_ = lineBox(QStringLiteral("编辑框_运行情况"), tab);
    advice_ = lineBox(QStringLiteral("编辑框_客户建议"), tab);
    // The order and the number are the window's, not the clerk's to change.
    for (QLineEdit *box : {visitOrder_, visitNumber_})
        setReadOnlyLook(box, true);

    // The grid takes the boxes in pairs, row by row. The two long texts at the bottom are given a
    // span of 3, so they reach across the second pair's place.
    auto *grid = new QGridLayout;
    addFormRow(grid, 0, 0, QStringLiteral("业务编号"), visitOrder_);
    addFormRow(grid, 0, 1, QStringLiteral("回访编号"), visitNumber_);
    addFormRow(grid, 1, 0, QStringLiteral("回访日期"), visitDate_);
    addFormRow(grid, 1, 1, QStringLiteral("回访客户"), visitCustomer_);
    addFormRow(grid, 2, 0, QStringLiteral("品    牌"), visitBrand_);
    addFormRow(grid, 2, 1, QStringLiteral("型    号"), visitModel_);
    addFormRow(grid, 3, 0, QStringLiteral("回 访 人"), visitor_);
    addFormRow(grid, 3, 1, QStringLiteral("回访方式"), visitMethod_);
    addFormRow(grid, 4, 0, QStringLiteral("客户评价"), opinion_);
    addFormRow(grid, 5, 0, QStringLiteral("运行情况"), running_, 3);
    addFormRow(grid, 6, 0, QStringLiteral("客户建议"), advice_, 3);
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
    // Save closes the dialog only after a success, from within saveFollowUp(); the other button
    // rejects it without storing.
    connect(save, &QPushButton::clicked, this, &FollowUpWindow::saveFollowUp);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Mirrors the 回访 tab with boxes of its own, so text typed on one tab does not show up on the
// other.
void FollowUpWindow::buildComplaintTab(QWidget *tab)
{
    complaintOrder_ = lineBox(QStringLiteral("编辑框_业务编号"), tab);
    complaintNumber_ = lineBox(QStringLiteral("编辑框_投诉编号"), tab);
    complaintDate_ = dateBox(QStringLiteral("日期框_投诉日期"), tab);
    complaintCustomer_ = lineBox(QStringLiteral("编辑框_投诉客户"), tab);
    complaintBrand_ = comboBox(QStringLiteral("组合框_品牌"), true, {}, tab);
    complaintModel_ = lineBox(QStringLiteral("编辑框_型号"), tab);
    accused_ = comboBox(QStringLiteral("组合框_被投诉人"), false, {}, tab);
    complaintMethod_ = comboBox(QStringLiteral("组合框_投诉方式"), false,
                                QString::fromUtf16(u"电话投诉 邮件投诉 网络投诉 上门投诉").split(u' '), tab);
    // Two boxes carry the caption 处理结果: this one picks the state of the handling, result_ further
    // down takes free text. They go into separate fields, handling and result.
    handling_ = comboBox(QStringLiteral("组合框_投诉结果"), false,
                         QString::fromUtf16(u"还未处理 暂缓处理 已经处理 客户撤销").split(u' '), tab);
    content_ = lineBox(QStringLiteral("编辑框_投诉内容"), tab);
    result_ = lineBox(QStringLiteral("编辑框_处理结果"), tab);
    for (QLineEdit *box : {complaintOrder_, complaintNumber_})
        setReadOnlyLook(box, true);

    auto *grid = new QGridLayout;
    addFormRow(grid, 0, 0, QStringLiteral("业务编号"), complaintOrder_);
    addFormRow(grid, 0, 1, QStringLiteral("投诉编号"), complaintNumber_);
    addFormRow(grid, 1, 0, QStringLiteral("投诉日期"), complaintDate_);
    addFormRow(grid, 1, 1, QStringLiteral("投诉客户"), complaintCustomer_);
    addFormRow(grid, 2, 0, QStringLiteral("品    牌"), complaintBrand_);
    addFormRow(grid, 2, 1, QStringLiteral("型    号"), complaintModel_);
    addFormRow(grid, 3, 0, QStringLiteral("被投诉人"), accused_);
    addFormRow(grid, 3, 1, QStringLiteral("投诉方式"), complaintMethod_);
    addFormRow(grid, 4, 0, QStringLiteral("处理结果"), handling_);
    addFormRow(grid, 5, 0, QStringLiteral("投诉内容"), content_, 3);
    // A second caption "处理结果" would give its label the same name.
    QLabel *resultLabel = addFormRow(grid, 6, 0, QStringLiteral("处理结果"), result_, 3);
    resultLabel->setObjectName(QStringLiteral("标签_处理结果2"));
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
    connect(add, &QPushButton::clicked, this, &FollowUpWindow::addComplaint);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The employees are read only if the brands could be. After a failure the combos still get
// whatever was read, and the message comes last.
void FollowUpWindow::fillLists()
{
    QStringList brands;
    QStringList employees;
    const bool read = readBrands(session_.db, &brands) && readEmployeeNames(session_.db, &employees);
    for (QComboBox *combo : {visitBrand_, complaintBrand_}) {
        combo->addItems(brands);
        // Adding entries to an empty combo selects the first one, so the selection is cleared
        // again. Otherwise the first brand or employee would pass as the clerk's choice.
        combo->setCurrentIndex(-1);
    }
    for (QComboBox *combo : {visitor_, accused_}) {
        combo->addItems(employees);
        combo->setCurrentIndex(-1);
    }
    reportUnlessFilled(read, this);
}

// Fills the number boxes for display. Saving does not read them back; the number stored is the one
// the save reports.
void FollowUpWindow::proposeNumbers()
{
    proposedFollowUp_ = proposeNumber(session_.settings, DocumentKind::FollowUp);
    proposedComplaint_ = proposeNumber(session_.settings, DocumentKind::Complaint);
    visitNumber_->setText(proposedFollowUp_.number);
    complaintNumber_->setText(proposedComplaint_.number);
}

void FollowUpWindow::saveFollowUp()
{
    // Asked before the boxes are checked, so the clerk is not sent to fill in a form that would be
    // refused anyway. The save below can still refuse, for instance when something changed in
    // between, and uses the same messages.
    if (const FollowUpResult allowed = followUpAllowed(session_.db, order_.id); !allowed.ok()) {
        showFollowUpRefusal(allowed, this);
        return;
    }
    // These four must be filled. Customer, method, opinion and advice may stay empty and are then
    // stored as empty text.
    if (blank(visitBrand_->currentText()) || blank(visitModel_->text()) || blank(visitor_->currentText()) ||
        blank(running_->text())) {
        showMessage(QStringLiteral("品牌，型号，回访人，运行情况"), no, this);
        return;
    }
    FollowUp f;
    f.orderNumber = order_.number;
    f.date = dateText(visitDate_->date());
    f.customer = visitCustomer_->text();
    f.brand = visitBrand_->currentText();
    f.model = visitModel_->text();
    f.visitor = visitor_->currentText();
    f.method = visitMethod_->currentText();
    f.opinion = opinion_->currentText();
    f.running = running_->text();
    f.advice = advice_->text();
    NumberedSave numbering;
    // The order is passed by its ID as well, since the record itself names it by number only.
    const FollowUpResult result = saveNumberedFollowUp(session_.db, session_.settings, order_.id, f, &numbering);
    if (!result.ok()) {
        showFollowUpRefusal(result, this);
        return;
    }
    // The number issued on saving can differ from the one proposed when the window opened, so the
    // box is set to it before the success message appears.
    visitNumber_->setText(numbering.number);
    showMessage(QStringLiteral("添加成功"), ok, this);
    // The follow-up is stored at this point; counted false means the number could not be noted in
    // the settings. The clerk is warned, but the window closes as after any success.
    if (!numbering.counted)
        showMessage(Settings::writeFailureText(), no, this);
    // Emitted before accept(), while the window still exists, so that listeners can react to the
    // new record.
    emit stored();
    accept();
}

// Unlike saveFollowUp() this does not ask about the order's state first, so a complaint can be
// entered for an order that is not settled yet or was returned.
void FollowUpWindow::addComplaint()
{
    // Brand, model, the person complained about and the content are required. The method and both
    // handling fields may be left empty, as for a complaint nobody has dealt with.
    if (blank(complaintBrand_->currentText()) || blank(complaintModel_->text()) || blank(accused_->currentText()) ||
        blank(content_->text())) {
        showMessage(QStringLiteral("品牌，型号，被投诉的人，投诉内容"), no, this);
        return;
    }
    Complaint c;
    c.orderNumber = order_.number;
    c.date = dateText(complaintDate_->date());
    c.customer = complaintCustomer_->text();
    c.brand = complaintBrand_->currentText();
    c.model = complaintModel_->text();
    c.content = content_->text();
    c.accused = accused_->currentText();
    c.method = complaintMethod_->currentText();
    c.handling = handling_->currentText();
    c.result = result_->text();
    NumberedSave numbering;
    // Takes no order ID: the complaint is tied to its order by the number in the record.
    const FollowUpResult result = addNumberedComplaint(session_.db, session_.settings, c, &numbering);
    if (!result.ok()) {
        // Only an Invalid result has its error text added; every other status shows the plain
        // failure text, and the window stays open for another try.
        showMessage(result.status == FollowUpStatus::Invalid ? addFailed + QStringLiteral("\r\n") + result.error
                                                              : addFailed,
                    no, this);
        return;
    }
    complaintNumber_->setText(numbering.number);
    showMessage(QStringLiteral("添加成功"), ok, this);
    // As with a follow-up, the complaint is already stored here, so the warning does not stop the
    // window from closing.
    if (!numbering.counted)
        showMessage(Settings::writeFailureText(), no, this);
    emit stored();
    accept();
}

} // namespace shopdesk
