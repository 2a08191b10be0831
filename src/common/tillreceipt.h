#pragma once
// The till receipt of a sales order on 58 mm or 80 mm roll paper: the shop's
// title, order number, date and time, customer, each line (name, quantity ×
// price, line total), the total in figures and in Chinese capitals, the
// payment and the operator. Laid out by QTextDocument, so that Chinese text
// wraps within the paper width and the page is as long as the content.
#include "common/orderprintout.h"

#include <QSizeF>
#include <QString>
#include <memory>

class QTextDocument;

namespace shopdesk {

// What [打印配置] 销售单格式 may hold; any other text (none) is the A4/A5 form.
inline const QString receiptFormatForm = QStringLiteral("表单");
inline const QString receiptFormat58 = QStringLiteral("小票58毫米");
inline const QString receiptFormat80 = QStringLiteral("小票80毫米");
// The paper width in millimetres of a format; 0 for the form.
int receiptPaperWidthMm(const QString &format);

struct TillReceipt {
    QString shopTitle;
    QString payment; // paid or on account, as the order stands
    OrderPrintout order;
};

// The printable margin left and right on a roll, millimetres.
constexpr qreal receiptMarginMm = 2;

// The receipt laid out for the paper width; its page size (in points) is
// the width by the content's height.
std::unique_ptr<QTextDocument> tillReceiptDocument(const TillReceipt &receipt, int paperWidthMm);
// The paper a laid-out receipt needs, millimetres.
QSizeF tillReceiptPaperMm(const QTextDocument &document, int paperWidthMm);

} // namespace shopdesk
