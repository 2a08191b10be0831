/*
 * Runs one dialog that adds, changes or shows a single service order. The constructor builds the
 * controls, fills the lookups and adapts both to the mode before it loads the stored order; last
 * of all it takes a snapshot of the form, by which closing can tell typed work from loaded data.
 * Saving gathers the controls into a ServiceOrder and goes one of two ways: a numbered insert for
 * a new order, or an update that gets the order as read beside the edited one. Customer and worker
 * are shown as names but stored as numbers, so their combos must stay in step, row by row, with
 * customers_ and workers_.
 */
#include "service/ui/serviceorderwindow.h"

#include "common/messages.h"
#include "common/money.h"
#include "common/ui/formfields.h"
#include "common/ui/formkeys.h"
#include "common/ui/formkit.h"
#include "common/ui/formprint.h"
#include "common/ui/formstate.h"
#include "common/ui/lineboxes.h"
#include "common/ui/photobox.h"
#include "common/ui/readfailure.h"
#include "config/printsettings.h"
#include "db/tablenames.h"
#include "db/ui/editsave.h"
#include "db/ui/listviews.h"
#include "people/customers.h"
#include "service/devicehistory.h"
#include "service/ui/devicehistorywindow.h"
#include "users/session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
// Second argument of the messages below: ok goes with a success, no with a refusal or a failure.
const QString ok = QStringLiteral("OK");
const QString no = QStringLiteral("NO");
// The service page's refusal to change a settled order.
const QString settledMessage = QStringLiteral("该业务已经被结单！无法继续操作！");
// Every text column of 业务 holds at most 50 characters.
constexpr int columnLength = 50;

// The two boxes a new order cannot go without, as the message names them.
const QString customerCaption = QStringLiteral("业务客户");
const QString workerCaption = QStringLiteral("工作人员");
// The controls of the two fields the window fills and reads itself.
const QString workerBox = QStringLiteral("组合框_工作人员");
const QString workerViewBox = QStringLiteral("编辑框_工作人员");
const QString amountBox = QStringLiteral("编辑框_金额");

// Where each lookup combo takes its entries from.
struct LookupSource {
    // The member pointer serves as the key by which fillCombos() finds the combo in form_.
    QString ServiceOrder::*field;
    // An address, not a copy: the name is read only in fillCombos(), so this table does not depend
    // on the other file's strings being constructed before it.
    const QString *table;
    const char16_t *column;
};
// Each entry needs a Combo field with the same member in serviceOrderFormFields(), or fillCombos()
// has no combo to fill. The worker combo is absent because its entries are employees, not lookup
// texts.
const LookupSource lookupSources[] = {
    {&ServiceOrder::business, &Table::businessStates, u"业务状态"},
    {&ServiceOrder::job, &Table::jobStates, u"工单状态"},
    {&ServiceOrder::brand, &Table::brands, u"品牌"},
    {&ServiceOrder::serviceType, &Table::serviceTypes, u"服务类型"},
    {&ServiceOrder::machine, &Table::machineTypes, u"机器类型"},
};
} // namespace

ServiceOrderWindow::ServiceOrderWindow(Session &session, Mode mode, qint64 orderId, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), id_(orderId)
{
    setObjectName(QStringLiteral("业务管理"));
    setWindowTitle(QStringLiteral("业务管理"));
    // The dialog deletes itself once closed, so it has to be created with new, and a plain pointer
    // to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    // Only a proposal: storeNew() replaces it with the number the order was really stored under,
    // and showOrder() with the number of the order it loads.
    proposed_ = proposeServiceNumber(session_.settings);
    number_->setText(proposed_.number);
    // Has to come before showOrder(): it leaves each combo at index -1, which would wipe a loaded
    // order, and showWorker() searches the workers_ list filled here.
    fillCombos();

    switch (mode_) {
    case NewMode:
        print_->setEnabled(false);
        // The customer is what the clerk fills first.
        customer_->setFocus();
        break;
    case EditMode:
        enterEditMode();
        break;
    case ViewMode:
        enterViewMode();
        break;
    }
    if (mode_ != NewMode) {
        // shown_ stays empty when the order can't be read. The controls then keep their unfilled
        // state, and storeEdit() takes the empty value as a sign that there is nothing to write
        // over.
        shown_ = readServiceOrder(session_.db, id_);
        if (shown_)
            showOrder(*shown_);
    }
    dropControlCharactersInWindow(this);
    // Taken after all filling. Any earlier, the loaded values would count as changes and closing
    // an untouched window would ask a question.
    unchanged_ = formState(this);
    // Qt calls slots in the order they were connected, so the snapshot is renewed before the slots
    // of whoever opened the window run.
    connect(this, &ServiceOrderWindow::stored, this, [this] { unchanged_ = formState(this); });
}

