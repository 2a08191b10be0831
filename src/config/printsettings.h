#pragma once
// The print settings of version.ini ([打印配置]) as the printed forms take them.
#include "common/printedform.h"

namespace shopdesk {

class Settings;

DocumentPrintSettings documentPrintSettings(const Settings &settings);

} // namespace shopdesk
