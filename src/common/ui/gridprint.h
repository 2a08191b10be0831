#pragma once
// Printing a grid (header row and every model row) with a title line,
// optional page numbers and print date; shown through QPrintPreviewDialog.
#include <QFont>
#include <QList>
#include <QString>

class QAbstractItemModel;
class QPrinter;
class QTableView;
class QWidget;

namespace shopdesk {

// A block of cells printed as one (a merged row of a report).
struct GridSpan {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
};

struct GridPrintOptions {
    QString title;
    QFont titleFont;
    Qt::Alignment titleAlignment = Qt::AlignHCenter;
    bool pageNumbers = false;
    QString dateText; // printed at the foot of each page when not empty
    QList<GridSpan> spans;
};

// The merged blocks of a table view, for GridPrintOptions::spans.
QList<GridSpan> spansOf(const QTableView &view);

// Lays the grid out over as many pages as it needs. Every column is at least
// as wide as its longest text; the given pixel widths share out what room
// is left. The preview turns a grid too wide for an upright page to
// landscape; one still too wide prints in smaller type, and past the
// smallest type long texts wrap within their cells: texts are never cut.
// Cells keep the model's alignment.
void printGrid(QPrinter *printer, const QAbstractItemModel &model, const QList<int> &columnWidths,
               const GridPrintOptions &options);

// Opens the print preview of the grid; returns when it is closed.
void previewGrid(const QAbstractItemModel &model, const QList<int> &columnWidths, const GridPrintOptions &options,
                 QWidget *parent);

} // namespace shopdesk
