#include "common/programlocale.h"

namespace shopdesk {

void useProgramLocale()
{
    QLocale chinese(QLocale::Chinese, QLocale::China);
    chinese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(chinese);
}

} // namespace shopdesk
