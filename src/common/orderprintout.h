#pragma once
// The printed sales order ("销   售   单"): what the sales entry window and
// the settlement window hand over, and its layout as a PrintedForm.
#include "common/money.h"
#include "common/printedform.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace shopdesk {

// One goods line as the window lists it; the quantity prints as a plain
// number, the amounts with two decimals as every amount of a printed form.
struct OrderPrintLine {
    QString document; // goods document number
    QString name;
    QString model;
    QString unit;
    Quantity quantity;
    Money price;
    Money amount;
};

struct OrderPrintout {
    QString title = QStringLiteral("销   售   单");
    QString number;   // after "单据：№"
    QString dateText; // the order date as the window shows it
    QDate weekdayDate; // whose weekday follows the date; none when invalid
    QString note;
    QString preparedBy; // the logged-in user, after "制单："
    // Of the customer's row (empty when the customer is not on file).
    QString company;   // after "客户："
    QString address;
    QString contact;
    QString telephone;
    QString mobile;
    QList<OrderPrintLine> lines;
    Money total;
    QString salesperson; // after "业务："
    QString pickUp;      // after "提货："
    QDateTime printedAt; // the print stamp; now when invalid
};

// Column widths of the sales order, tenths of a millimetre.
QList<int> salesOrderColumnWidths();
// Item rows printed for so many lines: the lines, but at least 5.
int orderItemRowCount(int lines);
// "星期日" to "星期六"; "" for an invalid date.
QString weekdayName(const QDate &date);
// Reads an order date as the windows show or store it: "2012年4月5日" or
// the digits "20120405"; an invalid date otherwise.
QDate readOrderDate(const QString &text);
// "2012-4-5 9:07": the date without leading zeros, hour and minute.
QString printStamp(const QDateTime &moment);

// The banner as printed: a last clause that ends in a colon with nothing
// after it (a fresh install's "如有疑问请致电：" before the shop has typed
// its number in 基本设置) is left out.
QString printedBanner(const QString &banner);

// Rows 1–8 header, 9 to 8+N items, N+9 and N+10 totals, N+11 and N+12 footer.
PrintedForm salesOrderForm(const OrderPrintout &order, const DocumentPrintSettings &settings);

} // namespace shopdesk
