#include "service/ui/serviceorderwindow.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/money.h"
#include "common/ui/formkit.h"
#include "common/ui/formprint.h"
#include "common/ui/lineboxes.h"
#include "common/ui/photobox.h"
#include "common/ui/readfailure.h"
#include "config/printsettings.h"
#include "people/customers.h"
#include "service/devicehistory.h"
#include "service/ui/devicehistorywindow.h"
#include "users/session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString ok = QStringLiteral("OK");
const QString no = QStringLiteral("NO");
// Every text column of 业务 holds at most 50 characters.
constexpr int columnLength = 50;

// Where each lookup combo takes its entries from.
struct LookupSource {
    const char16_t *role; // 组合框_<role> and 编辑框_<role>
    QString ServiceOrder::*field;
    const char16_t *table;
    const char16_t *column;
};
const LookupSource lookupSources[] = {
    {u"业务状态", &ServiceOrder::business, u"业务状态", u"业务状态"},
    {u"工单状态", &ServiceOrder::job, u"工单状态", u"工单状态"},
    {u"品牌", &ServiceOrder::brand, u"品牌", u"品牌"},
    {u"服务类型", &ServiceOrder::serviceType, u"服务类型", u"服务类型"},
    {u"机器", &ServiceOrder::machine, u"机器类型", u"机器类型"},
};

QDateEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = named<QDateEdit>(name, parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    box->setDate(Clock::today());
    return box;
}

// The view-mode text box over a control: same cell, hidden until view mode.
QLineEdit *viewBox(const QString &name, QWidget *parent)
{
    auto *box = named<QLineEdit>(name, parent);
    setReadOnlyLook(box, true);
    box->hide();
    return box;
}

// Both widgets in one cell; the second one hidden.
QWidget *stacked(QWidget *shown, QWidget *hidden, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *grid = new QGridLayout(cell);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(shown, 0, 0);
    grid->addWidget(hidden, 0, 0);
    return cell;
}
} // namespace

