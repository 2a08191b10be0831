#pragma once
// The printed repair sheet ("维  修  单") of a service order: what the
// service-order form hands over and its layout as a PrintedForm.
#include "common/money.h"
#include "common/printedform.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace shopdesk {

// One cost line of the order; the quantity prints as a plain number, the
// amounts with two decimals as every amount of a printed form.
struct RepairSheetLine {
    QString document; // 单据
    QString name;
    QString model;
    Quantity quantity;
    Money price;
    Money amount;
};

struct RepairSheet {
    QString number;
    QString accepted; // DateText
    QString expected; // DateText
    QString customer; // the customer's name
    QString mobile;
    QString phone;
    QString business;
    QString job;
    QString serviceType;
    QString brand;
    QString machine;
    QString model;
    QString address;
    QString worker; // the employee's name
    QString serial;
    QString fault;
    QString chassis;
    QString symptom;
    QString accessories;
    QString serviceContent;
    QString record;
    QList<RepairSheetLine> lines;
    QString preparedBy;  // the logged-in user, after "制单人："
    QDateTime printedAt; // the print stamp; now when invalid
};

// Column widths of the repair sheet, tenths of a millimetre.
QList<int> repairSheetColumnWidths();
// Item rows printed for so many lines: the lines, but at least 3.
int repairItemRowCount(int lines);
// The decimal sum of the lines' amounts.
Money repairSheetTotal(const RepairSheet &sheet);

// Rows 1–10 header, 11 item heads, 12 to 11+N items, then the total, the
// total in capitals and the footer.
PrintedForm repairSheetForm(const RepairSheet &sheet, const DocumentPrintSettings &settings);

} // namespace shopdesk