void ServiceOrderWindow::reject()
{
    // When the user wants to keep the work, nothing more happens and the window stays open with
    // its contents.
    if (mayDiscard(this, unchanged_))
        QDialog::reject();
}

// The form: caption, control, kind, grid row and column pair, span (Tab
// goes by the rows, whatever the table's order). Dates and lookups have a
// view box that view mode shows instead. The worker (a name standing for an
// employee's number) and the amount (a Money) are the window's to fill and
// read.
QList<FormFields<ServiceOrder>::Field> serviceOrderFormFields()
{
    using Field = FormFields<ServiceOrder>::Field;
    // A pair is one caption column plus one control column, so the control of pair 0 sits in grid
    // column 1. A span of 3 from there covers columns 1 to 3 and leaves pair 2 free, which is how
    // 附件 and 记录 share row 8; a span of 5 takes the whole row.
    const auto line = [](const char16_t *caption, const char16_t *name, QString ServiceOrder::*member, int row,
                         int pair, int span = 1, FieldKind kind = FieldKind::Line) {
        return Field{{QString::fromUtf16(caption), QString::fromUtf16(name), kind, row, pair, span, columnLength},
                     member};
    };
    // A date box or a combo over its view box: 日期框_/组合框_ + role and 编辑框_ + role.
    const auto viewed = [](const char16_t *caption, const char16_t *role, QString ServiceOrder::*member, int row,
                           int pair, FieldKind kind) {
        const QString r = QString::fromUtf16(role);
        const bool date = kind == FieldKind::Date;
        // Role 受理时间 as a date gives the control 日期框_受理时间 and the view box 编辑框_受理时间; role 品牌 as a
        // combo gives 组合框_品牌 and 编辑框_品牌.
        Field f{{QString::fromUtf16(caption), (date ? QStringLiteral("日期框_") : QStringLiteral("组合框_")) + r, kind,
                 row, pair},
                member};
        // Month and day are not padded: 5 March 2024 is written 2024年3月5日.
        if (date)
            f.def.dateFormat = QStringLiteral("yyyy年M月d日");
        f.def.viewBoxName = QStringLiteral("编辑框_") + r;
        return f;
    };
    Field note = line(u"备    注", u"编辑框_备注", &ServiceOrder::note, 10, 0, 5, FieldKind::Text);
    note.def.maxLength = 0; // store() says when it is too long
    // No member pointer, because the total is not a QString; showOrder() writes its text into the
    // box.
    Field amount{{QStringLiteral("金额："), amountBox, FieldKind::ReadOnlyLine, 11, 1, 1, columnLength}, nullptr};
    amount.def.viewOnly = true;
    // No member pointer either: the box shows a name while ServiceOrder::worker holds a number,
    // and showWorker() and workerNumber() translate between the two.
    Field worker{{workerCaption, workerBox, FieldKind::Combo, 4, 2}, nullptr};
    worker.def.viewBoxName = workerViewBox;
    worker.def.required = true;
    return {line(u"业务编号", u"编辑框_业务编号", &ServiceOrder::number, 0, 0, 1, FieldKind::ReadOnlyLine),
            line(u"客户手机", u"编辑框_客户手机", &ServiceOrder::mobile, 1, 1),
            line(u"客户电话", u"编辑框_客户电话", &ServiceOrder::phone, 1, 2),
            line(u"故    障", u"编辑框_故障", &ServiceOrder::fault, 5, 0, 5),
            line(u"型    号", u"编辑框_型号", &ServiceOrder::model, 3, 1),
            line(u"现    像", u"编辑框_现象", &ServiceOrder::symptom, 6, 0, 5),
            line(u"机    芯", u"编辑框_机芯", &ServiceOrder::chassis, 4, 0),
            line(u"机    号", u"编辑框_机号", &ServiceOrder::serial, 4, 1),
            line(u"服务内容", u"编辑框_服务内容", &ServiceOrder::serviceContent, 7, 0, 5),
            line(u"附    件", u"编辑框_附件", &ServiceOrder::accessories, 8, 0, 3),
            line(u"记    录", u"编辑框_记录", &ServiceOrder::record, 8, 2),
            line(u"地    址", u"编辑框_地址", &ServiceOrder::address, 9, 0, 5),
            note,
            amount,
            viewed(u"受理时间", u"受理时间", &ServiceOrder::accepted, 0, 1, FieldKind::Date),
            viewed(u"预计时间", u"预计时间", &ServiceOrder::expected, 0, 2, FieldKind::Date),
            viewed(u"完成时间", u"完成时间", &ServiceOrder::finished, 11, 0, FieldKind::Date),
            viewed(u"业务状态", u"业务状态", &ServiceOrder::business, 2, 0, FieldKind::Combo),
            viewed(u"工单状态", u"工单状态", &ServiceOrder::job, 2, 1, FieldKind::Combo),
            viewed(u"品    牌", u"品牌", &ServiceOrder::brand, 3, 0, FieldKind::Combo),
            viewed(u"服务类型", u"服务类型", &ServiceOrder::serviceType, 2, 2, FieldKind::Combo),
            viewed(u"机    器", u"机器", &ServiceOrder::machine, 3, 2, FieldKind::Combo),
            worker};
}

