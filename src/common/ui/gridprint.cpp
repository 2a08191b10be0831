#include "common/ui/gridprint.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/numbertext.h"
#include "common/wholelist.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <QPainter>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>

namespace shopdesk {

QList<GridSpan> spansOf(const QTableView &view)
{
    QList<GridSpan> spans;
    const QAbstractItemModel *model = view.model();
    if (!model)
        return spans;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const int rows = view.rowSpan(r, c);
            const int columns = view.columnSpan(r, c);
            if (rows > 1 || columns > 1) {
                spans.append({r, c, rows, columns});
                c += columns - 1;
            }
        }
    }
    return spans;
}

namespace {

constexpr int bodyPointSize = 9;
constexpr double smallestType = 0.6; // share of the body size the type may shrink to

QFont bodyFontOf(const GridPrintOptions &options, double share)
{
    QFont font(options.titleFont.family());
    font.setPointSizeF(bodyPointSize * share);
    return font;
}

// The block each merged cell belongs to.
struct SpanIndex {
    QHash<QPoint, GridSpan> blockOf;
    explicit SpanIndex(const QList<GridSpan> &spans)
    {
        for (const GridSpan &s : spans)
            for (int r = s.row; r < s.row + s.rows; ++r)
                for (int c = s.column; c < s.column + s.columns; ++c)
                    blockOf.insert(QPoint(c, r), s);
    }
};

// The width every column's texts need at the body font on the device,
// padding included; a merged text counts on its block, not its first column.
QList<int> neededWidths(const QFont &body, QPaintDevice *device, const QAbstractItemModel &model,
                        const SpanIndex &spans, int padding)
{
    const QFontMetrics metrics(body, device);
    QFont bold = body;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold, device);
    const int columns = model.columnCount();
    QList<int> need(columns, 0);
    for (int c = 0; c < columns; ++c)
        need[c] = boldMetrics.horizontalAdvance(model.headerData(c, Qt::Horizontal).toString()) + 2 * padding;
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            if (spans.blockOf.contains(QPoint(c, r)))
                continue;
            const QModelIndex index = model.index(r, c);
            const QFontMetrics &m = index.data(Qt::FontRole).value<QFont>().bold() ? boldMetrics : metrics;
            need[c] = std::max(need[c], m.horizontalAdvance(index.data().toString()) + 2 * padding);
        }
    }
    // A merged text wider than its columns widens them evenly.
    for (auto it = spans.blockOf.cbegin(); it != spans.blockOf.cend(); ++it) {
        const GridSpan &block = it.value();
        if (it.key() != QPoint(block.column, block.row) || block.column >= columns)
            continue;
        const QModelIndex index = model.index(block.row, block.column);
        const QFontMetrics &m = index.data(Qt::FontRole).value<QFont>().bold() ? boldMetrics : metrics;
        const int last = std::min(columns, block.column + block.columns);
        int across = 0;
        for (int c = block.column; c < last; ++c)
            across += need[c];
        const int missing = m.horizontalAdvance(index.data().toString()) + 2 * padding - across;
        for (int c = block.column; missing > 0 && c < last; ++c)
            need[c] += (missing + last - block.column - 1) / (last - block.column);
    }
    return need;
}

int sum(const QList<int> &widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

// Measured on the printer without starting a job on it.
bool gridFitsAcross(QPrinter *printer, const QAbstractItemModel &model, const GridPrintOptions &options)
{
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const int padding = std::max(1, printer->resolution() / 72);
    return sum(neededWidths(bodyFontOf(options, 1.0), printer, model, SpanIndex(options.spans), padding))
        <= page.width();
}

} // namespace

