/*
 * Runs the dialog that creates a goods row or changes an existing one, with the same controls for
 * both. The constructor builds the controls and fills the combos, then either proposes a number or
 * copies the chosen row into the boxes. Saving goes through store, which has validate check the
 * input before storeNew or storeEdit turns it into a GoodsFields and writes it. After a successful
 * save a new-goods window clears itself for the next article, while an edit window closes. Both
 * emit stored, so the opener can refresh its list.
 */
#include "inventory/ui/goodswindow.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/pinyin.h"
#include "common/textinput.h"
#include "common/ui/formkeys.h"
#include "common/ui/lineboxes.h"
#include "common/ui/photobox.h"
#include "db/tablenames.h"
#include "db/ui/editsave.h"
#include "inventory/goods.h"
#include "inventory/inventorylist.h"
#include "inventory/ui/categorywindow.h"
#include "common/ui/reportlist.h"
#include "users/session.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
// Goes with the messages that refuse input or report a failure, where a success passes OK.
const QString no = QStringLiteral("NO");

QLineEdit *edit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QComboBox *combo(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Each row goes in at the top, so the combo shows the table backwards.
void fillReversed(QComboBox *box, const QList<LookupEntry> &entries, bool withNumber)
{
    // Clearing and filling would otherwise send change signals for choices nobody made. Entries
    // read as A, B, C end up in the box as C, B, A.
    const QSignalBlocker block(box);
    box->clear();
    for (const LookupEntry &e : entries)
        box->insertItem(0, e.text, withNumber ? QVariant(e.number) : QVariant());
    // Inserting into an empty combo can make its first item current. With -1 nothing is chosen,
    // which validate (empty unit or category) and supplierCode (no supplier) rely on.
    box->setCurrentIndex(-1);
}
// The stored columns an edit writes, as the list row and the picture show them.
GoodsFields shownFields(const GoodsRow &row, const QByteArray &picture)
{
    // Number, initials and quantity are left at their defaults. storeEdit leaves them alone too,
    // so the two sets of fields it passes to updateGoods do not differ there.
    GoodsFields g;
    g.name = row.name;
    g.model = row.model;
    g.barcode = row.barcode;
    g.purchasePrice = row.purchasePrice;
    g.wholesalePrice = row.wholesalePrice;
    g.retailPrice = row.retailPrice;
    g.unit = row.unit;
    g.category = row.category;
    g.supplierCode = row.supplierCode;
    g.fits = row.fits;
    g.description = row.description;
    g.picture = picture;
    return g;
}
} // namespace

GoodsWindow::GoodsWindow(Session &session, Mode mode, const GoodsRow &selected, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode)
{
    setObjectName(QStringLiteral("新增货品"));
    // The window deletes itself when closed, so the opener does not delete it and must not use a
    // plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(579, 454);
    buildControls();
    // Has to come before the row is copied in below, since findText can only choose a unit or
    // supplier that is already in its combo.
    loadCombos();
    dropControlCharactersInWindow(this);

    if (mode_ == NewGoods) {
        setWindowTitle(QStringLiteral("新增货品"));
        proposeNumber();
        return;
    }

    setWindowTitle(QStringLiteral("货品修改"));
    // An edit shows the quantity but does not write it. numbersValid passes over the box in this
    // mode because it is read-only.
    setReadOnlyLook(quantity_, true);
    id_ = selected.id;
    number_->setText(selected.number);
    name_->setText(selected.name);
    model_->setText(selected.model);
    purchasePrice_->setText(selected.purchasePrice.text());
    wholesalePrice_->setText(optionalMoneyText(selected.wholesalePrice));
    retailPrice_->setText(optionalMoneyText(selected.retailPrice));
    quantity_->setText(selected.quantity.text());
    // findText gives -1 for a unit that is not in the combo. The box then shows nothing, and
    // validate asks for a unit before the row can be saved. The category combo is editable and
    // takes the stored text either way.
    unit_->setCurrentIndex(unit_->findText(selected.unit, Qt::MatchExactly));
    category_->setEditText(selected.category);
    supplier_->setCurrentIndex(supplier_->findText(selected.supplierName, Qt::MatchExactly));
    barcode_->setText(selected.barcode);
    fits_->setText(selected.fits);
    description_->setText(selected.description);
    // By ID: two goods rows may carry the same number.
    const QByteArray picture = readGoodsPicture(session_.db, id_);
    setPicture(picture);
    // Taken from the row and the picture bytes as read, not from the controls, so it holds what
    // was loaded whatever is typed later.
    shown_ = shownFields(selected, picture);
    // Long texts show from their beginning.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setCursorPosition(0);
}

