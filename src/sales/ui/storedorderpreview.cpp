/*
 * Fills the sales-order form from a stored order's lines and opens its preview; a failed read
 * stops before any form is built, and its message opens over the same parent window.
 */
#include "sales/ui/storedorderpreview.h"

#include "common/orderprintout.h"
#include "common/ui/formprint.h"
#include "common/ui/overridecursor.h"
#include "common/ui/readfailure.h"
#include "config/printsettings.h"
#include "config/settings.h"
#include "sales/salesorderprint.h"
#include "users/session.h"

namespace shopdesk {

void previewStoredOrder(Session &session, const SalesOrderRow &order, const QString &note, QWidget *parent)
{
    bool read = false;
    OrderPrintout form;
    {
        // Scoped to the read alone, so the wait cursor is gone before a message or the preview
        // opens.
        const OverrideCursor wait;
        form = storedOrderPrintout(session.db, order, note, session.userName, &read);
    }
    if (!reportUnlessFilled(read, parent))
        return;
    previewForm(salesOrderForm(form, documentPrintSettings(session.settings)), parent);
}

} // namespace shopdesk
