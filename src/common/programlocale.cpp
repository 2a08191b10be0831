#include "common/programlocale.h"

namespace shopdesk {

QLocale programLocale()
{
    QLocale chinese(QLocale::Chinese, QLocale::China);
    chinese.setNumberOptions(QLocale::OmitGroupSeparator);
    return chinese;
}

void useProgramLocale() { QLocale::setDefault(programLocale()); }

} // namespace shopdesk
