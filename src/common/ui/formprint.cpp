#include "common/ui/formprint.h"

#include "common/ui/textlines.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace shopdesk {
namespace {

// A word too wide for its cell by itself is set no smaller than this share
// of its size; it breaks instead.
constexpr double smallestShrink = 0.6;
constexpr int cellPadding = 8;    // tenths of a millimetre on each side of a cell's text
constexpr int rulingWidth = 2;    // tenths of a millimetre
constexpr int pageMarkSize = 30;  // font size of the page mark
constexpr int pageMarkBand = 50;  // height kept for the page mark

// A CJK face first. WenQuanYi Micro Hei leads because its PDF text layer
// reads back as written; Noto Sans CJK maps shared glyphs to radicals
// (行 comes out as ⾏) and loses digits after Latin letters.
QString formFontFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const char *family : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC", "SimSun"})
        if (installed.contains(QString::fromUtf8(family)))
            return QString::fromUtf8(family);
    return QGuiApplication::font().family();
}

// Tenths of a millimetre to device pixels and back.
class Scale {
public:
    explicit Scale(int dpi) : perTenth_(dpi / 254.0) {}
    double px(double tenths) const { return tenths * perTenth_; }

private:
    double perTenth_;
};

// A missing font size falls back to the grid's default and a missing row
// height to one that holds its font, so a sparse [打印配置] still prints.
int fontSizeOf(const FormCell &cell)
{
    return cell.fontSize > 0 ? cell.fontSize : 40;
}

int rowHeightOf(const FormRow &row)
{
    if (row.height > 0)
        return row.height;
    int font = 40;
    for (const FormCell &cell : row.cells)
        font = std::max(font, fontSizeOf(cell));
    return font * 3 / 2;
}

QFont cellFont(const QString &family, const FormCell &cell, double pixelSize)
{
    QFont font(family);
    font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    font.setBold(cell.bold);
    font.setUnderline(cell.underline);
    return font;
}

// How a cell's text goes into its box: on one line at its size when it
// fits; else over several lines at its size (the row grows to hold them),
// so a long address keeps the type of its neighbours. Only a word too wide
// for the line by itself — a phone number in a narrow cell — is set
// smaller, down to a limit, so that it stays whole; past the limit it
// breaks. Nothing is cut.
struct CellText {
    QFont font;
    QStringList lines;
    double lineHeight = 0;
    double height = 0; // what the text needs, padding included
};

QRectF textBox(const QRectF &box, const Scale &scale)
{
    return box.adjusted(scale.px(cellPadding), 0, -scale.px(cellPadding), 0);
}

