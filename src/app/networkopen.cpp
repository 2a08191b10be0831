// Network mode is not built yet; this file is replaced when it is.
#include "app/networkopen.h"

namespace shopdesk {

bool openNetworkDatabase(Session &, QString *error)
{
    if (error)
        *error = QStringLiteral("network mode not built");
    return false;
}

} // namespace shopdesk
