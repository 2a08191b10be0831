#include "common/printedform.h"

#include "common/numbertext.h"
#include "config/settings.h"

#include <QRegularExpression>

#include <algorithm>

namespace shopdesk {

FormCell formCell(int column, int span, const QString &text, int fontSize, Qt::Alignment alignment, bool ruled)
{
    FormCell c;
    c.column = column;
    c.span = span;
    c.text = text;
    c.fontSize = fontSize;
    c.alignment = alignment;
    c.ruled = ruled;
    return c;
}

const FormCell *PrintedForm::cellAt(int row, int column) const
{
    if (row < 1 || row > rows.size())
        return nullptr;
    for (const FormCell &cell : rows.at(row - 1).cells)
        if (column >= cell.column && column < cell.column + cell.span)
            return &cell;
    return nullptr;
}

QString PrintedForm::textAt(int row, int column) const
{
    const FormCell *cell = cellAt(row, column);
    return cell ? cell->text : QString();
}

QString documentPageMark()
{
    return QStringLiteral("【澄枫电子电器商务系统】");
}

DocumentPrintSettings documentPrintSettings(const Settings &settings)
{
    const QString section = QStringLiteral("打印配置");
    const auto text = [&](const char *key) { return settings.read(section, QString::fromUtf8(key)); };
    const auto number = [&](const char *key) { return int(wholeNumber(parseNumber(text(key)))); };

    DocumentPrintSettings s;
    s.page.topMargin = std::max(0, number("上边距"));
    s.page.leftMargin = std::max(0, number("左边距"));
    s.page.rightMargin = std::max(0, number("右边距"));
    s.page.bottomMargin = std::max(0, number("下边距"));
    s.page.copies = number("打印份数");
    s.page.paper = text("纸张类型");
    s.page.pageMarkPosition = std::clamp(number("页号位置"), 0, 6);
    s.page.pageMarkText = documentPageMark();
    s.fontSize = number("字体大小");
    s.lineHeight = number("字体高度");
    s.tableRowHeight = number("表格高度");
    s.banner = text("表头顶栏");
    s.shopName = text("表头名称");
    s.location = text("表头货位");
    s.footer = text("打印页脚");
    s.signatureCorner = text("打印右角");
    return s;
}

std::optional<QSizeF> paperSizeMillimetres(const QString &paper)
{
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+(?:\\.\\d+)?)\\s*[xX×]\\s*(\\d+(?:\\.\\d+)?)\\s*毫米\\s*\\)"));
    const QRegularExpressionMatch m = size.match(paper);
    if (!m.hasMatch())
        return std::nullopt;
    const QSizeF mm(m.captured(1).toDouble(), m.captured(2).toDouble());
    if (mm.width() <= 0 || mm.height() <= 0)
        return std::nullopt;
    return mm;
}

} // namespace shopdesk
