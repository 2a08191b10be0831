#pragma once
// Writing grids to Excel workbooks (.xlsx) without Excel itself.
#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

// Writes cells[r][c] as text to row r, column c of a one-sheet workbook at
// path, replacing any file there, with every column fitted to its longest
// text. False when the workbook cannot be created or saved.
bool writeXlsx(const QString &path, const QList<QStringList> &cells);

// Column width in Excel characters for text: wide (CJK) characters count
// twice, limited to 4..60 so that one long note does not swallow the sheet.
int xlsxColumnWidth(const QString &text);

} // namespace shopdesk
