#pragma once
// Saving a grid (header row plus every model row) as an Excel workbook.
#include <QDateTime>
#include <QString>

class QAbstractItemModel;
class QWidget;

namespace shopdesk {

// Asks for a file name, writes the workbook and tells the user where it went.
// False when the user cancels or the workbook cannot be written.
bool exportGridToExcel(const QAbstractItemModel &model, QWidget *parent = nullptr);
// The same to a name the user has already given.
bool exportGridToWorkbook(const QAbstractItemModel &model, const QString &path, QWidget *parent = nullptr);
// Tells the user where the exported file went.
void confirmExport(const QString &path, QWidget *parent = nullptr);

// The name the save dialog proposes: year, month, day, minute and second
// run together unpadded, e.g. 2012-05-01 14:07:09 gives "20125179.xlsx".
QString proposedExcelName(const QDateTime &moment);

} // namespace shopdesk