double widestLine(const QStringList &lines, const QFontMetricsF &metrics)
{
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Measured on the device painted on, whose metrics the painted text follows.
CellText fitCellText(const QString &family, const FormCell &cell, double innerWidth, const Scale &scale,
                     QPaintDevice *device)
{
    const double size = scale.px(fontSizeOf(cell));
    CellText fit{cellFont(family, cell, size), {cell.text}};
    if (QFontMetricsF(fit.font, device).horizontalAdvance(cell.text) > innerWidth) {
        fit.lines = breakTextLines(cell.text, fit.font, innerWidth, false, device);
        const double widest = widestLine(fit.lines, QFontMetricsF(fit.font, device));
        if (widest > innerWidth) {
            // Rounded down: a size rounded up would leave the word a hair too wide.
            fit.font.setPixelSize(std::max(1, int(size * std::max(smallestShrink, innerWidth / widest))));
            fit.lines = breakTextLines(cell.text, fit.font, innerWidth, false, device);
            if (widestLine(fit.lines, QFontMetricsF(fit.font, device)) > innerWidth)
                fit.lines = breakTextLines(cell.text, fit.font, innerWidth, true, device);
        }
    }
    fit.lineHeight = QFontMetricsF(fit.font, device).height();
    fit.height = fit.lines.size() * fit.lineHeight + scale.px(cellPadding);
    return fit;
}

void drawCellText(QPainter &painter, const QString &family, const FormCell &cell, const QRectF &box,
                  const Scale &scale)
{
    if (cell.text.isEmpty())
        return;
    const QRectF inner = textBox(box, scale);
    const CellText fit = fitCellText(family, cell, inner.width(), scale, painter.device());
    painter.setFont(fit.font);
    const double block = fit.lines.size() * fit.lineHeight;
    double top = inner.top() + (inner.height() - block) / 2;
    if (cell.alignment & Qt::AlignTop)
        top = inner.top();
    else if (cell.alignment & Qt::AlignBottom)
        top = inner.bottom() - block;
    const int across = int(cell.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const QString &line : fit.lines) {
        painter.drawText(QRectF(inner.left(), top, inner.width(), fit.lineHeight), across, line);
        top += fit.lineHeight;
    }
}

void drawPageMark(QPainter &painter, const QString &family, const FormPageSetup &page, const QRectF &area,
                  const Scale &scale)
{
    if (page.pageMarkPosition < 1 || page.pageMarkPosition > 6 || page.pageMarkText.isEmpty())
        return;
    const bool top = page.pageMarkPosition <= 3;
    const QRectF band(area.left(), top ? area.top() : area.bottom() - scale.px(pageMarkBand), area.width(),
                      scale.px(pageMarkBand));
    static const Qt::Alignment across[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    FormCell mark;
    mark.text = page.pageMarkText;
    mark.fontSize = pageMarkSize;
    mark.alignment = across[(page.pageMarkPosition - 1) % 3] | Qt::AlignVCenter;
    drawCellText(painter, family, mark, band, scale);
}

} // namespace

void applyPageSetup(QPrinter &printer, const FormPageSetup &page)
{
    if (const auto mm = paperSizeMillimetres(page.paper))
        printer.setPageSize(QPageSize(*mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, page.copies));

    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    const QMarginsF most = layout.maximumMargins();
    const auto within = [](double mm, double low, double high) { return std::clamp(mm, low, std::max(low, high)); };
    double left = within(page.leftMargin / 10.0, least.left(), most.left());
    double top = within(page.topMargin / 10.0, least.top(), most.top());
    double right = within(page.rightMargin / 10.0, least.right(), most.right());
    double bottom = within(page.bottomMargin / 10.0, least.bottom(), most.bottom());
    // Margins that would leave no room for the form give way on the right
    // and at the bottom, keeping a strip of paper to print on.
    constexpr double leastPrintable = 20;
    right = std::max(least.right(), std::min(right, paper.width() - left - leastPrintable));
    bottom = std::max(least.bottom(), std::min(bottom, paper.height() - top - leastPrintable));
    const QMarginsF margins(left, top, right, bottom);
    printer.setPageMargins(margins, QPageLayout::Millimeter);
}

bool printForm(QPrinter *printer, const PrintedForm &form)
{
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Scale scale(printer->resolution());
    const QRect paint = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRectF page(0, 0, paint.width(), paint.height());
    const QString family = formFontFamily();

    // The grid keeps its widths unless the paper is narrower; then every
    // column shrinks in proportion and the heights and type stay.
    QList<double> x{0};
    int total = 0;
    for (int w : form.columnWidths)
        total += std::max(0, w);
    const double across = total > 0 ? std::min(scale.px(total), page.width()) / total : 0;
    for (int w : form.columnWidths)
        x.append(x.last() + std::max(0, w) * across);
    const int columns = int(form.columnWidths.size());
    if (columns == 0)
        return painter.end();

    const int mark = form.page.pageMarkPosition;
    const bool markOnTop = mark >= 1 && mark <= 3;
    const bool markBelow = mark >= 4 && mark <= 6;
    const double firstTop = markOnTop ? scale.px(pageMarkBand) : 0;
    const double lastBottom = page.height() - (markBelow ? scale.px(pageMarkBand) : 0);

    QPen ruling(Qt::black);
    ruling.setWidthF(scale.px(rulingWidth));
    painter.setPen(ruling);
    drawPageMark(painter, family, form.page, page, scale);
    double top = firstTop;
    const auto cellSpan = [&](const FormCell &cell) {
        const int first = std::clamp(cell.column, 1, columns) - 1;
        const int last = std::clamp(cell.column + std::max(1, cell.span) - 1, first + 1, columns);
        return std::pair{x.at(first), x.at(last) - x.at(first)};
    };
    for (const FormRow &row : form.rows) {
        // A row is as high as its setting, or as its wrapped texts need.
        double height = scale.px(rowHeightOf(row));
        for (const FormCell &cell : row.cells) {
            if (cell.text.isEmpty())
                continue;
            const double width = textBox(QRectF(0, 0, cellSpan(cell).second, 1), scale).width();
            height = std::max(height, fitCellText(family, cell, width, scale, printer).height);
        }
        if (top + height > lastBottom && top > firstTop) {
            printer->newPage();
            drawPageMark(painter, family, form.page, page, scale);
            top = firstTop;
        }
        for (const FormCell &cell : row.cells) {
            const auto [left, width] = cellSpan(cell);
            const QRectF box(left, top, width, height);
            if (cell.ruled)
                painter.drawRect(box);
            drawCellText(painter, family, cell, box, scale);
        }
        top += height;
    }
    return painter.end();
}

bool printFormToPdf(const PrintedForm &form, const QString &filePath)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(filePath);
    applyPageSetup(printer, form.page);
    return printForm(&printer, form);
}

void previewForm(const PrintedForm &form, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    applyPageSetup(printer, form.page);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("打印预览"));
    // Large enough to read the form at once: most of the screen's height,
    // the page's shape across.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        const int height = free.height() * 9 / 10;
        preview.resize(std::min(free.width(), height * 4 / 5), height);
    }
    if (auto *view = preview.findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&form](QPrinter *target) { printForm(target, form); });
    preview.exec();
}

} // namespace shopdesk
