// Group "print": the general printing window's table of 1,000 rows (S × 1,000
// with --scale S) and 20 columns, loaded from and saved to its .egd file and
// printed to PDF, each against a plain JSON parse / serialise of the same
// cells and a plain QPainter pass drawing the same cells, in process time.
// The same again for a table whose every row is merged in blocks of two
// columns.
#include "measure.h"

#include "genprint/egdfile.h"
#include "genprint/sheetedit.h"
#include "genprint/ui/sheetprint.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

volatile qsizetype sink = 0;

SheetTable benchTable(int rows)
{
    SheetTable t(rows, 20);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 20; ++c)
            t.setText(r, c, u"商品%1-%2 ￥%3"_s.arg(r).arg(c).arg(r * 7 + c));
    toggleLine(t, QRect(0, 0, 20, rows), SheetLine::All);
    for (int r = 0; r + 1 < rows; r += 10)
        t.merge(QRect(0, r, 2, 2));
    setBackground(t, QRect(0, 0, 20, 1), QColor(230, 240, 255));
    return t;
}

// Ten merged blocks a row: finding a cell's block must not cost more with more blocks.
SheetTable mergedTable(int rows)
{
    SheetTable t(rows, 20);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 20; c += 2)
            t.addMerge(QRect(c, r, 2, 1));
    return t;
}

// The same cells as a plain JSON list, written and read without checks.
QByteArray plainJson(const SheetTable &t)
{
    QJsonArray cells;
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            cells.append(QJsonArray{r, c, t.text(r, c), 0});
    return QJsonDocument(QJsonObject{{u"cells"_s, cells}}).toJson(QJsonDocument::Compact);
}

void plainParse(const QByteArray &bytes)
{
    const QJsonArray cells = QJsonDocument::fromJson(bytes).object()[u"cells"_s].toArray();
    qsizetype total = 0;
    for (const QJsonValue &v : cells)
        total += v.toArray()[2].toString().size();
    sink = total;
}

void plainWrite(const SheetTable &t, const QString &path)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(plainJson(t));
    file.commit();
}

void setUp(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

// Every cell's rectangle and text, with one pen and font, page after page.
void plainPaint(const SheetTable &t, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, path);
    QPainter painter(&printer);
    const double scale = printer.resolution() / 96.0;
    const double pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    double y = 0;
    for (int r = 0; r < t.rowCount(); ++r) {
        const double h = t.rowHeight(r) * scale;
        if (y + h > pageHeight) {
            printer.newPage();
            y = 0;
        }
        double x = 0;
        for (int c = 0; c < t.columnCount(); ++c) {
            const QRectF box(x, y, t.columnWidth(c) * scale * 0.4, h);
            painter.drawRect(box);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, t.text(r, c));
            x += box.width();
        }
        y += h;
    }
}

} // namespace

int runPrintBench(int rows)
{
    // Rows past the limits are refused by the table: its full size then.
    if (rows > SheetLimits::maxCells / 20)
        rows = 1000;
    QTemporaryDir dir;
    const SheetTable table = benchTable(rows);
    const QString egd = dir.filePath(u"t.egd"_s);
    const QString plain = dir.filePath(u"plain.json"_s);
    EgdFile::save(table, egd);
    const QByteArray plainBytes = plainJson(table);

    // Each against its plain pass, taken in turns, in process time: the
    // machine's neighbours move wall times by half between runs.
    const auto paired = [](const QString &name, int runs, const std::function<void()> &work,
                           const std::function<void()> &plain) {
        const auto [ms, plainMs] = pairedMedianCpuMs(runs, work, plain);
        report(name + u", process time"_s, ms, plainMs);
    };
    plainWrite(table, plain);
    const auto readPlain = [](const QString &path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        plainParse(f.readAll());
    };
    paired(u"print load %1x20"_s.arg(rows), 7, [&] { sink = EgdFile::load(egd)->rowCount(); },
           [&] { readPlain(plain); });
    paired(u"print save %1x20"_s.arg(rows), 7, [&] { EgdFile::save(table, egd); }, [&] { plainWrite(table, plain); });
    const QFont font = QGuiApplication::font();
    const FormPageSetup page;
    paired(u"print preview %1x20"_s.arg(rows), 3,
           [&] { printSheetToPdf(table, page, font, dir.filePath(u"a.pdf"_s)); },
           [&] { plainPaint(table, dir.filePath(u"b.pdf"_s)); });

    const SheetTable merged = mergedTable(rows);
    const QString mergedEgd = dir.filePath(u"merged.egd"_s);
    const QString mergedPlain = dir.filePath(u"merged.json"_s);
    EgdFile::save(merged, mergedEgd);
    plainWrite(merged, mergedPlain);
    paired(u"print load %1x20 merged"_s.arg(rows), 7, [&] { sink = EgdFile::load(mergedEgd)->merges().size(); },
           [&] { readPlain(mergedPlain); });
    paired(u"print preview %1x20 merged"_s.arg(rows), 3,
           [&] { printSheetToPdf(merged, page, font, dir.filePath(u"c.pdf"_s)); },
           [&] { plainPaint(merged, dir.filePath(u"d.pdf"_s)); });
    return 0;
}

} // namespace shopdesk::bench
