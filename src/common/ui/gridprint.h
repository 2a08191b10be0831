#pragma once
// Printing a grid (header row and every model row) with a title line,
// optional page numbers and print date; shown through QPrintPreviewDialog.
#include <QFont>
#include <QList>
#include <QString>

class QAbstractItemModel;
class QPrinter;
class QWidget;

namespace shopdesk {

class Settings;

struct GridPrintOptions {
    QString title;
    QFont titleFont;
    Qt::Alignment titleAlignment = Qt::AlignHCenter;
    bool pageNumbers = false;
    QString dateText; // printed at the foot of each page when not empty
};

// [打印配置]: 表头名称, 是否为粗体 ("真" = bold), 对齐方式 (1 left, 2 right,
// anything else centred), 打印页码 and 打印日期 (non-zero = on); the title
// font is fontFamily at 12 points.
GridPrintOptions gridPrintOptions(const Settings &settings, const QString &fontFamily);

// Lays the grid out over as many pages as it needs; column widths are the
// given pixel widths scaled to the page width.
void printGrid(QPrinter *printer, const QAbstractItemModel &model, const QList<int> &columnWidths,
               const GridPrintOptions &options);

// Opens the print preview of the grid; returns when it is closed.
void previewGrid(const QAbstractItemModel &model, const QList<int> &columnWidths, const GridPrintOptions &options,
                 QWidget *parent);

} // namespace shopdesk