void GoodsWindow::buildControls()
{
    number_ = edit(QStringLiteral("编辑框_单据"), this);
    name_ = edit(QStringLiteral("编辑框_名称"), this);
    model_ = edit(QStringLiteral("编辑框_型号"), this);
    category_ = combo(QStringLiteral("组合框_类别"), this);
    category_->setEditable(true);
    supplier_ = combo(QStringLiteral("组合框_货商"), this);
    purchasePrice_ = edit(QStringLiteral("编辑框_进价"), this);
    wholesalePrice_ = edit(QStringLiteral("编辑框_批价"), this);
    retailPrice_ = edit(QStringLiteral("编辑框_出价"), this);
    unit_ = combo(QStringLiteral("组合框_单位"), this);
    quantity_ = edit(QStringLiteral("编辑框_数量"), this);
    barcode_ = edit(QStringLiteral("编辑框_条码"), this);
    fits_ = edit(QStringLiteral("编辑框_适用"), this);
    description_ = edit(QStringLiteral("编辑框_备注"), this);

    auto *group = new QGroupBox(QStringLiteral("新增货品"), this);
    auto *form = new QGridLayout;
    // Each caption and field pair takes two grid columns: col 0 uses 0 and 1, col 1 uses 2 and 3.
    const auto row = [&](int r, int col, const QString &caption, QWidget *w) {
        form->addWidget(new QLabel(caption, group), r, col * 2, Qt::AlignRight);
        form->addWidget(w, r, col * 2 + 1);
    };
    // The category is chosen in the category window: the label over the
    // combo catches the click.
    ClickLabel *overlay = nullptr;
    // The grid gets this cell in place of the combo itself. The call also sets overlay, so the
    // connection has to come after it.
    QWidget *categoryCell = categoryPickerCell(category_, group, &overlay);
    connect(overlay, &ClickLabel::clicked, this, &GoodsWindow::openCategoryWindow);

    row(0, 0, QStringLiteral("单据："), number_);
    row(0, 1, QStringLiteral("名称："), name_);
    row(1, 0, QStringLiteral("规格："), model_);
    row(1, 1, QStringLiteral("类别："), categoryCell);
    row(2, 0, QStringLiteral("货商："), supplier_);
    row(2, 1, QStringLiteral("单位："), unit_);
    row(3, 0, QStringLiteral("进价："), purchasePrice_);
    row(3, 1, QStringLiteral("批价："), wholesalePrice_);
    row(4, 0, QStringLiteral("出价："), retailPrice_);
    row(4, 1, QStringLiteral("数量："), quantity_);
    row(5, 0, QStringLiteral("条码："), barcode_);
    row(5, 1, QStringLiteral("适用："), fits_);
    form->addWidget(new QLabel(QStringLiteral("介绍："), group), 6, 0, Qt::AlignRight);
    // Spans grid columns 1 to 3, the full width beside its caption.
    form->addWidget(description_, 6, 1, 1, 3);
    // Only the two field columns grow with the window; the captions keep their width.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    // Picture from a file or from the camera; the box names its controls
    // as this window always did.
    photo_ = new PhotoBox(group);

    auto *groupLayout = new QHBoxLayout(group);
    // Joining the group's layout also makes the group box the parent of the fields, which were
    // created as children of the window.
    groupLayout->addLayout(form, 1);
    groupLayout->addWidget(photo_, 0, Qt::AlignTop);

    auto *save = button(QStringLiteral("按钮_保存"), QStringLiteral("保存(&S)"), this);
    auto *cancel = button(QStringLiteral("按钮_取消"), QStringLiteral("取消(&X)"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter could press cancel and
    // throw the input away.
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &GoodsWindow::store);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    // Enter moves on box by box; it saves only from the last one.
    followGridOrder(form, save);
    name_->setFocus();
}

void GoodsWindow::loadCombos()
{
    // Categories and suppliers carry their number as item data, units carry none. supplierCode
    // reads the supplier's number back, while the category is saved by its text.
    fillReversed(category_, lookupEntries(session_.db, Table::categories, QStringLiteral("分类名称"),
                                          QStringLiteral("数值")),
                 true);
    fillReversed(supplier_, lookupEntries(session_.db, Table::suppliers, QStringLiteral("货商名称"),
                                          QStringLiteral("数值")),
                 true);
    fillReversed(unit_, lookupEntries(session_.db, Table::units, QStringLiteral("单位名称")), false);
}

void GoodsWindow::proposeNumber()
{
    // The qualifier is needed because this method hides the free function of the same name. The
    // proposal is kept apart from the box, whose text can be changed before saving; storeNew
    // passes both on.
    proposed_ = shopdesk::proposeNumber(session_.settings, DocumentKind::Goods);
    // The stock log line takes this date, so it shows the day the number was proposed even if the
    // save comes after midnight.
    proposalDate_ = dateText(Clock::today());
    number_->setText(proposed_.number);
}

QByteArray GoodsWindow::picture() const { return photo_->picture(); }

// Used when a stored row is loaded and open to callers as well; the bytes live in the photo box,
// and fieldsFromControls reads them from there.
void GoodsWindow::setPicture(const QByteArray &bytes) { photo_->setPicture(bytes); }

QString GoodsWindow::supplierCode() const
{
    // The supplier is optional, and -1 is stored when none is chosen. Otherwise this is the number
    // that loadCombos attached to the item.
    return supplier_->currentIndex() < 0 ? QStringLiteral("-1") : supplier_->currentData().toString();
}

bool GoodsWindow::validate()
{
    // The order of the entries is the order of the complaints: only the first empty field is
    // reported, and it gets the focus. Supplier, wholesale and retail price, barcode, fits and
    // description are not listed and may stay empty.
    const struct {
        QWidget *field;
        QString text;
        const char16_t *message;
    } required[] = {{name_, name_->text(), u"名称不能为空！"},
                    {model_, model_->text(), u"型号不能为空！"},
                    {purchasePrice_, purchasePrice_->text(), u"进价不能为空！"},
                    {quantity_, quantity_->text(), u"数量不能为空！"},
                    {unit_, unit_->currentText(), u"单位不能为空！"},
                    {category_, category_->currentText(), u"类别不能为空！"}};
    for (const auto &r : required) {
        if (r.text.isEmpty()) {
            Messages::show(QString::fromUtf16(r.message), no, MsgIcon::None, this);
            r.field->setFocus();
            return false;
        }
    }
    // Runs after the empty check, so a blank purchase price is reported as missing and not as a
    // bad number.
    return numbersValid();
}

bool GoodsWindow::numbersValid()
{
    // Text that is no number ("五台") would be stored as 0. The optional
    // prices may stay empty; the quantity is not stored by an edit.
    const struct {
        QLineEdit *field;
        bool optional;
        const char16_t *message;
    } numbers[] = {{purchasePrice_, false, u"进价必须是数字！"},
                   {wholesalePrice_, true, u"批价必须是数字！"},
                   {retailPrice_, true, u"出价必须是数字！"},
                   {quantity_, mode_ == EditGoods, u"数量必须是数字！"}};
    for (const auto &n : numbers) {
        // For a new row the quantity is not optional and is checked like the purchase price; in an
        // edit it is optional and read-only, so it is skipped.
        if (n.optional && (n.field->text().isEmpty() || n.field->isReadOnly()))
            continue;
        // The quantity has a check of its own, and storeNew depends on it: it dereferences the
        // result of Quantity::parse without testing it again.
        const bool valid = n.field == quantity_ ? isQuantityInput(n.field->text()) : isNumberInput(n.field->text());
        if (!valid) {
            Messages::show(QString::fromUtf16(n.message), no, MsgIcon::None, this);
            n.field->setFocus();
            // Selected so that the next keystroke replaces the wrong text.
            n.field->selectAll();
            return false;
        }
    }
    return true;
}

void GoodsWindow::store()
{
    if (!validate())
        return;
    if (mode_ == NewGoods)
        storeNew();
    else
        storeEdit();
}

void GoodsWindow::storeNew()
{
    GoodsFields g = fieldsFromControls();
    g.name = removeBlanks(name_->text());
    g.initials = pinyinInitials(name_->text());
    g.quantity = *Quantity::parse(quantity_->text());
    // Purchase price times quantity, empty when the total is too large to take. This is settled
    // before anything is written, so a refusal leaves both the database and the typed input as
    // they were.
    const std::optional<Money> amount = goodsAmount(g.purchasePrice, g.quantity);
    if (!amount) {
        Messages::show(lineTotalTooLargeMessage, no, MsgIcon::None, this);
        quantity_->setFocus();
        quantity_->selectAll();
        return;
    }

    // The first stock-in line of the new article. It goes into the same createNumberedGoods call
    // as the goods row, with the same quantity and price.
    StockLogLine log;
    log.code = QStringLiteral("新增");
    log.name = name_->text();
    log.model = g.model;
    log.quantity = g.quantity;
    log.price = g.purchasePrice;
    log.date = proposalDate_;
    log.supplier = supplier_->currentText();
    log.handler = session_.userName;
    log.amount = *amount;

    // The box is read only now, so a number typed over the proposal is the one that counts.
    g.number = number_->text();
    const NumberedSave numbering = createNumberedGoods(session_.db, session_.settings, g, log, proposed_.number);
    // Returning here keeps every box filled, so the user can correct the input and save again.
    if (!numbering.stored) {
        Messages::show(session_.db.failureText(
                           QStringLiteral("货物添加失败！，请确定是否名称与库存中重复，或者其他的问题！")),
                       no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("货物添加成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    // The goods row is already stored at this point and only the settings write has failed. The
    // user is told, and the window carries on as after any success.
    if (!numbering.counted)
        Messages::show(Settings::writeFailureText(), no, MsgIcon::None, this);
    // The number just used must not be offered again, so a fresh one is fetched before the next
    // article is typed.
    proposeNumber();
    // Boxes outside this list, such as unit, category and supplier, keep their content for the
    // next article.
    for (QLineEdit *e : {name_, model_, purchasePrice_, wholesalePrice_, retailPrice_, quantity_, description_})
        e->clear();
    emit stored();
    name_->setFocus();
}

GoodsFields GoodsWindow::fieldsFromControls() const
{
    // Name, initials, number and quantity are left to the callers, because the two modes treat
    // them differently.
    GoodsFields g;
    g.model = model_->text();
    g.barcode = removeBlanks(barcode_->text());
    // numbersValid() let only numbers (or blank optional prices) through.
    g.purchasePrice = MoneyText::parse(purchasePrice_->text()).value_or(MoneyText());
    g.wholesalePrice = typedOptionalMoney(wholesalePrice_->text());
    g.retailPrice = typedOptionalMoney(retailPrice_->text());
    g.unit = unit_->currentText();
    g.category = category_->currentText();
    g.supplierCode = supplierCode();
    g.fits = fits_->text();
    g.description = description_->text();
    g.picture = photo_->picture();
    return g;
}

void GoodsWindow::storeEdit()
{
    GoodsFields g = fieldsFromControls();
    g.name = name_->text();
    // updateGoods gets the row as it was loaded next to the new values. If editSaved returns
    // false, the window stays open with what was typed.
    if (!editSaved(session_.db, updateGoods(session_.db, id_, shown_, g), QStringLiteral("货物修改失败！"), no, this))
        return;
    Messages::show(QStringLiteral("货物修改成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    emit stored();
    // Comes last, because closing also sets off the window's deletion (WA_DeleteOnClose).
    accept();
}

void GoodsWindow::openCategoryWindow()
{
    // The choice comes back through setCategory. categoryWindow_ is a QPointer and turns null by
    // itself once that window is deleted.
    CategoryWindow::openFor(categoryWindow_, session_, this, &GoodsWindow::setCategory);
}

// Sets the text and not an index, so a category that is missing from the combo's list can be shown
// and saved too.
void GoodsWindow::setCategory(const QString &text) { category_->setEditText(text); }

} // namespace shopdesk
