/*
 * Builds a framed panel of four tabs that floats over its parent window and turns button clicks
 * into requests. The line, type, conversion and find pages change no table themselves: a click
 * emits a signal carrying the choice, and whoever is connected applies it. The margins page works
 * on its own, filling its fields from the settings and writing them back once they pass a range
 * check. The pages are built once in the constructor; closing only hides the panel, and showTab
 * brings it back on the page asked for.
 */
#include "genprint/ui/genprintpanel.h"

#include "common/messages.h"
#include "config/settings.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shopdesk {
namespace {

const QString section = u"常规打印"_s;
// One row describes one margin field. The label ends in a full-width colon, which storeMargins
// cuts off for its message. Both bounds are inclusive, so a margin may reach 1000, which is 100
// mm. The order of the rows is also that of marginFields_, as both are walked with the same index.
struct MarginKey {
    const char16_t *field;
    const char16_t *label;
    const char16_t *key;
    int low;
    int high;
};
// Margins are tenths of a millimetre, as every print setting.
const MarginKey marginKeys[] = {
    {u"编辑框_上边", u"上边：", u"上边距", 0, 1000}, {u"编辑框_下边", u"下边：", u"下边距", 0, 1000},
    {u"编辑框_左边", u"左边：", u"左边距", 0, 1000}, {u"编辑框_右边", u"右边：", u"右边距", 0, 1000},
    {u"编辑框_份数", u"份数：", u"打印份数", 1, 999},
};

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(u"按钮_"_s + caption);
    // Push buttons inside a dialog are auto-default, so without this Enter in a text field could
    // click one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Only a reference to the settings is kept, so they must outlive the panel.
GenPrintPanel::GenPrintPanel(const Settings &settings, QWidget *parent) : QFrame(parent), settings_(settings)
{
    setObjectName(u"外形框2"_s);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"选择夹1"_s);
    // The pages are added in the order of the Tab enum, because showTab uses its value as the page
    // index.
    tabs_->addTab(buildLinesTab(), u"边框"_s);
    tabs_->addTab(buildTypesTab(), u"类型"_s);
    tabs_->addTab(buildMarginsTab(), u"边距"_s);
    tabs_->addTab(buildFindTab(), u"查找"_s);
    layout->addWidget(tabs_);
    auto *close = button(u"关闭"_s, this);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(close, 0, Qt::AlignRight);
    // A child hidden explicitly stays hidden when its parent is shown, so the panel waits for
    // showTab.
    hide();
}

void GenPrintPanel::showTab(Tab tab, const QRect &over)
{
    tabs_->setCurrentIndex(tab);
    if (tab == MarginsTab)
        loadMargins();
    // The size is settled first, since both the centring and the clamping below depend on it.
    adjustSize();
    // Centred over the area, and always whole inside the window.
    QPoint at = over.center() - rect().center();
    if (const QWidget *window = parentWidget()) {
        // A panel 400 pixels wide in a window of 1200 may start anywhere from 0 to 800. The inner
        // max keeps the upper bound at 0 when the window is narrower than the panel, because
        // std::clamp needs its low bound not to exceed the high one.
        at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, window->height() - height())));
    }
    move(at);
    show();
    raise();
}

QWidget *GenPrintPanel::buildLinesTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const std::pair<const char16_t *, SheetLine> lines[] = {
        {u"左边框", SheetLine::Left},  {u"上边框", SheetLine::Top},           {u"右边框", SheetLine::Right},
        {u"下边框", SheetLine::Bottom}, {u"水平线", SheetLine::InnerHorizontal}, {u"垂直线", SheetLine::InnerVertical},
        {u"单斜线", SheetLine::Single}, {u"双斜线", SheetLine::Double},       {u"交叉线", SheetLine::Cross},
        {u"田", SheetLine::All},
    };
    int i = 0;
    for (const auto &[caption, line] : lines) {
        auto *b = button(QString::fromUtf16(caption), page);
        // The line is captured by copy, as the array is gone once the page has been built.
        connect(b, &QPushButton::clicked, this, [this, line] { emit lineRequested(line); });
        // Five buttons to a row: index 7 (双斜线) lands in row 1, column 2.
        grid->addWidget(b, i / 5, i % 5);
        ++i;
    }
    return page;
}

