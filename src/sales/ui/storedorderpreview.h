#pragma once
// The print preview of a stored sales order as the sales-order form.
#include <QString>

class QWidget;

namespace shopdesk {

struct Session;
struct SalesOrderRow;

// Reads the order's lines with the wait cursor shown; lines that cannot be
// read give the read-failure message instead of a form.
void previewStoredOrder(Session &session, const SalesOrderRow &order, const QString &note, QWidget *parent);

} // namespace shopdesk
