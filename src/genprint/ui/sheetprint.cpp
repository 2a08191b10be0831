/*
 * Lays a sheet table out in device pixels and paints it page by page, on a printer or into a PDF
 * file. Column widths fix one scale for the whole table, the scaled row heights decide where pages
 * start, and each page then paints its blocks with fill, text and lines in that order. Both
 * outputs go through the same drawing routine, so they differ only in how the printer object was
 * set up.
 */
#include "genprint/ui/sheetprint.h"

#include "common/numbertext.h"
#include "common/ui/formprint.h"
#include "config/printsettings.h"
#include "config/settings.h"
#include "genprint/ui/sheetmodel.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace shopdesk {
namespace {

constexpr double screenDpi = 96;
constexpr int pageMarkBand = 50; // tenths of a millimetre kept for the page mark
constexpr double pageMarkPoints = 8.5;

// Positions 1 to 3 lie along the top and 4 to 6 along the bottom, each running left, centre,
// right. Position 5, for example, is at the bottom with (5 - 1) % 3 = 1, the centre. Any other
// position, or an empty text, draws nothing.
void drawPageMark(QPainter &painter, const FormPageSetup &page, const QRectF &area, double perTenth,
                  const QFont &gridFont, double pointPx)
{
    if (page.pageMarkPosition < 1 || page.pageMarkPosition > 6 || page.pageMarkText.isEmpty())
        return;
    const bool top = page.pageMarkPosition <= 3;
    const double band = pageMarkBand * perTenth;
    const QRectF box(area.left(), top ? area.top() : area.bottom() - band, area.width(), band);
    static const Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    QFont font = gridFont;
    // Sized in pixels from the device resolution: at 600 dpi a point is 8.33 pixels, so 8.5 points
    // become 71.
    font.setPixelSize(std::max(1, int(pageMarkPoints * pointPx + 0.5)));
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, int(across[(page.pageMarkPosition - 1) % 3] | Qt::AlignVCenter), page.pageMarkText);
    painter.restore();
}

} // namespace

QString sheetDocumentName() { return QStringLiteral("澄枫电子电器进销系统"); }

// Starts from the page settings shared with the other documents and replaces only the margins and
// the number of copies with those of this section. Negative margins become 0, and copies stay
// within 1 to 999.
FormPageSetup sheetPageSetup(const Settings &settings)
{
    FormPageSetup page = documentPrintSettings(settings).page;
    const QString section = QStringLiteral("常规打印");
    const auto number = [&](const char *key) {
        return int(wholeNumber(parseNumber(settings.read(section, QString::fromUtf8(key)))));
    };
    page.topMargin = std::max(0, number("上边距"));
    page.bottomMargin = std::max(0, number("下边距"));
    page.leftMargin = std::max(0, number("左边距"));
    page.rightMargin = std::max(0, number("右边距"));
    page.copies = std::clamp(number("打印份数"), 1, 999);
    return page;
}

// Uses whatever pen the painter holds, so the caller sets width and colour first. Each border bit
// is tested on its own, and the diagonal is drawn in addition to them.
void drawBlockLines(QPainter &painter, const QRectF &box, quint8 borders, Diagonal diagonal)
{
    if (borders & BorderLeft)
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (borders & BorderTop)
        painter.drawLine(box.topLeft(), box.topRight());
    if (borders & BorderRight)
        painter.drawLine(box.topRight(), box.bottomRight());
    if (borders & BorderBottom)
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    switch (diagonal) {
    case Diagonal::None: break;
    case Diagonal::Single: painter.drawLine(box.topLeft(), box.bottomRight()); break;
    case Diagonal::Double:
        // Two lines from the top-left corner, as in a table heading split in three.
        painter.drawLine(box.topLeft(), QPointF(box.right(), box.center().y()));
        painter.drawLine(box.topLeft(), QPointF(box.center().x(), box.bottom()));
        break;
    case Diagonal::Cross:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    }
}

// Returns the first row of each page, beginning with 0; row heights and page height must be in the
// same unit. With three rows of 40 on a page of 100, row 2 would reach 120, so the result is 0, 2.
// If rows 1 and 2 are merged, the break moves up to row 1 instead.
QList<int> pageStarts(const SheetTable &table, const QList<double> &rowHeights, double pageHeight)
{
    QList<int> starts{0};
    double used = 0;
    for (int r = 0; r < table.rowCount(); ++r) {
        const double h = rowHeights.at(r);
        // The second condition prevents a break before a page's own first row, so a row taller
        // than the page gets a page without an empty one before it.
        if (used + h > pageHeight && r > starts.last()) {
            int breakAt = r;
            // Move the break above a merged block it would cut, when that leaves rows on this page.
            for (int c = 0; c < table.columnCount(); ++c) {
                // A block that starts on the page's first row or earlier cannot be kept whole by
                // moving the break, so it is cut at row r.
                const QRect block = table.mergeAt(r, c);
                if (!block.isEmpty() && block.top() < r && block.top() > starts.last())
                    breakAt = std::min(breakAt, block.top());
            }
            starts.append(breakAt);
            used = 0;
            // The new page already holds the rows from the break down to r, which may be several
            // when the break moved up.
            for (int k = breakAt; k <= r; ++k)
                used += rowHeights.at(k);
        } else {
            used += h;
        }
    }
    return starts;
}