QWidget *GenPrintPanel::buildTypesTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    const std::pair<const char16_t *, InputType> types[] = {
        {u"通用型", InputType::General}, {u"整数型", InputType::Integer}, {u"小数型", InputType::Decimal},
        {u"精数型", InputType::Exact},   {u"逻辑型", InputType::Logical}, {u"日期型", InputType::Date},
    };
    int i = 0;
    for (const auto &[caption, type] : types) {
        auto *b = button(QString::fromUtf16(caption), page);
        connect(b, &QPushButton::clicked, this, [this, type] { emit typeRequested(type); });
        grid->addWidget(b, 0, i++);
    }
    const std::pair<const char16_t *, NumberFormat> formats[] = {
        {u"到金额", NumberFormat::CapitalAmount}, {u"金额简", NumberFormat::PlainAmount},
        {u"到大写", NumberFormat::CapitalNumeral}, {u"大写简", NumberFormat::PlainNumeral},
        {u"格式￥", NumberFormat::Yuan},           {u"格式千分", NumberFormat::Thousands},
    };
    // The conversions start again at column 0, in the row below the types.
    i = 0;
    for (const auto &[caption, format] : formats) {
        auto *b = button(QString::fromUtf16(caption), page);
        connect(b, &QPushButton::clicked, this, [this, format] { emit conversionRequested(format); });
        grid->addWidget(b, 1, i++);
    }
    return page;
}

QWidget *GenPrintPanel::buildMarginsTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    for (const MarginKey &k : marginKeys) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QString::fromUtf16(k.field));
        // A validator still lets unfinished input, such as an empty field, stand in the edit, so
        // storeMargins checks the range again.
        edit->setValidator(new QIntValidator(k.low, k.high, edit));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setMaxLength(4);
        form->addRow(QString::fromUtf16(k.label), edit);
        marginFields_.append(edit);
    }
    auto *store = new QPushButton(u"设置"_s, page);
    store->setObjectName(u"按钮_边距设置"_s);
    store->setAutoDefault(false);
    connect(store, &QPushButton::clicked, this, &GenPrintPanel::storeMargins);
    form->addRow(store);
    return page;
}

QWidget *GenPrintPanel::buildFindTab()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    findBox_ = new QLineEdit(page);
    findBox_->setObjectName(u"编辑框_查找"_s);
    findBox_->setMaxLength(200);
    auto *find = button(u"查找下一个"_s, page);
    find->setObjectName(u"按钮_查找"_s);
    connect(find, &QPushButton::clicked, this, [this] { emit findRequested(findBox_->text()); });
    // Enter goes through the button, so both ways of searching emit the same request.
    connect(findBox_, &QLineEdit::returnPressed, find, &QPushButton::click);
    row->addWidget(findBox_);
    row->addWidget(find);
    return page;
}

void GenPrintPanel::loadMargins()
{
    for (int i = 0; i < marginFields_.size(); ++i)
        marginFields_[i]->setText(settings_.read(section, QString::fromUtf16(marginKeys[i].key)));
}

void GenPrintPanel::storeMargins()
{
    // The values are gathered first and written in one call, so a field that fails its check
    // leaves the stored settings untouched.
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < marginFields_.size(); ++i) {
        const MarginKey &k = marginKeys[i];
        bool ok = false;
        const int n = marginFields_[i]->text().trimmed().toInt(&ok);
        // An empty field fails the conversion and 0 copies fails the range 1 to 999; the first
        // such field gets the focus and the panel stays open.
        if (!ok || n < k.low || n > k.high) {
            Messages::warn(u"%1请输入%2到%3之间的整数！"_s.arg(QString::fromUtf16(k.label).chopped(1)).arg(k.low).arg(k.high),
                           u"NO"_s, this);
            marginFields_[i]->setFocus();
            return;
        }
        // Storing the parsed number normalises the entry: "007" is saved as "7".
        values.append({QString::fromUtf16(k.key), QString::number(n)});
    }
    if (!settings_.write(section, values)) {
        Messages::error(Settings::writeFailureText(), u"NO"_s, this);
        return;
    }
    Messages::info(u"保存成功！"_s, u"OK"_s, this);
    hide();
}

} // namespace shopdesk
