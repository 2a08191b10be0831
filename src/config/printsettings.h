#pragma once
// The print settings of version.ini ([打印配置]) as the printed forms take them.
#include "common/printedform.h"

namespace shopdesk {

class Settings;

DocumentPrintSettings documentPrintSettings(const Settings &settings);
// How a sales order prints ([打印配置] 销售单格式): the A4/A5 form, or a till
// receipt on 58 mm or 80 mm roll paper (tillreceipt.h names the texts).
QString salesPrintFormat(const Settings &settings);

} // namespace shopdesk
