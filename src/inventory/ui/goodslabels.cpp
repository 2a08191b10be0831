/*
 * Paints goods price labels onto a QPrinter, one to a page on a roll or in a grid on A4 sheets.
 * setUpLabelPage gives the printer the page that suits the chosen layout; paintLabels then splits
 * the printable area into cells and passes each cell to paintLabel. The page has to be set up
 * before painting, because the cell sizes are read back from the printer's own page layout.
 * previewLabels does both steps and paints again each time the preview dialog asks for it.
 */
#include "inventory/ui/goodslabels.h"

#include "common/barcodesymbol.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace shopdesk {

namespace {
// A4 label sheets leave this margin round the labels.
constexpr qreal sheetMarginMm = 5;

// The text shrunk (down to a floor) until it fits the width, then elided:
// a long goods name never runs over the label's edge.
void drawFitted(QPainter &p, const QRectF &box, const QString &text, QFont font, bool bold = false)
{
    font.setBold(bold);
    // Each pass takes a tenth off until the text fits or the size is no longer above half the box
    // height: a box 100 high tries 80, 72, 64.8, 58.3, 52.5 and 47.2, and then the elision below
    // has to do the rest.
    qreal size = box.height() * 0.8;
    // QFont takes no pixel size of 0, which int() would give for a very low box.
    font.setPixelSize(qMax(1, int(size)));
    while (size > box.height() * 0.5 && QFontMetricsF(font).horizontalAdvance(text) > box.width()) {
        size *= 0.9;
        font.setPixelSize(qMax(1, int(size)));
    }
    p.setFont(font);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

// One label in the rectangle (device units).
void paintLabel(QPainter &p, const QRectF &r, const GoodsLabel &label)
{
    const qreal pad = r.height() * 0.04;
    const QRectF inner = r.adjusted(pad, pad, -pad, -pad);
    // The inner height is counted in ninths. The texts take 1, 1.2, 1 and 1.4 and end at 4.6; the
    // symbol starts at 4.7 and takes 4.3, which ends at 9. Changing one height means moving every
    // offset after it.
    const qreal line = inner.height() / 9;
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    p.setPen(Qt::black);
    drawFitted(p, QRectF(inner.left(), inner.top(), inner.width(), line), label.title, font);
    drawFitted(p, QRectF(inner.left(), inner.top() + line, inner.width(), line * 1.2), label.name, font, true);
    drawFitted(p, QRectF(inner.left(), inner.top() + line * 2.2, inner.width(), line), label.model, font);
    drawFitted(p, QRectF(inner.left(), inner.top() + line * 3.2, inner.width(), line * 1.4),
               QStringLiteral("¥") + label.price, font, true);
    // The symbol keeps a quiet zone of its own; zint adds it round the bars.
    drawBarcode(p, QRectF(inner.left(), inner.top() + line * 4.7, inner.width(), line * 4.3), label.code);
}
} // namespace

const QList<LabelLayout> &labelLayouts()
{
    // Built on the first call and kept until the program ends, so references into the list stay
    // valid. For 3×8 the label is (210 - 10) / 3 = 66.7 mm by (297 - 10) / 8 = 35.9 mm.
    static const QList<LabelLayout> layouts{
        {QStringLiteral("卷纸 40×30 mm"), QSizeF(40, 30), 1, 1},
        {QStringLiteral("卷纸 50×30 mm"), QSizeF(50, 30), 1, 1},
        {QStringLiteral("A4 3×8"), QSizeF((210 - 2 * sheetMarginMm) / 3, (297 - 2 * sheetMarginMm) / 8), 3, 8},
        {QStringLiteral("A4 4×10"), QSizeF((210 - 2 * sheetMarginMm) / 4, (297 - 2 * sheetMarginMm) / 10), 4, 10},
    };
    return layouts;
}

const LabelLayout &labelLayout(const QString &caption)
{
    for (const LabelLayout &l : labelLayouts()) {
        if (l.caption == caption)
            return l;
    }
    return labelLayouts().first();
}

void setUpLabelPage(QPrinter &printer, const LabelLayout &layout)
{
    if (layout.sheet()) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(sheetMarginMm, sheetMarginMm, sheetMarginMm, sheetMarginMm),
                                          QPageLayout::Millimeter));
        return;
    }
    // ExactMatch keeps Qt from swapping the label's size for a standard paper size close to it.
    // The page has no margins, so one label fills it.
    const QPageSize size(layout.labelMm, QPageSize::Millimeter, layout.caption, QPageSize::ExactMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
}

void paintLabels(QPrinter &printer, const QList<GoodsLabel> &labels, const LabelLayout &layout)
{
    QPainter p(&printer);
    // Painting could not begin on this printer, for instance because its output file cannot be
    // written.
    if (!p.isActive())
        return;
    // paintRectPixels counts from the paper's corner, but the painter's origin is the corner of
    // the printable area. Moved to 0,0 the rectangle matches the painter; otherwise the margin
    // would be added twice.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const qreal width = page.width() / layout.columns;
    const qreal height = layout.sheet() ? page.height() / layout.rows : page.height();
    const int perPage = layout.columns * layout.rows;
    for (int i = 0; i < labels.size(); ++i) {
        // The page turns before a label, not after one, so no empty page follows a full last one:
        // 24 labels on 3×8 need one page, and the 25th opens the second.
        if (i > 0 && i % perPage == 0)
            printer.newPage();
        // Cells fill row by row. On 3×8, at = 7 gives column 7 % 3 = 1 and row 7 / 3 = 2, both
        // whole numbers before they are multiplied by the cell size.
        const int at = i % perPage;
        paintLabel(p, QRectF(at % layout.columns * width, at / layout.columns * height, width, height), labels[i]);
    }
}

void previewLabels(const QList<GoodsLabel> &labels, const LabelLayout &layout, QWidget *parent)
{
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    QPrinter printer(QPrinter::HighResolution);
    setUpLabelPage(printer, layout);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("标签预览"));
    if (auto *view = preview.findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    // The lambda refers to the caller's labels and layout. They outlive it because exec() below
    // returns only when the preview is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { paintLabels(*target, labels, layout); });
    preview.exec();
}

} // namespace shopdesk
