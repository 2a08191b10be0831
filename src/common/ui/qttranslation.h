#pragma once
// Qt's own texts (standard buttons, file and input dialogs) in Chinese.
#include <QTranslator>

namespace shopdesk {

// Loads Qt's Chinese translation (qtbase_zh_CN from Qt's translations folder)
// and installs it on the application, which owns it. nullptr when the
// translation is not installed; the dialogs then stay in English.
QTranslator *installQtChineseTranslation();

} // namespace shopdesk
