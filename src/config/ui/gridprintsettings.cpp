/*
 * Builds the print options for a grid from the settings, fetching each key from the file anew on
 * each call, so a changed setting counts from the next call on.
 */
#include "config/ui/gridprintsettings.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/numbertext.h"
#include "config/settings.h"

namespace shopdesk {

GridPrintOptions gridPrintOptions(const Settings &settings, const QString &fontFamily)
{
    const QString section = QStringLiteral("打印配置");
    GridPrintOptions o;
    o.title = settings.read(section, QStringLiteral("表头名称"));
    o.titleFont = QFont(fontFamily, 12);
    // Just the exact text 真 turns bold on; a missing key reads as "" and leaves the title plain.
    o.titleFont.setBold(settings.read(section, QStringLiteral("是否为粗体")) == QStringLiteral("真"));
    switch (wholeNumber(parseNumber(settings.read(section, QStringLiteral("对齐方式"))))) {
    case 1: o.titleAlignment = Qt::AlignLeft; break;
    case 2: o.titleAlignment = Qt::AlignRight; break;
    default: o.titleAlignment = Qt::AlignHCenter; break;
    }
    o.pageNumbers = parseNumber(settings.read(section, QStringLiteral("打印页码"))) != 0;
    if (parseNumber(settings.read(section, QStringLiteral("打印日期"))) != 0)
        o.dateText = dateText(Clock::today());
    return o;
}

} // namespace shopdesk
