#pragma once
// Price labels for goods: the shop's title, the goods' name and model, the
// retail price and the barcode symbol with its digits, on a roll of single
// labels or on A4 sheets of labels.
#include <QList>
#include <QSizeF>
#include <QString>

class QPrinter;
class QWidget;

namespace shopdesk {

struct GoodsLabel {
    QString title; // the shop's
    QString name;
    QString model;
    QString price; // 出价, as stored
    QString code;  // 条码
};

// A label stock: the label's size, and for a sheet its columns and rows on
// A4 (a roll has one label a page).
struct LabelLayout {
    QString caption;
    QSizeF labelMm;
    int columns = 1;
    int rows = 1;
    bool sheet() const { return columns * rows > 1; }
};

// The layouts offered, in their order: roll 40 × 30 and 50 × 30 mm, A4
// 3 × 8 and 4 × 10.
const QList<LabelLayout> &labelLayouts();
// The layout of that caption; the first for an unknown one.
const LabelLayout &labelLayout(const QString &caption);

// Sets the printer's page for the layout (a roll: the label's own size).
void setUpLabelPage(QPrinter &printer, const LabelLayout &layout);
// Paints the labels, one after another, on the printer's pages.
void paintLabels(QPrinter &printer, const QList<GoodsLabel> &labels, const LabelLayout &layout);
// Preview first; its print button goes to the printer or a PDF.
void previewLabels(const QList<GoodsLabel> &labels, const LabelLayout &layout, QWidget *parent);

} // namespace shopdesk