ServiceOrderWindow::ServiceOrderWindow(Session &session, Mode mode, qint64 orderId, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), id_(orderId)
{
    setObjectName(QStringLiteral("业务管理"));
    setWindowTitle(QStringLiteral("业务管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    proposed_ = proposeServiceNumber(session_.settings);
    number_->setText(proposed_.number);
    fillCombos();

    switch (mode_) {
    case NewMode:
        print_->setEnabled(false);
        break;
    case EditMode:
        enterEditMode();
        break;
    case ViewMode:
        enterViewMode();
        break;
    }
    if (mode_ != NewMode) {
        if (const std::optional<ServiceOrder> order = readServiceOrder(session_.db, id_))
            showOrder(*order);
    }
    dropControlCharactersInWindow(this);
}

void ServiceOrderWindow::buildControls()
{
    const auto edit = [this](const char16_t *name) {
        auto *box = named<QLineEdit>(QString::fromUtf16(name), this);
        box->setMaxLength(columnLength);
        return box;
    };
    number_ = edit(u"编辑框_业务编号");
    setReadOnlyLook(number_, true);
    mobile_ = edit(u"编辑框_客户手机");
    phone_ = edit(u"编辑框_客户电话");
    fault_ = edit(u"编辑框_故障");
    model_ = edit(u"编辑框_型号");
    symptom_ = edit(u"编辑框_现象");
    chassis_ = edit(u"编辑框_机芯");
    serial_ = edit(u"编辑框_机号");
    serviceContent_ = edit(u"编辑框_服务内容");
    accessories_ = edit(u"编辑框_附件");
    record_ = edit(u"编辑框_记录");
    address_ = edit(u"编辑框_地址");
    note_ = named<QPlainTextEdit>(QStringLiteral("编辑框_备注"), this);
    note_->setTabChangesFocus(true);
    note_->setFixedHeight(52);
    amount_ = edit(u"编辑框_金额");
    setReadOnlyLook(amount_, true);

    accepted_ = dateBox(QStringLiteral("日期框_受理时间"), this);
    expected_ = dateBox(QStringLiteral("日期框_预计时间"), this);
    finished_ = dateBox(QStringLiteral("日期框_完成时间"), this);
    acceptedView_ = viewBox(QStringLiteral("编辑框_受理时间"), this);
    expectedView_ = viewBox(QStringLiteral("编辑框_预计时间"), this);
    finishedView_ = viewBox(QStringLiteral("编辑框_完成时间"), this);

    for (const LookupSource &s : lookupSources) {
        const QString role = QString::fromUtf16(s.role);
        auto *combo = named<QComboBox>(QStringLiteral("组合框_") + role, this);
        lookups_.append({combo, viewBox(QStringLiteral("编辑框_") + role, this), s.field});
    }
    worker_ = named<QComboBox>(QStringLiteral("组合框_工作人员"), this);
    workerView_ = viewBox(QStringLiteral("编辑框_工作人员"), this);

    // The initials box sits over the right end of the customer combo.
    customer_ = named<QComboBox>(QStringLiteral("组合框_客户"), this);
    customer_->setMinimumWidth(150);
    initials_ = edit(u"编辑框_业务首拼");
    initials_->setFixedWidth(56);
    initials_->setPlaceholderText(QStringLiteral("首拼"));
    initials_->setToolTip(QStringLiteral("输入客户姓名的拼音首字母查找客户"));
    auto *customerCell = new QWidget(this);
    auto *customerGrid = new QGridLayout(customerCell);
    customerGrid->setContentsMargins(0, 0, 0, 0);
    customerGrid->addWidget(customer_, 0, 0);
    customerGrid->addWidget(initials_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    customerGrid->setColumnMinimumWidth(0, 150);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(5);
    const auto lookupCell = [&](int index) { return stacked(lookups_.at(index).combo, lookups_.at(index).viewBox, this); };
    addFormRow(form, 0, 0, QStringLiteral("业务编号"), number_);
    addFormRow(form, 0, 1, QStringLiteral("受理时间"), stacked(accepted_, acceptedView_, this));
    addFormRow(form, 0, 2, QStringLiteral("预计时间"), stacked(expected_, expectedView_, this));
    addFormRow(form, 1, 0, QStringLiteral("业务客户"), customerCell);
    addFormRow(form, 1, 1, QStringLiteral("客户手机"), mobile_);
    addFormRow(form, 1, 2, QStringLiteral("客户电话"), phone_);
    addFormRow(form, 2, 0, QStringLiteral("业务状态"), lookupCell(0));
    addFormRow(form, 2, 1, QStringLiteral("工单状态"), lookupCell(1));
    addFormRow(form, 2, 2, QStringLiteral("服务类型"), lookupCell(3));
    addFormRow(form, 3, 0, QStringLiteral("品    牌"), lookupCell(2));
    addFormRow(form, 3, 1, QStringLiteral("型    号"), model_);
    addFormRow(form, 3, 2, QStringLiteral("机    器"), lookupCell(4));
    addFormRow(form, 4, 0, QStringLiteral("机    芯"), chassis_);
    addFormRow(form, 4, 1, QStringLiteral("机    号"), serial_);
    addFormRow(form, 4, 2, QStringLiteral("工作人员"), stacked(worker_, workerView_, this));
    addFormRow(form, 5, 0, QStringLiteral("故    障"), fault_, 5);
    addFormRow(form, 6, 0, QStringLiteral("现    像"), symptom_, 5);
    addFormRow(form, 7, 0, QStringLiteral("服务内容"), serviceContent_, 5);
    addFormRow(form, 8, 0, QStringLiteral("附    件"), accessories_, 3);
    addFormRow(form, 8, 2, QStringLiteral("记    录"), record_);
    addFormRow(form, 9, 0, QStringLiteral("地    址"), address_, 5);
    addFormRow(form, 10, 0, QStringLiteral("备    注"), note_, 5);
    addFormRow(form, 11, 0, QStringLiteral("完成时间"), stacked(finished_, finishedView_, this));
    amountLabel_ = addFormRow(form, 11, 1, QStringLiteral("金额："), amount_);
    // The device's earlier repairs and sales, found by its serial number.
    deviceHistory_ = named<QPushButton>(QStringLiteral("按钮_设备记录"), QStringLiteral("无记录"), this);
    deviceHistory_->setAutoDefault(false);
    deviceHistory_->setEnabled(false);
    addFormRow(form, 11, 2, QStringLiteral("设备记录"), deviceHistory_);
    connect(serial_, &QLineEdit::editingFinished, this, &ServiceOrderWindow::lookUpDevice);
    connect(deviceHistory_, &QPushButton::clicked, this, &ServiceOrderWindow::showDeviceHistory);
    amountLabel_->hide();
    amount_->hide();
    for (int c : {1, 3, 5}) {
        form->setColumnStretch(c, 1);
        form->setColumnMinimumWidth(c, 130);
    }

    PhotoBoxSetup setup;
    setup.pictureSize = QSize(200, 240);
    photo_ = new PhotoBox(this, setup);
    photo_->setObjectName(QStringLiteral("外形框_图片"));
    auto *photoColumn = new QVBoxLayout;
    photoColumn->addWidget(photo_);
    photoColumn->addStretch(1);

    save_ = named<QPushButton>(QStringLiteral("按钮_新增业务"), QStringLiteral("新增保存"), this);
    clear_ = named<QPushButton>(QStringLiteral("按钮_清空内容"), QStringLiteral("清空内容"), this);
    print_ = named<QPushButton>(QStringLiteral("按钮_派单打印"), QStringLiteral("打印派单"), this);
    close_ = named<QPushButton>(QStringLiteral("按钮_退出"), QStringLiteral("退    出"), this);
    for (QPushButton *b : {save_, clear_, print_, close_})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {save_, clear_, print_, close_})
        buttons->addWidget(b);

    auto *body = new QHBoxLayout;
    body->addLayout(form, 1);
    body->addSpacing(8);
    body->addLayout(photoColumn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(initials_, &QLineEdit::textChanged, this, &ServiceOrderWindow::searchCustomers);
    connect(customer_, &QComboBox::currentIndexChanged, this, &ServiceOrderWindow::customerChosen);
    connect(customer_, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (mode_ == NewMode)
            initials_->setVisible(text.isEmpty());
    });
    connect(save_, &QPushButton::clicked, this, &ServiceOrderWindow::store);
    connect(clear_, &QPushButton::clicked, this, &ServiceOrderWindow::clearContents);
    connect(print_, &QPushButton::clicked, this, &ServiceOrderWindow::printRepairSheet);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void ServiceOrderWindow::fillCombos()
{
    for (int i = 0; i < lookups_.size(); ++i) {
        QComboBox *combo = lookups_.at(i).combo;
        combo->clear();
        combo->addItems(lookupTexts(session_.db, QString::fromUtf16(lookupSources[i].table),
                                    QString::fromUtf16(lookupSources[i].column)));
        combo->setCurrentIndex(-1);
    }
    workers_ = employeeChoices(session_.db);
    worker_->clear();
    for (const EmployeeChoice &e : workers_)
        worker_->addItem(e.name);
    worker_->setCurrentIndex(-1);
}

void ServiceOrderWindow::searchCustomers(const QString &typed)
{
    if (mode_ != NewMode)
        return;
    customers_ = customersWithInitials(session_.db, typed);
    {
        const QSignalBlocker block(customer_);
        customer_->clear();
        for (const CustomerChoice &c : customers_)
            customer_->addItem(c.name);
        customer_->setCurrentIndex(-1);
    }
    if (isVisible() && !customers_.isEmpty())
        customer_->showPopup();
}

void ServiceOrderWindow::customerChosen(int index)
{
    if (mode_ != NewMode)
        return;
    if (index < 0 || index >= customers_.size()) {
        initials_->show();
        return;
    }
    const CustomerChoice &c = customers_.at(index);
    initials_->hide();
    mobile_->setText(c.mobile);
    phone_->setText(c.phone);
    address_->setText(c.address);
}

QString ServiceOrderWindow::customerNumber() const
{
    if (mode_ != NewMode)
        return storedCustomer_;
    const int index = customer_->currentIndex();
    return index >= 0 && index < customers_.size() ? customers_.at(index).number : QString();
}

QString ServiceOrderWindow::workerNumber() const
{
    const int index = worker_->currentIndex();
    return index >= 0 && index < workers_.size() ? workers_.at(index).number : QString();
}

void ServiceOrderWindow::showWorker(const QString &number)
{
    for (int i = 0; i < workers_.size(); ++i) {
        if (workers_.at(i).number == number) {
            worker_->setCurrentIndex(i);
            return;
        }
    }
    if (number.isEmpty()) {
        worker_->setCurrentIndex(-1);
        return;
    }
    // An employee deleted since: the number stays, shown as it is, so that a
    // save writes it back.
    workers_.append({number, number});
    worker_->addItem(number);
    worker_->setCurrentIndex(worker_->count() - 1);
}

void ServiceOrderWindow::enterEditMode()
{
    setWindowTitle(QStringLiteral("业务信息修改"));
    clear_->setEnabled(false);
    save_->setText(QStringLiteral("修改信息"));
    accepted_->setEnabled(false);
    customer_->setEnabled(false);
    initials_->hide();
}

void ServiceOrderWindow::enterViewMode()
{
    setWindowTitle(QStringLiteral("业务信息查看"));
    for (QDateEdit *d : {accepted_, expected_, finished_})
        d->hide();
    for (QLineEdit *v : {acceptedView_, expectedView_, finishedView_, workerView_})
        v->show();
    for (const LookupCombo &l : lookups_) {
        l.combo->hide();
        l.viewBox->show();
    }
    worker_->hide();
    initials_->hide();
    customer_->setEnabled(false);
    for (QLineEdit *e : {mobile_, phone_, fault_, model_, symptom_, chassis_, serial_, serviceContent_, accessories_,
                         record_, address_})
        setReadOnlyLook(e, true);
    note_->setReadOnly(true);
    save_->hide();
    clear_->hide();
    photo_->uploadButton()->hide();
    photo_->cameraButton()->hide();
    photo_->shootButton()->hide();
    amountLabel_->show();
    amount_->show();
}

void ServiceOrderWindow::showOrder(const ServiceOrder &o)
{
    number_->setText(o.number);
    storedCustomer_ = o.customer;
    const QString customerName = nameOfCode(session_.db, QStringLiteral("客户"), o.customer);
    {
        const QSignalBlocker block(customer_);
        customer_->clear();
        // A customer deleted since shows the stored number.
        customer_->addItem(customerName.isEmpty() ? o.customer : customerName);
        customer_->setCurrentIndex(0);
    }
    const QList<QPair<QLineEdit *, QString>> texts{
        {mobile_, o.mobile},   {phone_, o.phone},   {fault_, o.fault},
        {model_, o.model},     {symptom_, o.symptom}, {chassis_, o.chassis},
        {serial_, o.serial},   {serviceContent_, o.serviceContent}, {accessories_, o.accessories},
        {record_, o.record},   {address_, o.address}};
    for (const auto &[box, text] : texts) {
        box->setText(text);
        box->setCursorPosition(0);
    }
    note_->setPlainText(o.note);
    const QList<QPair<QDateEdit *, QString>> dates{{accepted_, o.accepted}, {expected_, o.expected},
                                                   {finished_, o.finished}};
    for (const auto &[box, text] : dates) {
        const QDate day = parseDateText(text);
        if (day.isValid())
            box->setDate(day);
    }
    for (const LookupCombo &l : lookups_) {
        l.viewBox->setText(o.*l.field);
        showStoredValue(l.combo, o.*l.field);
    }
    showWorker(o.worker);
    workerView_->setText(worker_->currentText());
    acceptedView_->setText(o.accepted);
    expectedView_->setText(o.expected);
    finishedView_->setText(o.finished);
    amount_->setText(o.total.fixedText(2));
    photo_->setPicture(o.picture);
    lookUpDevice();
}

void ServiceOrderWindow::lookUpDevice()
{
    const std::optional<DeviceHistory> history = readDeviceHistory(session_.db, serial_->text(), number_->text());
    const QString summary = history ? deviceHistorySummary(*history) : QString();
    deviceHistory_->setEnabled(!summary.isEmpty());
    deviceHistory_->setText(summary.isEmpty() ? QStringLiteral("无记录") : summary);
}

void ServiceOrderWindow::showDeviceHistory()
{
    const std::optional<DeviceHistory> history = readDeviceHistory(session_.db, serial_->text(), number_->text());
    if (!reportUnlessFilled(history.has_value(), this))
        return;
    DeviceHistoryWindow window(serial_->text(), *history, this);
    window.exec();
}

ServiceOrder ServiceOrderWindow::orderFromControls() const
{
    ServiceOrder o;
    o.id = id_;
    o.number = number_->text();
    o.accepted = dateText(accepted_->date());
    o.expected = dateText(expected_->date());
    o.customer = customerNumber();
    o.mobile = mobile_->text();
    o.phone = phone_->text();
    for (const LookupCombo &l : lookups_)
        o.*l.field = l.combo->currentText();
    o.fault = fault_->text();
    o.model = model_->text();
    o.symptom = symptom_->text();
    o.chassis = chassis_->text();
    o.serial = serial_->text();
    o.serviceContent = serviceContent_->text();
    o.record = record_->text();
    o.accessories = accessories_->text();
    o.worker = workerNumber();
    o.address = address_->text();
    o.note = note_->toPlainText();
    o.picture = photo_->picture();
    return o;
}

void ServiceOrderWindow::store()
{
    if (mode_ == ViewMode)
        return;
    if (note_->toPlainText().size() > columnLength) {
        Messages::show(QStringLiteral("备注最多%1个字！").arg(columnLength), no, MsgIcon::None, this);
        return;
    }
    if (mode_ == NewMode)
        storeNew();
    else
        storeEdit();
}

void ServiceOrderWindow::storeNew()
{
    if (customer_->currentText().isEmpty() || worker_->currentText().isEmpty()) {
        Messages::show(QStringLiteral("内容不能为空！"), no, MsgIcon::None, this);
        return;
    }
    const NumberedSave numbering = addNumberedServiceOrder(session_.db, session_.settings, orderFromControls());
    if (!numbering.stored) {
        Messages::show(session_.db.failureText(QStringLiteral("添加失败")), no, MsgIcon::None, this);
        return;
    }
    number_->setText(numbering.number);
    save_->setEnabled(false);
    print_->setEnabled(true);
    Messages::show(QStringLiteral("添加成功"), ok, MsgIcon::None, this);
    if (!numbering.counted)
        Messages::show(Settings::writeFailureText(), no, MsgIcon::None, this);
    emit stored(numbering.number);
}

void ServiceOrderWindow::storeEdit()
{
    if (!updateServiceOrder(session_.db, id_, orderFromControls())) {
        Messages::show(QStringLiteral("修改失败"), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("修改成功"), ok, MsgIcon::None, this);
    emit stored(number_->text());
}

void ServiceOrderWindow::clearContents()
{
    customer_->setCurrentIndex(-1);
    for (const LookupCombo &l : lookups_)
        l.combo->setCurrentIndex(-1);
    worker_->setCurrentIndex(-1);
    for (QLineEdit *e : {mobile_, phone_, fault_, model_, symptom_, chassis_, serial_, serviceContent_, accessories_,
                         address_})
        e->clear();
    note_->clear();
}

RepairSheet ServiceOrderWindow::repairSheet() const
{
    const ServiceOrder o = orderFromControls();
    RepairSheet s;
    s.number = o.number;
    s.accepted = mode_ == ViewMode ? acceptedView_->text() : o.accepted;
    s.expected = mode_ == ViewMode ? expectedView_->text() : o.expected;
    s.customer = customer_->currentText();
    s.mobile = o.mobile;
    s.phone = o.phone;
    s.business = mode_ == ViewMode ? lookups_.at(0).viewBox->text() : o.business;
    s.job = mode_ == ViewMode ? lookups_.at(1).viewBox->text() : o.job;
    s.brand = mode_ == ViewMode ? lookups_.at(2).viewBox->text() : o.brand;
    s.serviceType = mode_ == ViewMode ? lookups_.at(3).viewBox->text() : o.serviceType;
    s.machine = mode_ == ViewMode ? lookups_.at(4).viewBox->text() : o.machine;
    s.model = o.model;
    s.address = o.address;
    s.worker = mode_ == ViewMode ? workerView_->text() : worker_->currentText();
    s.serial = o.serial;
    s.fault = o.fault;
    s.chassis = o.chassis;
    s.symptom = o.symptom;
    s.accessories = o.accessories;
    s.serviceContent = o.serviceContent;
    s.record = o.record;
    // The sheet lists this order's costs, whatever the page shows.
    s.lines = readCostLines(session_.db, o.number);
    s.preparedBy = session_.userName;
    return s;
}

PrintedForm ServiceOrderWindow::repairSheetPrintout() const
{
    return repairSheetForm(repairSheet(), documentPrintSettings(session_.settings));
}

void ServiceOrderWindow::printRepairSheet()
{
    const QString worker = mode_ == ViewMode ? workerView_->text() : worker_->currentText();
    if (customer_->currentText().isEmpty() && worker.isEmpty() && address_->text().isEmpty()) {
        Messages::show(QStringLiteral("业务内容不能为空"), QStringLiteral("ON"), MsgIcon::None, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintedForm form = repairSheetPrintout();
    QApplication::restoreOverrideCursor();
    previewForm(form, this);
}

} // namespace shopdesk
