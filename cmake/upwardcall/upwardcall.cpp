// A finance function that settles a sales order: a call from finance up into
// sales. It links into a library of the sales layer and must not link into
// one of the finance layer (check.cmake).
#include "sales/salessettlement.h"

namespace shopdesk {

SettlementResult settleFromFinance(DbConnection &db, const SalesSettlement &settlement)
{
    return settleSalesOrder(db, settlement);
}

} // namespace shopdesk
