/*
 * Runs one stock-in for the goods held in goods_, which come from the caller or from a later scan.
 * showGoods() copies them into the fields and sets stock_, which decides whether supplier and
 * price can be changed and is passed on with the booking. Edits to price or quantity recompute the
 * amount shown, while book() checks the input, asks for confirmation, calculates the amount itself
 * and hands a single request to bookStockIn(). Only a stored booking emits booked() and closes the
 * window.
 */
#include "inventory/ui/stockinwindow.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/textinput.h"
#include "common/ui/elidedlabel.h"
#include "common/ui/lineboxes.h"
#include "common/ui/scanbox.h"
#include "db/tablenames.h"
#include "inventory/barcodes.h"
#include "inventory/goods.h"
#include "inventory/inventorylist.h"
#include "inventory/stockchanges.h"
#include "inventory/stockin.h"
#include "users/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

StockInWindow::StockInWindow(Session &session, const GoodsRow &goods, QWidget *parent)
    : QDialog(parent), session_(session), goods_(goods)
{
    setObjectName(QStringLiteral("库存进货"));
    setWindowTitle(QStringLiteral("库存进货"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(374, 217);

    const auto edit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    date_ = edit(QStringLiteral("编辑框_进货日期"));
    number_ = edit(QStringLiteral("编辑框_进货单据"));
    supplier_ = new QComboBox(this);
    supplier_->setObjectName(QStringLiteral("组合框_货商5"));
    model_ = edit(QStringLiteral("编辑框_货物型号"));
    price_ = edit(QStringLiteral("编辑框_进货价格"));
    handler_ = edit(QStringLiteral("编辑框_经手人"));
    quantity_ = edit(QStringLiteral("编辑框1"));
    quantity_->setText(QStringLiteral("0"));
    // The figures give way rather than widen the window: it keeps the size
    // it opened with whatever a scan or a typed quantity shows.
    stockLabel_ = new ElidedLabel(QString(), this);
    stockLabel_->setObjectName(QStringLiteral("标签_库存余数"));
    amount_ = new ElidedLabel(QString(), this);
    amount_->setObjectName(QStringLiteral("标签_应付金额"));

    group_ = new QGroupBox(this);
    QGroupBox *group = group_;
    group->setObjectName(QStringLiteral("分组框1"));
    auto *grid = new QGridLayout(group);
    // Each caption and field pair takes two grid columns: c = 0 uses columns 0 and 1, c = 1 uses
    // columns 2 and 3.
    const auto put = [&](int r, int c, const QString &caption, QWidget *w) {
        grid->addWidget(new QLabel(caption, group), r, c * 2, Qt::AlignRight);
        grid->addWidget(w, r, c * 2 + 1);
    };
    put(0, 0, QStringLiteral("进货日期："), date_);
    put(0, 1, QStringLiteral("进货单据："), number_);
    put(1, 0, QStringLiteral("进 货 商："), supplier_);
    put(1, 1, QStringLiteral("货物规格："), model_);
    put(2, 0, QStringLiteral("进货价格："), price_);
    put(2, 1, QStringLiteral("经 手 人："), handler_);
    put(3, 0, QStringLiteral("入库数量："), quantity_);
    auto *figures = new QHBoxLayout;
    figures->addWidget(new QLabel(QStringLiteral("库存余数"), group));
    figures->addWidget(stockLabel_, 1);
    figures->addSpacing(12);
    figures->addWidget(new QLabel(QStringLiteral("应付金额"), group));
    figures->addWidget(amount_, 2);
    // The figures fill the place of a second pair in row 3, spanning grid columns 2 and 3.
    grid->addLayout(figures, 3, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *ok = new QPushButton(QStringLiteral("入库"), this);
    ok->setObjectName(QStringLiteral("按钮_入库"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("按钮_取消"));
    // Keeps Cancel from becoming the button that Enter presses when it has the focus's
    // neighbourhood; 入库 stays the default.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &StockInWindow::book);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    // A scan books the goods carrying the code instead.
    scan_ = new ScanBox(this);
    connect(scan_, &ScanBox::scanned, this, &StockInWindow::takeScannedGoods);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scan_);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    date_->setText(dateText(Clock::today()));
    handler_->setText(session_.userName);
    const QList<LookupEntry> suppliers =
        lookupEntries(session_.db, Table::suppliers, QStringLiteral("货商名称"), QStringLiteral("数值"));
    // Inserting at 0 reverses the order read: A, B, C are listed as C, B, A. The supplier's number
    // travels as item data and becomes the supplier code of the booking.
    for (const LookupEntry &e : suppliers)
        supplier_->insertItem(0, e.text, e.number);
    // Needs the supplier list filled first, since it looks the goods' supplier up in the combo box
    // by name.
    showGoods();
    // The program fills these: a typed date would not match the day's
    // figures, which find a stock-in by its date text.
    for (QLineEdit *e : {date_, number_, handler_})
        setReadOnlyLook(e, true);
    dropControlCharactersInWindow(this);
    // Connected only after showGoods() has set the price, hence the one direct call to
    // updateAmount() below for the first figure.
    connect(price_, &QLineEdit::textChanged, this, &StockInWindow::updateAmount);
    connect(quantity_, &QLineEdit::textChanged, this, &StockInWindow::updateAmount);
    updateAmount();

    // The quantity comes first although it stands in the last row, as it is the field to fill in
    // for each booking.
    setTabOrder(quantity_, date_);
    setTabOrder(date_, number_);
    setTabOrder(number_, supplier_);
    setTabOrder(supplier_, model_);
    setTabOrder(model_, price_);
    setTabOrder(price_, handler_);
    setTabOrder(handler_, ok);
    setTabOrder(ok, cancel);
    quantity_->setFocus();
    quantity_->selectAll();
}

// Called at opening and again after each accepted scan, so everything that depends on the goods
// has to be set here. The typed quantity, the date and the handler are left alone.
void StockInWindow::showGoods()
{
    // A long name is elided to the width the window has, the whole of it in
    // the tooltip: a group's title never narrows, it would widen the window.
    const QString title = QStringLiteral("  （") + goods_.name + QStringLiteral("） 进货");
    // The 60 pixels are kept back from the window's width; at the opening width of 374 the title
    // gets 314.
    const QString shown = group_->fontMetrics().elidedText(title, Qt::ElideMiddle, width() - 60);
    group_->setTitle(shown);
    group_->setToolTip(shown == title ? QString() : goods_.name);
    stock_ = shopdesk::currentStock(goods_.quantity);
    stockLabel_->setText(QString::number(stock_));
    QPalette pal = stockLabel_->palette();
    // Red stands for a stock of exactly 0, the same test that opens supplier and price further
    // down.
    pal.setColor(QPalette::WindowText, stock_ != 0 ? QColor(0, 255, 0) : QColor(255, 0, 0));
    stockLabel_->setPalette(pal);

    number_->setText(goods_.number);
    model_->setText(goods_.model);
    // When this text differs from the one before, textChanged also brings the amount up to date,
    // which is how it follows a scan.
    price_->setText(goods_.purchasePrice.text());
    // A supplier name that is not in the list gives index -1, which leaves the box without a
    // selection; book() then sends the code "-1".
    supplier_->setCurrentIndex(supplier_->findText(goods_.supplierName, Qt::MatchExactly));

    // Supplier and purchase price change only while the goods are out of stock.
    supplier_->setEnabled(stock_ == 0);
    setReadOnlyLook(price_, stock_ != 0);
    // Long texts show from their beginning.
    for (QLineEdit *e : {date_, number_, model_, price_, handler_})
        e->setCursorPosition(0);
}

// Looks the code up through a temporary list model and accepts it only if exactly one goods row
// carries it. On a refusal goods_ and the fields stay as they were, so the window still books the
// previous goods.
void StockInWindow::takeScannedGoods(const QString &typed)
{
    const QString code = scannedCode(typed);
    GoodsListModel found;
    // Stays Failed when the query cannot be run, so a database failure is not reported as an
    // unknown barcode.
    BarcodeMatch match = BarcodeMatch::Failed;
    if (found.fillGoods(session_.db, barcodeStatement(code, {}))) {
        found.finishFill();
        // No row means Unknown, one row Found, and two or more Shared, because the code alone
        // cannot tell which goods arrived.
        match = found.rowCount() == 0 ? BarcodeMatch::Unknown
              : found.rowCount() > 1  ? BarcodeMatch::Shared
                                      : BarcodeMatch::Found;
    }
    if (match != BarcodeMatch::Found) {
        scan_->refuse(barcodeRefusalText(match, code));
        return;
    }
    scan_->accepted();
    // The row is copied out, as the model it came from ends with this method.
    goods_ = found.goodsRow(0);
    showGoods();
    quantity_->setFocus();
    // The quantity typed so far remains but is selected, so typing replaces it.
    quantity_->selectAll();
}

void StockInWindow::updateAmount() { amount_->setText(stockInAmount(price_->text(), quantity_->text())); }

// Stops at the first bad field, names it in a message and selects its text for retyping. Later
// fields are not reported until the first one is right.
bool StockInWindow::numbersValid()
{
    // Text that is no number would be logged as typed and add nothing. The
    // price is checked only while it can be changed (goods out of stock).
    const struct {
        QLineEdit *field;
        const char16_t *message;
    } numbers[] = {{quantity_, u"入库数量必须是数字！"}, {price_, u"进货价格必须是数字！"}};
    for (const auto &n : numbers) {
        const bool valid = n.field == quantity_ ? isQuantityInput(n.field->text()) : isNumberInput(n.field->text());
        // A read-only price is passed over: the user could not correct it, so it must not block
        // the booking.
        if (n.field->isReadOnly() || valid)
            continue;
        Messages::show(QString::fromUtf16(n.message), QStringLiteral("NO"), MsgIcon::None, this);
        n.field->setFocus();
        n.field->selectAll();
        return false;
    }
    return true;
}

// Each early return leaves the window open with the input intact, so the user can correct it and
// try again. Nothing is written before bookStockIn().
void StockInWindow::book()
{
    const QString no = QStringLiteral("NO");
    if (quantity_->text().isEmpty()) {
        Messages::show(QStringLiteral("入库数量不能为空！"), no, MsgIcon::None, this);
        return;
    }
    if (!numbersValid())
        return;
    // Asked after the checks, so that the user confirms only a quantity that can be read as a
    // number.
    if (!Messages::ask(QStringLiteral("请检查入库数量是否有误！"), Messages::defaultTitle, MsgIcon::Information, this))
        return;

    // numbersValid() let only numbers through (or the stored price, shown
    // read only).
    const Quantity quantity = *Quantity::parse(quantity_->text());
    // A price that cannot be parsed counts as an empty MoneyText rather than stopping here.
    const MoneyText price = MoneyText::parse(price_->text()).value_or(MoneyText());
    // For example, 12.50 times 4 gives 50.00. The result is empty when the product does not fit,
    // and is tested before it is used in the log.
    const std::optional<Money> amount = price.value().times(quantity);
    if (!amount) {
        // Price × quantity beyond any amount would be logged as nothing.
        Messages::show(QStringLiteral("应付金额过大，入库失败！"), no, MsgIcon::None, this);
        return;
    }
    StockInRequest r;
    r.goodsId = goods_.id;
    r.quantity = quantity;
    // This is the stock as the window last showed it, not a fresh reading; it matches the state in
    // which supplier and price were open or locked.
    r.outOfStock = stock_ == 0;
    r.purchasePrice = price;
    r.supplierCode = supplier_->currentIndex() < 0 ? QStringLiteral("-1") : supplier_->currentData().toString();
    // The log line identifies the goods by their id written as text, not by barcode or number.
    r.log.code = QString::number(goods_.id);
    r.log.number = number_->text();
    r.log.name = goods_.name;
    // The model box can be edited, so the log takes its text and not goods_.model; in this request
    // only the log line carries it.
    r.log.model = model_->text();
    r.log.quantity = quantity;
    r.log.price = price;
    r.log.date = date_->text();
    r.log.supplier = supplier_->currentText();
    r.log.handler = handler_->text();
    r.log.amount = *amount;
    // Every status but Booked returns from the switch, so the success message and the signal below
    // are reached only for a stored booking.
    switch (bookStockIn(session_.db, r)) {
    case StockInStatus::Booked: break;
    case StockInStatus::Short:
        Messages::show(QStringLiteral("库存不够，入库失败！"), no, MsgIcon::None, this);
        return;
    case StockInStatus::OutOfRange:
        Messages::show(stockOutOfRangeText(goods_.name), no, MsgIcon::None, this);
        return;
    case StockInStatus::Failed:
        Messages::show(session_.db.failureText(QStringLiteral("入库失败！")), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("入库成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Sent before accept(), which closes the window and, through WA_DeleteOnClose, leads to its
    // deletion.
    emit booked();
    accept();
}

} // namespace shopdesk
