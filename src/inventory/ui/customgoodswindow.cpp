#include "inventory/ui/customgoodswindow.h"

#include "common/messages.h"
#include "common/ui/lineboxes.h"
#include "db/tablenames.h"
#include "inventory/goods.h"
#include "users/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

CustomGoodsWindow::CustomGoodsWindow(Session &session, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("自定义商品"));
    setWindowTitle(QStringLiteral("自定义商品"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(250, 317);

    const auto edit = [this](const QString &name, const QString &text = QString()) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(name);
        return e;
    };
    number_ = edit(QStringLiteral("编辑框_单据"), QStringLiteral("*"));
    name_ = edit(QStringLiteral("编辑框_名称"));
    model_ = edit(QStringLiteral("编辑框_规格"));
    unit_ = new QComboBox(this);
    unit_->setObjectName(QStringLiteral("编辑框_单位"));
    unit_->setEditable(true);
    for (const LookupEntry &e : lookupEntries(session.db, Table::units, QStringLiteral("单位名称")))
        unit_->addItem(e.text);
    unit_->setCurrentIndex(-1);
    quantity_ = edit(QStringLiteral("编辑框_数量"), QStringLiteral("1"));
    price_ = edit(QStringLiteral("编辑框_单价"));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("标签_合计"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("货物单据："), number_);
    form->addRow(QStringLiteral("名    称："), name_);
    form->addRow(QStringLiteral("规    格："), model_);
    form->addRow(QStringLiteral("单    位："), unit_);
    form->addRow(QStringLiteral("数    量："), quantity_);
    form->addRow(QStringLiteral("单    价："), price_);
    form->addRow(QStringLiteral("合    计："), total_);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("按钮_自定义商品确定"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("按钮_自定义商品取消"));
    // Enter walks through the fields (eventFilter); no button is pressed by it.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CustomGoodsWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(quantity_, &QLineEdit::textChanged, this, &CustomGoodsWindow::updateTotal);
    connect(price_, &QLineEdit::textChanged, this, &CustomGoodsWindow::updateTotal);
    updateTotal();

    dropControlCharactersInWindow(this);
    enterOrder_ = {number_, name_, model_, unit_, quantity_, price_};
    for (QWidget *w : enterOrder_)
        w->installEventFilter(this);
    unit_->lineEdit()->installEventFilter(this);
    number_->setFocus();
}

bool CustomGoodsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter from the combo's inner line edit counts as Enter in unit_, because only the
            // combo is in enterOrder_. With unit_ at index 3, the focus moves on to quantity_ at
            // index 4.
            QObject *field = watched == unit_->lineEdit() ? unit_ : watched;
            const int i = enterOrder_.indexOf(static_cast<QWidget *>(field));
            if (field == price_)
                confirm();
            else if (i >= 0 && i + 1 < enterOrder_.size())
                enterOrder_[i + 1]->setFocus();
            // Enter is swallowed even when it moved nothing, which keeps it from the dialog and
            // from the combo, where it could add the typed unit to the list.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CustomGoodsWindow::updateTotal() { total_->setText(customGoodsTotal(quantity_->text(), price_->text())); }

std::optional<CustomGoodsLine> CustomGoodsWindow::line() const
{
    std::optional<CustomGoodsLine> l = customGoodsAmounts(quantity_->text(), price_->text());
    if (l) {
        l->number = number_->text();
        l->name = name_->text();
        l->model = model_->text();
        l->unit = unit_->currentText();
    }
    return l;
}

void CustomGoodsWindow::confirm()
{
    if (name_->text().isEmpty() || price_->text().isEmpty() || quantity_->text().isEmpty()) {
        Messages::warn(QStringLiteral("似乎你还漏了一项没有填写"), QStringLiteral("错误"), this);
        return;
    }
    // The order would not take it: say so now, not at the save.
    const std::optional<CustomGoodsLine> typed = line();
    if (!typed) {
        Messages::show(QStringLiteral("数量或单价不正确，该商品没有加入！"), QStringLiteral("NO"), MsgIcon::Warning,
                       this);
        quantity_->setFocus();
        quantity_->selectAll();
        return;
    }
    emit lineConfirmed(*typed);
    accept();
}

} // namespace shopdesk
