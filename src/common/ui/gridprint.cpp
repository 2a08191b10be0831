#include "common/ui/gridprint.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/numbertext.h"
#include "config/settings.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>

namespace shopdesk {

GridPrintOptions gridPrintOptions(const Settings &settings, const QString &fontFamily)
{
    const QString section = QStringLiteral("打印配置");
    GridPrintOptions o;
    o.title = settings.read(section, QStringLiteral("表头名称"));
    o.titleFont = QFont(fontFamily, 12);
    o.titleFont.setBold(settings.read(section, QStringLiteral("是否为粗体")) == QStringLiteral("真"));
    switch (wholeNumber(parseNumber(settings.read(section, QStringLiteral("对齐方式"))))) {
    case 1: o.titleAlignment = Qt::AlignLeft; break;
    case 2: o.titleAlignment = Qt::AlignRight; break;
    default: o.titleAlignment = Qt::AlignHCenter; break;
    }
    o.pageNumbers = parseNumber(settings.read(section, QStringLiteral("打印页码"))) != 0;
    if (parseNumber(settings.read(section, QStringLiteral("打印日期"))) != 0)
        o.dateText = dateText(Clock::today());
    return o;
}

void printGrid(QPrinter *printer, const QAbstractItemModel &model, const QList<int> &columnWidths,
               const GridPrintOptions &options)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRect area(0, 0, page.width(), page.height());
    const int columns = model.columnCount();
    int totalWidth = 0;
    for (int c = 0; c < columns; ++c)
        totalWidth += columnWidths.value(c, 80);
    QList<int> x{0};
    for (int c = 0; c < columns; ++c)
        x << x.last() + int(double(columnWidths.value(c, 80)) * area.width() / qMax(totalWidth, 1));

    QFont bodyFont(options.titleFont.family(), 9);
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

    const auto drawRow = [&](int top, const std::function<QString(int)> &cellText) {
        for (int c = 0; c < columns; ++c) {
            const QRect cell(x[c], top, x[c + 1] - x[c], rowHeight);
            painter.drawRect(cell);
            const QRect inner = cell.adjusted(3, 0, -3, 0);
            painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                             painter.fontMetrics().elidedText(cellText(c), Qt::ElideRight, inner.width()));
        }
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
        drawRow(top, [&](int c) { return model.headerData(c, Qt::Horizontal).toString(); });
        top += rowHeight;
        painter.setFont(bodyFont);
        const int first = p * rowsPerPage;
        for (int r = first; r < qMin(rows, first + rowsPerPage); ++r) {
            drawRow(top, [&](int c) { return model.index(r, c).data().toString(); });
            top += rowHeight;
        }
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
    QPrinter printer(QPrinter::HighResolution);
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