bool printSheet(QPrinter *printer, const SheetTable &table, const FormPageSetup &page, const QFont &gridFont)
{
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double dpi = printer->resolution();
    const QRect paint = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRectF area(0, 0, paint.width(), paint.height());
    const double perTenth = dpi / 254.0;

    // Grid pixels to device pixels; a table wider than the paper shrinks to fit.
    double total = 0;
    for (int w : table.columnWidths())
        total += w;
    // At 600 dpi a grid pixel is 6.25 device pixels, so a table 800 wide needs 5000. If only 4500
    // are available, the scale drops to 5.625, and row heights and cell fonts shrink with it.
    double scale = dpi / screenDpi;
    if (total * scale > area.width())
        scale = area.width() / total;
    // Holds one more entry than there are columns, so the right edge of a block can be read at its
    // last column plus 1.
    QList<double> x{0};
    for (int w : table.columnWidths())
        x.append(x.last() + w * scale);
    QList<double> heights;
    for (int h : table.rowHeights())
        heights.append(h * scale);

    const int mark = page.pageMarkPosition;
    // The band is reserved by position alone, and it is taken off the page height before the
    // breaks are computed so that rows do not run into the mark.
    const double band = (mark >= 1 && mark <= 6) ? pageMarkBand * perTenth : 0;
    const double firstTop = mark >= 1 && mark <= 3 ? band : 0;
    const QList<int> starts = pageStarts(table, heights, area.height() - band);
    // A point of the grid's fonts in device pixels, shrunk with the columns.
    const double pointPx = scale * screenDpi / 72.0;

    QPen line(Qt::black);
    line.setWidthF(std::max(1.0, scale));
    for (int p = 0; p < starts.size(); ++p) {
        if (p > 0)
            printer->newPage();
        // Gets the unshrunk point size, so the mark looks the same however wide the table is.
        drawPageMark(painter, page, area, perTenth, gridFont, dpi / 72.0);
        const int first = starts.at(p);
        const int end = p + 1 < starts.size() ? starts.at(p + 1) : table.rowCount();
        // The tops of this page's rows and the bottom of its last one.
        QList<double> y{firstTop};
        for (int r = first; r < end; ++r)
            y.append(y.last() + heights.at(r));
        // The clamp keeps the lookup within this page's rows; one past the last row gives the
        // bottom edge.
        const auto top = [&](int r) { return y.at(std::clamp(r - first, 0, int(y.size()) - 1)); };
        for (int r = first; r < end; ++r) {
            for (int c = 0; c < table.columnCount(); ++c) {
                // On the first row of a page, a block begun on an earlier page is drawn again for
                // its remaining rows, with its text and fill taken from its top-left cell.
                const QRect block = table.blockAt(r, c);
                // A block is drawn once, from its top-left cell or from the first row of its page.
                if (block.left() != c || (block.top() != r && r != first))
                    continue;
                // Cuts the box at the page's last row when the block goes on to the next page.
                const int lastRow = std::min(block.bottom(), end - 1);
                const QRectF box(QPointF(x.at(block.left()), top(r)), QPointF(x.at(block.right() + 1), top(lastRow + 1)));
                const SheetCell &cell = table.cell(block.top(), block.left());
                if (cell.background.isValid())
                    painter.fillRect(box, cell.background);
                if (!cell.text.isEmpty()) {
                    QFont font = SheetModel::cellFont(cell, gridFont);
                    // A font sized in pixels reports a point size of -1; 9 points stand in for it.
                    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
                    font.setPixelSize(std::max(1, int(points * pointPx + 0.5)));
                    painter.setFont(font);
                    painter.setPen(cell.textColour.isValid() ? cell.textColour : QColor(Qt::black));
                    const QRectF inner = box.adjusted(3 * scale, 0, -3 * scale, 0);
                    painter.save();
                    // Wrapped text taller than its block is cut off here instead of running over
                    // the neighbours.
                    painter.setClipRect(box);
                    painter.drawText(inner, cell.alignment | Qt::TextWordWrap, cell.text);
                    painter.restore();
                }
                // Set again for each block because the text step changes the pen to the text
                // colour.
                painter.setPen(line);
                drawBlockLines(painter, box, table.blockBorders(block), cell.diagonal);
            }
        }
    }
    return painter.end();
}

// The page setup must be applied before drawing, since printSheet() takes the resolution and
// printable area from the printer.
bool printSheetToPdf(const SheetTable &table, const FormPageSetup &page, const QFont &gridFont, const QString &filePath)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(filePath);
    printer.setDocName(sheetDocumentName());
    applyPageSetup(printer, page);
    return printSheet(&printer, table, page, gridFont);
}

} // namespace shopdesk
