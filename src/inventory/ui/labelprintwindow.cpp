/*
 * Lays the chosen goods out as table rows, each with a spin box for its number of labels, and
 * turns them into a flat list of labels for the preview. Table row r stands for goods_[r] in every
 * method, so the two must keep the same order and length. New barcodes go into both goods_ and the
 * table, because labels() takes its texts from goods_ and only the counts from the table.
 */
#include "inventory/ui/labelprintwindow.h"

#include "common/messages.h"
#include "common/ui/formkit.h"
#include "config/printsettings.h"
#include "config/settings.h"
#include "inventory/stockin.h"
#include "inventory/storebarcodes.h"
#include "inventory/ui/goodslabels.h"
#include "users/session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString labelSection = QStringLiteral("标签打印");
const QString layoutKey = QStringLiteral("版式");
// These are the table's column indexes; the column count and the header texts in the constructor
// follow the same order.
enum LabelColumn { LabelName = 0, LabelCode = 1, LabelCount = 2 };
// More labels of one goods than a roll holds is a typing slip.
constexpr int mostLabels = 9999;
} // namespace

LabelPrintWindow::LabelPrintWindow(Session &session, const QList<GoodsRow> &goods, QWidget *parent)
    : QDialog(parent), session_(session), goods_(goods)
{
    setObjectName(QStringLiteral("打印标签"));
    setWindowTitle(QStringLiteral("打印标签"));
    // The window deletes itself once closed, so whoever opened it must not keep a plain pointer to
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 320);

    table_ = named<QTableWidget>(QStringLiteral("表格_标签"), this);
    table_->setColumnCount(3);
    table_->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("条码"), QStringLiteral("张数")});
    table_->horizontalHeader()->setSectionResizeMode(LabelName, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setRowCount(int(goods_.size()));
    for (int r = 0; r < goods_.size(); ++r) {
        const GoodsRow &g = goods_[r];
        auto *name = new QTableWidgetItem(g.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        table_->setItem(r, LabelName, name);
        auto *code = new QTableWidgetItem(g.barcode);
        code->setFlags(code->flags() & ~Qt::ItemIsEditable);
        table_->setItem(r, LabelCode, code);
        auto *count = new QSpinBox(table_);
        count->setRange(0, mostLabels);
        // Bounded as qint64 before narrowing to int: a stock of -3 starts at 0, 12 stays 12 and
        // 25000 becomes 9999.
        count->setValue(int(qBound(qint64(0), currentStock(g.quantity), qint64(mostLabels))));
        table_->setCellWidget(r, LabelCount, count);
    }

    layout_ = named<QComboBox>(QStringLiteral("组合框_标签版式"), this);
    for (const LabelLayout &l : labelLayouts())
        layout_->addItem(l.caption);
    // The stored text goes through labelLayout() so that the caption selected is that of a layout,
    // not whatever the settings hold.
    layout_->setCurrentText(labelLayout(session_.settings.read(labelSection, layoutKey)).caption);

    auto *give = named<QPushButton>(QStringLiteral("按钮_生成条码"), QStringLiteral("生成条码"), this);
    give->setToolTip(QStringLiteral("没有条码的货物生成店内条码（2 开头的 EAN-13）"));
    auto *show = named<QPushButton>(QStringLiteral("按钮_标签预览"), QStringLiteral("预览打印"), this);
    auto *close = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("关闭"), this);
    // Without this, Enter typed in a spin box would press one of the buttons.
    for (QPushButton *b : {give, show, close})
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("标签纸"), this));
    bottom->addWidget(layout_);
    bottom->addStretch(1);
    bottom->addWidget(give);
    bottom->addWidget(show);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);

    connect(give, &QPushButton::clicked, this, &LabelPrintWindow::giveBarcodes);
    connect(show, &QPushButton::clicked, this, &LabelPrintWindow::preview);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QList<GoodsLabel> LabelPrintWindow::labels() const
{
    const QString title = documentPrintSettings(session_.settings).shopName;
    QList<GoodsLabel> labels;
    for (int r = 0; r < goods_.size(); ++r) {
        const GoodsRow &g = goods_[r];
        // The cast relies on the constructor having put a QSpinBox into this column of each row.
        const int count = static_cast<QSpinBox *>(table_->cellWidget(r, LabelCount))->value();
        // Goods whose barcode is empty or only spaces yield no label, whatever their count says.
        if (g.barcode.trimmed().isEmpty())
            continue;
        const GoodsLabel label{title, g.name, g.model, g.retailPrice ? g.retailPrice->text() : QString(), g.barcode};
        // One entry per printed label: a count of 3 adds three equal entries, 0 adds none.
        for (int i = 0; i < count; ++i)
            labels << label;
    }
    return labels;
}

void LabelPrintWindow::giveBarcodes()
{
    QList<qint64> ids;
    // The ids of all goods are passed, with or without a barcode; the map that comes back decides
    // which rows change.
    for (const GoodsRow &g : goods_)
        ids << g.id;
    QMap<qint64, QString> given;
    if (!giveStoreBarcodes(session_.db, ids, &given)) {
        Messages::show(session_.db.failureText(QStringLiteral("生成条码失败！")), QStringLiteral("NO"), MsgIcon::Warning,
                       this);
        return;
    }
    for (int r = 0; r < goods_.size(); ++r) {
        if (!given.contains(goods_[r].id))
            continue;
        // goods_ must change along with the cell, otherwise the next preview would still skip
        // these goods.
        goods_[r].barcode = given.value(goods_[r].id);
        table_->item(r, LabelCode)->setText(goods_[r].barcode);
    }
    if (!given.isEmpty())
        emit barcodesGiven();
}

void LabelPrintWindow::preview()
{
    const QList<GoodsLabel> shown = labels();
    if (shown.isEmpty()) {
        Messages::show(QStringLiteral("没有可打印的标签：货物没有条码或张数为0"), QStringLiteral("提示"), MsgIcon::None,
                       this);
        return;
    }
    // The layout is remembered only when there is something to print. A failed write is reported
    // but does not stop the preview, which uses the combo box's text.
    if (!session_.settings.write(labelSection, layoutKey, layout_->currentText()))
        Messages::show(Settings::writeFailureText(), QStringLiteral("NO"), MsgIcon::None, this);
    previewLabels(shown, labelLayout(layout_->currentText()), this);
}

} // namespace shopdesk
