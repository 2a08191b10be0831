/*
 * Turns a sales order and the print settings into a PrintedForm: a grid seven columns wide whose
 * rows run from banner and title through customer details, item table and totals to the footer.
 * Nothing is drawn here; the caller gets a description with row heights, column widths and
 * finished cell texts. The small helpers settle the texts and counts that need a rule, such as
 * weekday, banner and number of item rows. Amounts arrive already computed in the order, so this
 * code formats them and adds nothing up.
 */
#include "common/orderprintout.h"

#include "common/clock.h"
#include "common/datetext.h"

#include <algorithm>

namespace shopdesk {
namespace {

constexpr int itemFontSize = 30;
constexpr Qt::Alignment centred = Qt::AlignCenter;
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// One width per column, left to right, 1895 in total. The form's cells address these columns by
// number from 1, so adding or removing a width means revising the column numbers and spans of
// every row.
QList<int> salesOrderColumnWidths()
{
    return {265, 640, 230, 190, 150, 190, 230};
}

// Short orders are padded to five item rows: 2 lines give 5 rows, 8 lines give 8.
int orderItemRowCount(int lines)
{
    return std::max(lines, 5);
}

QString weekdayName(const QDate &date)
{
    // Monday comes first because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday.
    static const char16_t *const names[] = {u"星期一", u"星期二", u"星期三", u"星期四",
                                            u"星期五", u"星期六", u"星期日"};
    // An invalid date has day of week 0, which would index before the start of the array.
    if (!date.isValid())
        return QString();
    return QString::fromUtf16(names[date.dayOfWeek() - 1]);
}

QDate readOrderDate(const QString &text)
{
    const QString t = text.trimmed();
    // Eight digits are taken as a compact date, "20240305" being 5 March 2024. Eight digits that
    // form no real date give an invalid QDate and are not tried again by parseDateText.
    if (t.size() == 8 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return parseDateText(t);
}

QString printStamp(const QDateTime &moment)
{
    const QDate d = moment.date();
    // Month, day and hour carry no leading zero: "2024-3-5 9:07".
    return QStringLiteral("%1-%2-%3 %4").arg(d.year()).arg(d.month()).arg(d.day())
        .arg(moment.time().toString(QStringLiteral("H:mm")));
}

QString printedBanner(const QString &banner)
{
    const QString text = banner.trimmed();
    if (!text.endsWith(u'：') && !text.endsWith(u':'))
        return banner;
    // A banner ending in a colon loses its last clause, from the last comma of either width on:
    // "A，B：" prints "A". With no comma both searches give -1 and nothing is printed.
    const qsizetype clause = std::max(text.lastIndexOf(u'，'), text.lastIndexOf(u','));
    return clause < 0 ? QString() : text.left(clause);
}

PrintedForm salesOrderForm(const OrderPrintout &order, const DocumentPrintSettings &settings)
{
    const int body = settings.fontSize;
    const int lineHeight = settings.lineHeight;
    const int tableHeight = settings.tableRowHeight;

    PrintedForm form;
    form.columnWidths = salesOrderColumnWidths();
    form.page = settings.page;
    // Rows are appended in call order, which is their order on the form.
    const auto addRow = [&](int height, QList<FormCell> cells) { form.rows.append({height, std::move(cells)}); };

    addRow(55, {formCell(1, 7, printedBanner(settings.banner), 40)});
    addRow(50, {formCell(1, 7, settings.shopName, 35, centred)});
    FormCell title = formCell(1, 7, order.title, 65, centred);
    title.bold = true;
    title.underline = true;
    addRow(79, {title});
    addRow(lineHeight, {formCell(1, 4, QStringLiteral("客户：") + order.company, body),
                        formCell(5, 3, QStringLiteral("单据：№") + order.number, body)});
    addRow(lineHeight, {formCell(1, 4, QStringLiteral("货位：") + settings.location, body),
                        formCell(5, 3, QStringLiteral("时间：") + order.dateText + weekdayName(order.weekdayDate), body)});
    addRow(lineHeight, {formCell(1, 4, QStringLiteral("备注：") + order.note, body),
                        formCell(5, 3, QStringLiteral("制单：") + order.preparedBy, body)});
    addRow(lineHeight, {formCell(1, 7,
                             QStringLiteral("地址：") + order.address + QStringLiteral("  联系人：") + order.contact
                                 + QStringLiteral("  电话：") + order.telephone + QStringLiteral("  ") + order.mobile,
                             body)});

    // These heads must stay in the same order as the seven cells of each item row below.
    const QStringList heads = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("规格"),
                               QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"),
                               QStringLiteral("金额")};
    QList<FormCell> headCells;
    for (int c = 0; c < heads.size(); ++c)
        headCells.append(formCell(c + 1, 1, heads.at(c), body, centred, true));
    addRow(47, headCells);

    const int itemRows = orderItemRowCount(int(order.lines.size()));
    for (int k = 0; k < itemRows; ++k) {
        const bool used = k < order.lines.size();
        // Padding rows use a default line, so their texts come from its defaults; quantity and
        // price are left blank and the amount reads "0.00".
        const OrderPrintLine line = used ? order.lines.at(k) : OrderPrintLine();
        addRow(tableHeight, {formCell(1, 1, line.document, itemFontSize, Qt::AlignLeft | Qt::AlignVCenter, true),
                             formCell(2, 1, line.name, itemFontSize, Qt::AlignLeft | Qt::AlignVCenter, true),
                             formCell(3, 1, line.model, itemFontSize, centred, true),
                             formCell(4, 1, line.unit, itemFontSize, centred, true),
                             formCell(5, 1, used ? line.quantity.text() : QString(), itemFontSize, right, true),
                             formCell(6, 1, used ? line.price.priceText() : QString(), itemFontSize, right, true),
                             formCell(7, 1, used ? line.amount.fixedText(2) : QStringLiteral("0.00"), itemFontSize,
                                  right, true)});
    }

    // The total is taken from the order as given, not summed from the printed lines, so the caller
    // must keep the two in step.
    addRow(tableHeight, {formCell(1, 4, QStringLiteral("合计"), body, centred, true),
                         formCell(5, 1, QString(), body, centred, true), formCell(6, 1, QString(), body, centred, true),
                         formCell(7, 1, order.total.yuanText(), body, right, true)});
    addRow(tableHeight, {formCell(1, 1, QStringLiteral("合计(大写)"), body, centred, true),
                         formCell(2, 6, order.total.chineseCapital(), body, Qt::AlignLeft | Qt::AlignVCenter, true)});

    // Without a valid print time on the order, the current time of Clock is stamped.
    const QDateTime printedAt = order.printedAt.isValid() ? order.printedAt : Clock::now();
    // Three columns for the stamp: a two-digit hour fits on one line.
    addRow(lineHeight, {formCell(1, 4, settings.footer, body),
                        formCell(5, 3, QStringLiteral("  打印日期：") + printStamp(printedAt), body)});
    addRow(lineHeight, {formCell(1, 1, QStringLiteral("业务：") + order.salesperson, body, centred),
                        formCell(2, 1, QStringLiteral("       提货：") + order.pickUp, body, centred),
                        formCell(3, 2, QStringLiteral("  库房："), body),
                        formCell(5, 3, QStringLiteral("       ") + settings.signatureCorner + QStringLiteral("："), body)});
    return form;
}

} // namespace shopdesk
