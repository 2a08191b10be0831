#pragma once
// The print settings of version.ini ([打印配置]) as the printed lists take them.
#include "common/ui/gridprint.h"

namespace shopdesk {

class Settings;

// [打印配置]: 表头名称, 是否为粗体 ("真" = bold), 对齐方式 (1 left, 2 right,
// anything else centred), 打印页码 and 打印日期 (non-zero = on); the title
// font is fontFamily at 12 points.
GridPrintOptions gridPrintOptions(const Settings &settings, const QString &fontFamily);

} // namespace shopdesk