void ServiceOrderWindow::buildControls()
{
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(5);
    // Creates the controls of the field table, so it must run before any of them is fetched below.
    form_.build(form, this);
    number_ = form_.control<QLineEdit>(&ServiceOrder::number);
    serial_ = form_.control<QLineEdit>(&ServiceOrder::serial);
    note_ = form_.control<QPlainTextEdit>(&ServiceOrder::note);
    note_->setFixedHeight(52);
    // The amount and the two worker boxes have no member to be looked up by, so their object names
    // are the key.
    amount_ = findNamed<QLineEdit>(this, amountBox);
    worker_ = findNamed<QComboBox>(this, workerBox);
    workerView_ = findNamed<QLineEdit>(this, workerViewBox);

    // The initials box sits over the right end of the customer combo.
    customer_ = named<QComboBox>(QStringLiteral("组合框_客户"), this);
    customer_->setMinimumWidth(150);
    // A single initial may find thousands: they come in slices.
    customers_ = new RecordTableModel(customer_);
    customers_->setColumns(customerChoiceColumns());
    // The combo lists the model's name column, so its current index is also the model's row.
    // customerChosen() and customerNumber() read the other columns by that index.
    listInCombo(customer_, customers_, ChoiceName);
    initials_ = named<QLineEdit>(QStringLiteral("编辑框_业务首拼"), this);
    initials_->setMaxLength(columnLength);
    initials_->setFixedWidth(56);
    initials_->setPlaceholderText(QStringLiteral("首拼"));
    initials_->setToolTip(QStringLiteral("输入客户姓名的拼音首字母查找客户"));
    auto *customerCell = new QWidget(this);
    auto *customerGrid = new QGridLayout(customerCell);
    customerGrid->setContentsMargins(0, 0, 0, 0);
    customerGrid->addWidget(customer_, 0, 0);
    // Shares cell 0, 0 with the combo and is added after it, so it lies on top. With the two calls
    // swapped the combo would cover it.
    customerGrid->addWidget(initials_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    customerGrid->setColumnMinimumWidth(0, 150);
    // The customer is not in the field table, so its row and its mark as required are set by hand.
    markRequired(addFormRow(form, 1, 0, customerCaption, customerCell));

    // The device's earlier repairs and sales, found by its serial number.
    deviceHistory_ = named<QPushButton>(QStringLiteral("按钮_设备记录"), QStringLiteral("无记录"), this);
    deviceHistory_->setAutoDefault(false);
    // Off until lookUpDevice() finds something to show for the serial number.
    deviceHistory_->setEnabled(false);
    addFormRow(form, 11, 2, QStringLiteral("设备记录"), deviceHistory_);
    // Fires on Enter or when the box loses focus, not with each key, so the database is asked once
    // per entry instead of once per character.
    connect(serial_, &QLineEdit::editingFinished, this, &ServiceOrderWindow::lookUpDevice);
    connect(deviceHistory_, &QPushButton::clicked, this, &ServiceOrderWindow::showDeviceHistory);
    // The controls of pairs 0, 1 and 2 stand in columns 1, 3 and 5. Only these share the spare
    // width; the caption columns between them keep their size.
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
    // Qt makes a dialog's buttons auto-default, and Enter in a box would then press one of them.
    // Here Enter belongs to followGridOrder().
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
    // Tab and Enter go by the form's rows; Enter saves from the last box.
    followGridOrder(form, save_);

    connect(initials_, &QLineEdit::textChanged, this, &ServiceOrderWindow::searchCustomers);
    connect(customer_, &QComboBox::currentIndexChanged, this, &ServiceOrderWindow::customerChosen);
    // The initials box gives way as soon as the combo shows a customer and returns when it is
    // emptied. Edit and view mode hide the box themselves, so the test keeps it from coming back
    // there.
    connect(customer_, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (mode_ == NewMode)
            initials_->setVisible(text.isEmpty());
    });
    connect(save_, &QPushButton::clicked, this, &ServiceOrderWindow::store);
    connect(clear_, &QPushButton::clicked, this, &ServiceOrderWindow::clearContents);
    connect(print_, &QPushButton::clicked, this, &ServiceOrderWindow::printRepairSheet);
    // Goes through reject(), so the button asks the same question as Esc before typed work is
    // lost.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void ServiceOrderWindow::fillCombos()
{
    for (const LookupSource &s : lookupSources) {
        auto *combo = form_.control<QComboBox>(s.field);
        combo->clear();
        combo->addItems(lookupTexts(session_.db, *s.table, QString::fromUtf16(s.column)));
        // A combo that gets its first entries selects the first of them by itself. Without this
        // line a new order would carry the first state, brand and machine type though nobody chose
        // them.
        combo->setCurrentIndex(-1);
    }
    // Combo and list are filled in the same order: entry i of worker_ is workers_[i], and
    // workerNumber() depends on it.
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
    {
        // Refilling changes the combo's index and text. Were its signals let through,
        // customerChosen() could overwrite the phone numbers and the address while the clerk is
        // still typing initials.
        const QSignalBlocker block(customer_);
        customers_->fillInSlices(session_.db, customersWithInitialsStatement(session_.db.dialect(), typed));
        customer_->setCurrentIndex(-1);
    }
    // No list pops up for a window not yet on screen, nor for a search that found nobody.
    if (isVisible() && customers_->rowCount() > 0)
        customer_->showPopup();
}

void ServiceOrderWindow::customerChosen(int index)
{
    if (mode_ != NewMode)
        return;
    // No customer chosen: the initials box comes back for a new search, and the contact boxes keep
    // what they hold.
    if (index < 0 || index >= customers_->rowCount()) {
        initials_->show();
        return;
    }
    initials_->hide();
    // The three contact boxes are replaced by the customer's own data, whatever was typed there
    // before; they can be changed again afterwards for this order alone.
    form_.control<QLineEdit>(&ServiceOrder::mobile)->setText(customers_->text(index, ChoiceMobile));
    form_.control<QLineEdit>(&ServiceOrder::phone)->setText(customers_->text(index, ChoicePhone));
    form_.control<QLineEdit>(&ServiceOrder::address)->setText(customers_->text(index, ChoiceAddress));
}

QString ServiceOrderWindow::customerNumber() const
{
    // Outside new mode the combo is locked to one row, and the number comes from the order as it
    // was read, so a save writes the same customer back.
    if (mode_ != NewMode)
        return storedCustomer_;
    const int index = customer_->currentIndex();
    // With nothing selected the index is -1 and the result is an empty string.
    return index >= 0 && index < customers_->rowCount() ? customers_->text(index, ChoiceNumber) : QString();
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
    // An order without a worker selects nothing. It must not reach the code below, which would add
    // a blank entry to the combo.
    if (number.isEmpty()) {
        worker_->setCurrentIndex(-1);
        return;
    }
    // An employee deleted since: the number stays, shown as it is, so that a
    // save writes it back.
    workers_.append({number, number});
    // List and combo grow together: with 3 employees the added one is index 3 in both, so
    // workerNumber() gives the stored number back.
    worker_->addItem(number);
    worker_->setCurrentIndex(worker_->count() - 1);
}

void ServiceOrderWindow::enterEditMode()
{
    setWindowTitle(QStringLiteral("业务信息修改"));
    clear_->setEnabled(false);
    save_->setText(QStringLiteral("修改信息"));
    // Date of acceptance and customer can't be changed on a stored order; customerNumber()
    // supplies the customer from storedCustomer_.
    form_.control(&ServiceOrder::accepted)->setEnabled(false);
    customer_->setEnabled(false);
    initials_->hide();
}

void ServiceOrderWindow::enterViewMode()
{
    setWindowTitle(QStringLiteral("业务信息查看"));
    // View boxes instead of dates, lookups and worker; the amount appears.
    form_.showForViewing();
    initials_->hide();
    customer_->setEnabled(false);
    // Hiding the button is not the only bar: store() is a public slot and returns at once in view
    // mode.
    save_->hide();
    clear_->hide();
    photo_->uploadButton()->hide();
    photo_->cameraButton()->hide();
    photo_->shootButton()->hide();
}

void ServiceOrderWindow::showOrder(const ServiceOrder &o)
{
    storedCustomer_ = o.customer;
    const QString customerName = nameOfCode(session_.db, Table::customers, o.customer);
    {
        const QSignalBlocker block(customer_);
        customers_->clear();
        // A customer deleted since shows the stored number.
        customers_->appendRow({o.customer, customerName.isEmpty() ? o.customer : customerName});
        customer_->setCurrentIndex(0);
    }
    form_.fill(o);
    // Before the next line, which copies the name showWorker() has just selected into the view
    // box.
    showWorker(o.worker);
    workerView_->setText(worker_->currentText());
    amount_->setText(o.total.fixedText(2));
    photo_->setPicture(o.picture);
    // After form_.fill(), since it reads the serial and the number from their boxes. It must be
    // called here because setText() does not emit editingFinished.
    lookUpDevice();
}

void ServiceOrderWindow::lookUpDevice()
{
    const std::optional<DeviceHistory> history = readDeviceHistory(session_.db, serial_->text(), number_->text());
    // A failed read gives an empty summary, just like a device without history, so the button
    // stays off without a message; showDeviceHistory() is where a failure is reported.
    const QString summary = history ? deviceHistorySummary(*history) : QString();
    deviceHistory_->setEnabled(!summary.isEmpty());
    deviceHistory_->setText(summary.isEmpty() ? QStringLiteral("无记录") : summary);
}

void ServiceOrderWindow::showDeviceHistory()
{
    // Read anew on each click rather than kept from lookUpDevice(), so the window shows the
    // records as they are now.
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
    // Covers only the fields with a member pointer; customer, worker and picture follow by hand.
    form_.read(o);
    o.customer = customerNumber();
    o.worker = workerNumber();
    o.picture = photo_->picture();
    return o;
}

void ServiceOrderWindow::store()
{
    if (mode_ == ViewMode)
        return;
    // Checked before either way of saving touches the database: 50 characters pass, 51 are refused
    // and the text stays in the box for shortening.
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
    // Both boxes by name; a new shop has no staff yet, and the clerk is told
    // where the first technician is added.
    QStringList missing;
    // The first empty box, which gets the focus. With both empty the message names both and the
    // focus goes to the customer, as the loop starts there.
    QWidget *first = nullptr;
    for (QComboBox *box : {customer_, worker_}) {
        if (!box->currentText().isEmpty())
            continue;
        missing.append(box == customer_ ? customerCaption : workerCaption);
        if (!first)
            first = box;
    }
    if (first) {
        QString text = missingFieldsText(QStringLiteral("内容不能为空！"), missing);
        if (worker_->currentText().isEmpty() && workers_.isEmpty())
            text += QStringLiteral("\r\n请先在员工管理中添加员工");
        Messages::show(text, no, MsgIcon::None, this);
        first->setFocus();
        return;
    }
    // The result tells two things apart: stored, whether the order is in the table, and counted,
    // which is looked at only after that.
    const NumberedSave numbering = addNumberedServiceOrder(session_.db, session_.settings, orderFromControls());
    if (!numbering.stored) {
        Messages::show(session_.db.failureText(QStringLiteral("添加失败")), no, MsgIcon::None, this);
        return;
    }
    // Printing needs the stored number too: repairSheet() finds the cost lines by what this box
    // shows.
    number_->setText(numbering.number);
    // The window stays open in new mode, so a second click would add the same order again.
    save_->setEnabled(false);
    print_->setEnabled(true);
    Messages::show(QStringLiteral("添加成功"), ok, MsgIcon::None, this);
    // The order itself is stored by now, so this failure is told in addition and does not stop the
    // signal below.
    if (!numbering.counted)
        Messages::show(Settings::writeFailureText(), no, MsgIcon::None, this);
    emit stored(numbering.number);
}

void ServiceOrderWindow::storeEdit()
{
    const ServiceOrder edited = orderFromControls();
    // An order gone before the window opened shows nothing to save over.
    const EditSave saved = shown_ ? updateServiceOrder(session_.db, *shown_, edited) : EditSave::Changed;
    // A settled order gets its own message, other failures the general one. On refusal shown_ and
    // the snapshot stay, so the edits still count as unsaved.
    if (!editSaved(session_.db, saved, saved == EditSave::Closed ? settledMessage : QStringLiteral("修改失败"), no, this))
        return;
    // The window stays open: what it stored is what a next save writes over.
    shown_ = edited;
    Messages::show(QStringLiteral("修改成功"), ok, MsgIcon::None, this);
    emit stored(number_->text());
}

void ServiceOrderWindow::clearContents()
{
    // This only brings the initials box back through customerChosen(-1); the contact boxes it once
    // filled are emptied by the loop below.
    customer_->setCurrentIndex(-1);
    worker_->setCurrentIndex(-1);
    // The number, the dates, the record and the picture stay.
    for (QString ServiceOrder::*member :
         {&ServiceOrder::business, &ServiceOrder::job, &ServiceOrder::brand, &ServiceOrder::serviceType,
          &ServiceOrder::machine, &ServiceOrder::mobile, &ServiceOrder::phone, &ServiceOrder::fault,
          &ServiceOrder::model, &ServiceOrder::symptom, &ServiceOrder::chassis, &ServiceOrder::serial,
          &ServiceOrder::serviceContent, &ServiceOrder::accessories, &ServiceOrder::address, &ServiceOrder::note})
        setFieldText(form_.control(member), QString());
}

RepairSheet ServiceOrderWindow::repairSheet() const
{
    // In view mode the dates and lookups come as stored, from their view boxes.
    const ServiceOrder o = orderFromControls();
    RepairSheet s;
    s.number = o.number;
    s.accepted = o.accepted;
    s.expected = o.expected;
    // The sheet prints names, while o.customer and o.worker hold numbers, so both are taken from
    // the controls.
    s.customer = customer_->currentText();
    s.mobile = o.mobile;
    s.phone = o.phone;
    s.business = o.business;
    s.job = o.job;
    s.brand = o.brand;
    s.serviceType = o.serviceType;
    s.machine = o.machine;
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
    // Refused only when customer, worker and address are all empty; an address alone is enough to
    // print.
    if (customer_->currentText().isEmpty() && worker.isEmpty() &&
        form_.control<QLineEdit>(&ServiceOrder::address)->text().isEmpty()) {
        Messages::show(QStringLiteral("业务内容不能为空"), QStringLiteral("ON"), MsgIcon::None, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintedForm form = repairSheetPrintout();
    // An override cursor holds for the whole application, so it is taken back before the preview
    // opens; it covers only the reading of the cost lines and the layout.
    QApplication::restoreOverrideCursor();
    previewForm(form, this);
}

} // namespace shopdesk