void printGrid(QPrinter *printer, const QAbstractItemModel &model, const QList<int> &columnWidths,
               const GridPrintOptions &options)
{
    readWholeList(model);
    QPainter painter;
    if (!painter.begin(printer))
        return;
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRect area(0, 0, page.width(), page.height());
    const int columns = model.columnCount();
    const int padding = std::max(1, printer->resolution() / 72);
    const SpanIndex spans(options.spans);

    // Full-size type when the texts fit across, else smaller type down to
    // the limit; what is left over is shared by the given widths.
    double share = 1.0;
    QList<int> need = neededWidths(bodyFontOf(options, share), printer, model, spans, padding);
    while (sum(need) > area.width() && share > smallestType) {
        // Type does not scale exactly with its size: measure again.
        share = std::max(smallestType, std::min(share * 0.95, share * area.width() / sum(need)));
        need = neededWidths(bodyFontOf(options, share), printer, model, spans, padding);
    }
    // Still too wide (a printer that stays upright): the columns share the
    // page and long texts wrap within their cells.
    if (const int wanted = sum(need); wanted > area.width()) {
        for (int &width : need)
            width = int(double(width) * area.width() / wanted);
    }
    int givenTotal = 0;
    for (int c = 0; c < columns; ++c)
        givenTotal += std::max(0, columnWidths.value(c, 80));
    const int room = std::max(0, area.width() - sum(need));
    QList<int> x{0};
    for (int c = 0; c < columns; ++c)
        x << x.last() + need[c] + int(double(std::max(0, columnWidths.value(c, 80))) * room / std::max(givenTotal, 1));

    const QFont bodyFont = bodyFontOf(options, share);
    QFont headerFont = bodyFont;
    headerFont.setBold(true);
    painter.setFont(bodyFont);
    const int rowHeight = int(painter.fontMetrics().height() * 1.6);
    painter.setFont(options.titleFont);
    const int titleHeight = options.title.isEmpty() ? 0 : int(painter.fontMetrics().height() * 2);
    const int footHeight = (options.pageNumbers || !options.dateText.isEmpty()) ? rowHeight : 0;
    const int rowsPerPage = qMax(1, (area.height() - titleHeight - footHeight) / rowHeight - 1);
    const int rows = model.rowCount();
    const int pages = qMax(1, (rows + rowsPerPage - 1) / rowsPerPage);

    const auto drawCell = [&](const QRect &cell, const QString &text, Qt::Alignment alignment) {
        painter.drawRect(cell);
        const QRect inner = cell.adjusted(padding, 0, -padding, 0);
        // A text wider than its place (a long merged text at the smallest
        // type) wraps within the cell rather than being cut.
        const bool fits = painter.fontMetrics().horizontalAdvance(text) <= inner.width();
        painter.drawText(inner, int(alignment) | (fits ? Qt::TextSingleLine : Qt::TextWrapAnywhere), text);
    };

    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            printer->newPage();
        int top = 0;
        if (titleHeight) {
            painter.setFont(options.titleFont);
            painter.drawText(QRect(0, 0, area.width(), titleHeight), options.titleAlignment | Qt::AlignVCenter,
                             options.title);
            top = titleHeight;
        }
        painter.setFont(headerFont);
        for (int c = 0; c < columns; ++c)
            drawCell(QRect(x[c], top, x[c + 1] - x[c], rowHeight), model.headerData(c, Qt::Horizontal).toString(),
                     Qt::AlignLeft | Qt::AlignVCenter);
        top += rowHeight;
        const int first = p * rowsPerPage;
        const int end = qMin(rows, first + rowsPerPage);
        for (int r = first; r < end; ++r) {
            for (int c = 0; c < columns; ++c) {
                QModelIndex index = model.index(r, c);
                QRect cell(x[c], top, x[c + 1] - x[c], rowHeight);
                if (const auto block = spans.blockOf.constFind(QPoint(c, r)); block != spans.blockOf.constEnd()) {
                    // A block is drawn from its first cell, and again at the
                    // top of each further page it reaches.
                    const bool drawnHere = block->column == c && (block->row == r || (r == first && block->row < r));
                    if (!drawnHere)
                        continue;
                    const int lastRow = std::min(block->row + block->rows, end) - 1;
                    const int lastColumn = std::min(block->column + block->columns, columns);
                    cell = QRect(x[c], top, x[lastColumn] - x[c], (lastRow - r + 1) * rowHeight);
                    index = model.index(block->row, block->column);
                }
                const QVariant align = index.data(Qt::TextAlignmentRole);
                const bool bold = index.data(Qt::FontRole).value<QFont>().bold();
                painter.setFont(bold ? headerFont : bodyFont);
                drawCell(cell, index.data().toString(),
                         align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft | Qt::AlignVCenter);
            }
            top += rowHeight;
        }
        painter.setFont(bodyFont);
        const QRect foot(0, area.height() - footHeight, area.width(), footHeight);
        if (options.pageNumbers)
            painter.drawText(foot, Qt::AlignCenter, QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(pages));
        if (!options.dateText.isEmpty())
            painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("打印日期：") + options.dateText);
    }
    painter.end();
}

void previewGrid(const QAbstractItemModel &model, const QList<int> &columnWidths, const GridPrintOptions &options,
                 QWidget *parent)
{
    readWholeList(model);
    QPrinter printer(QPrinter::HighResolution);
    // A grid too wide for an upright page at the usual type goes across.
    if (!gridFitsAcross(&printer, model, options))
        printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { printGrid(target, model, columnWidths, options); });
    // Qt opens the preview small, with the page shrunk past reading: take
    // most of the screen and fit the page to the width.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        preview.resize(room.width() * 4 / 5, room.height() * 9 / 10);
    }
    if (auto *pages = preview.findChild<QPrintPreviewWidget *>())
        pages->fitToWidth();
    preview.exec();
}

} // namespace shopdesk
