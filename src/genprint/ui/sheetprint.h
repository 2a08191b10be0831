#pragma once
// Printing the general printing table as the grid shows it: backgrounds,
// texts in their fonts, colours and alignment, borders and inner lines,
// diagonals and merged blocks, with the page setup of [常规打印] and
// [打印配置]. Rows carry over to new pages; a table wider than the paper
// shrinks to its width.
#include "common/printedform.h"
#include "genprint/sheettable.h"

#include <QFont>
#include <QList>

class QPainter;
class QPrinter;
class QRectF;

namespace shopdesk {

class Settings;

// The document name of general prints.
QString sheetDocumentName();

// [常规打印] 上边距, 下边距, 左边距, 右边距 and 打印份数, with the paper and
// page mark of [打印配置] as every document print reads them.
FormPageSetup sheetPageSetup(const Settings &settings);

// The sides and diagonal of one block, drawn with the painter's pen.
void drawBlockLines(QPainter &painter, const QRectF &box, quint8 borders, Diagonal diagonal);

// The first row of each page when rows of the given heights (device
// pixels) fill pages of pageHeight; a merged block is not cut when it fits
// on a page.
QList<int> pageStarts(const SheetTable &table, const QList<double> &rowHeights, double pageHeight);

// Paints on an already set-up printer; false when painting cannot start.
bool printSheet(QPrinter *printer, const SheetTable &table, const FormPageSetup &page, const QFont &gridFont);
// Writes the table to a PDF file with the page setup; false on failure.
bool printSheetToPdf(const SheetTable &table, const FormPageSetup &page, const QFont &gridFont, const QString &filePath);

} // namespace shopdesk
