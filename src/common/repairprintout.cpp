#include "common/repairprintout.h"

#include "common/clock.h"
#include "common/orderprintout.h"

#include <algorithm>

namespace shopdesk {
namespace {

// The cost table prints at this fixed size, heads and totals included, whatever the font size
// setting says.
constexpr int itemFontSize = 30;
constexpr Qt::Alignment centred = Qt::AlignCenter;
constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

FormCell label(int column, const QString &text, int size, int span = 1)
{
    return formCell(column, span, text, size, centred);
}

FormCell value(int column, int span, const QString &text, int size)
{
    // formCell takes no underline, so it is set on the finished cell.
    FormCell cell = formCell(column, span, text, size, left);
    cell.underline = true;
    return cell;
}

FormCell ruled(int column, int span, const QString &text, Qt::Alignment alignment, int size = itemFontSize)
{
    return formCell(column, span, text, size, alignment, true);
}

} // namespace

// The fourth column holds the phone numbers: wide enough for "0571-12345678"
// in the body's type on A5, where the whole grid shrinks to the paper.
QList<int> repairSheetColumnWidths() { return {220, 525, 195, 300, 195, 220, 260}; }

int repairItemRowCount(int lines) { return std::max(lines, 3); }

Money repairSheetTotal(const RepairSheet &sheet)
{
    // The sum runs over the real lines only, so padding rows add nothing; without lines the result
    // is a default Money.
    Money total;
    for (const RepairSheetLine &line : sheet.lines)
        total += line.amount;
    return total;
}

PrintedForm repairSheetForm(const RepairSheet &s, const DocumentPrintSettings &settings)
{
    const int body = settings.fontSize;
    const int lineHeight = settings.lineHeight;
    const int tableHeight = settings.tableRowHeight;

    PrintedForm form;
    form.columnWidths = repairSheetColumnWidths();
    form.page = settings.page;
    const auto addRow = [&](int height, QList<FormCell> cells) { form.rows.append({height, std::move(cells)}); };

    addRow(55, {formCell(1, 7, settings.shopName, 40, centred)});
    FormCell title = formCell(1, 7, QStringLiteral("维  修  单"), 65, centred);
    title.bold = true;
    title.underline = true;
    addRow(79, {title});

    // Rows 3–7: three label/value pairs, the last value over columns 6–7.
    const auto pairs = [&](const QString &l1, const QString &v1, const QString &l2, const QString &v2,
                           const QString &l3, const QString &v3) {
        addRow(lineHeight, {label(1, l1, body), value(2, 1, v1, body), label(3, l2, body), value(4, 1, v2, body),
                            label(5, l3, body), value(6, 2, v3, body)});
    };
    pairs(QStringLiteral("业务编号"), s.number, QStringLiteral("电话号码"), s.phone, QStringLiteral("受理时间"),
          s.accepted);
    pairs(QStringLiteral("业务客户"), s.customer, QStringLiteral("手机号码"), s.mobile, QStringLiteral("预计时间"),
          s.expected);
    pairs(QStringLiteral("业务状态"), s.business, QStringLiteral("工单状态"), s.job, QStringLiteral("服务类型"),
          s.serviceType);
    pairs(QStringLiteral("品    牌"), s.brand, QStringLiteral("机器类型"), s.machine, QStringLiteral("型    号"),
          s.model);
    pairs(QStringLiteral("客户地址"), s.address, QStringLiteral("工作人员"), s.worker, QStringLiteral("机    号"),
          s.serial);
    // Rows 8–10: a long value over columns 2–4.
    const auto wide = [&](const QString &l1, const QString &v1, const QString &l2, const QString &v2) {
        addRow(lineHeight, {label(1, l1, body), value(2, 3, v1, body), label(5, l2, body), value(6, 2, v2, body)});
    };
    wide(QStringLiteral("故    障"), s.fault, QStringLiteral("机    芯"), s.chassis);
    wide(QStringLiteral("现    像"), s.symptom, QStringLiteral("附    件"), s.accessories);
    wide(QStringLiteral("服务内容"), s.serviceContent, QStringLiteral("记    录"), s.record);

    addRow(tableHeight, {ruled(1, 1, QStringLiteral("编号"), centred), ruled(2, 2, QStringLiteral("名称"), centred),
                         ruled(4, 1, QStringLiteral("型号"), centred), ruled(5, 1, QStringLiteral("数量"), centred),
                         ruled(6, 1, QStringLiteral("单价"), centred), ruled(7, 1, QStringLiteral("合计"), centred)});
    const int itemRows = repairItemRowCount(int(s.lines.size()));
    for (int k = 0; k < itemRows; ++k) {
        const bool used = k < s.lines.size();
        const RepairSheetLine line = used ? s.lines.at(k) : RepairSheetLine();
        addRow(tableHeight, {ruled(1, 1, line.document, left), ruled(2, 2, line.name, left),
                             ruled(4, 1, line.model, centred), ruled(5, 1, used ? line.quantity.text() : QString(), right),
                             ruled(6, 1, used ? line.price.priceText() : QString(), right),
                             ruled(7, 1, used ? line.amount.fixedText(2) : QString(), right)});
    }

    const Money total = repairSheetTotal(s);
    addRow(tableHeight, {ruled(1, 4, QStringLiteral("合计"), centred), ruled(5, 1, QString(), centred),
                         ruled(6, 2, total.yuanText(), right)});
    addRow(tableHeight, {ruled(1, 1, QStringLiteral("合计(大写)"), centred), ruled(2, 6, total.chineseCapital(), left)});

    const QDateTime printedAt = s.printedAt.isValid() ? s.printedAt : Clock::now();
    addRow(lineHeight, {formCell(1, 2, settings.footer, body), formCell(4, 2, QStringLiteral("制单人：") + s.preparedBy, body),
                        formCell(6, 2, QStringLiteral("打印日期：") + printStamp(printedAt), body)});
    return form;
}

} // namespace shopdesk
