/*
 * Gathers the print settings into the structure the printed forms use, and reads the sales order's
 * format. Every value is a fresh read of the settings file, so an edit takes effect at the next
 * call.
 */
#include "config/printsettings.h"

#include "common/numbertext.h"
#include "config/settings.h"

#include <algorithm>

namespace shopdesk {

DocumentPrintSettings documentPrintSettings(const Settings &settings)
{
    const QString section = QStringLiteral("打印配置");
    const auto text = [&](const char *key) { return settings.read(section, QString::fromUtf8(key)); };
    const auto number = [&](const char *key) { return int(wholeNumber(parseNumber(text(key)))); };

    DocumentPrintSettings s;
    // Negative margins become 0.
    s.page.topMargin = std::max(0, number("上边距"));
    s.page.leftMargin = std::max(0, number("左边距"));
    s.page.rightMargin = std::max(0, number("右边距"));
    s.page.bottomMargin = std::max(0, number("下边距"));
    // Copies, like the font and height numbers below, are passed on without a range check.
    s.page.copies = number("打印份数");
    s.page.paper = text("纸张类型");
    // Forced into 0 to 6: 9 becomes 6, -1 becomes 0.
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

// The text is returned unchecked, and is empty when the file or key is missing; callers must
// expect that.
QString salesPrintFormat(const Settings &settings)
{
    return settings.read(QStringLiteral("打印配置"), QStringLiteral("销售单格式"));
}

} // namespace shopdesk
