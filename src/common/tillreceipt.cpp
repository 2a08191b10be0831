#include "common/tillreceipt.h"

#include "common/chinesemoney.h"
#include "common/clock.h"

#include <QTextDocument>

namespace shopdesk {

namespace {
constexpr qreal pointsPerMm = 72.0 / 25.4;

QString cell(const QString &text) { return text.toHtmlEscaped(); }
} // namespace

int receiptPaperWidthMm(const QString &format)
{
    if (format == receiptFormat58)
        return 58;
    if (format == receiptFormat80)
        return 80;
    return 0;
}

std::unique_ptr<QTextDocument> tillReceiptDocument(const TillReceipt &receipt, int paperWidthMm)
{
    const OrderPrintout &o = receipt.order;
    // Body text of 8 points on 58 mm paper, 9 on 80 mm.
    const int points = paperWidthMm >= 80 ? 9 : 8;
    QString html = QStringLiteral("<html><body style=\"font-size:%1pt\">").arg(points);
    html += QStringLiteral("<p align=\"center\" style=\"font-size:%1pt\"><b>%2</b></p>")
                .arg(points + 3)
                .arg(cell(receipt.shopTitle));
    const QDateTime at = o.printedAt.isValid() ? o.printedAt : Clock::now();
    html += QStringLiteral("<p>单号：%1<br>时间：%2<br>客户：%3</p><hr>")
                .arg(cell(o.number), at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), cell(o.company));
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">");
    for (const OrderPrintLine &l : o.lines) {
        // The name on a row of its own, so that a long one wraps over the
        // whole width; then quantity × price and the line total.
        html += QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>").arg(cell(l.name));
        html += QStringLiteral("<tr><td>%1 × %2</td><td align=\"right\">%3</td></tr>")
                    .arg(cell(l.quantity.text()), cell(l.price.priceText()), cell(l.amount.fixedText(2)));
    }
    html += QStringLiteral("</table><hr>");
    html += QStringLiteral("<p>合计：<b>%1</b><br>大写：%2<br>%3<br>操作员：%4</p>")
                .arg(cell(o.total.fixedText(2)), cell(chineseCapitalAmount(o.total)), cell(receipt.payment),
                     cell(o.preparedBy));
    html += QStringLiteral("</body></html>");

    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin((receiptMarginMm)*pointsPerMm);
    doc->setHtml(html);
    // Laid out in points: the page is the paper's width, as high as needed.
    doc->setPageSize(QSizeF(paperWidthMm * pointsPerMm, 1e6));
    doc->setPageSize(QSizeF(paperWidthMm * pointsPerMm, doc->size().height()));
    return doc;
}

QSizeF tillReceiptPaperMm(const QTextDocument &document, int paperWidthMm)
{
    return QSizeF(paperWidthMm, document.size().height() / pointsPerMm + 1);
}

} // namespace shopdesk
