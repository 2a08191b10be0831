#pragma once
// Writing grids to Excel workbooks (.xlsx) without Excel itself.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace shopdesk {

// Writes cells[r][c] to row r, column c of a one-sheet workbook at path,
// replacing any file there, with every column fitted to its longest text.
// A cell the predicate calls a number, and whose text is a plain decimal
// number (see xlsxNumber), is written as a number a spreadsheet can sum;
// every other cell as text. False when the workbook cannot be created or saved.
bool writeXlsx(const QString &path, const QList<QStringList> &cells,
               const std::function<bool(qsizetype row, qsizetype column)> &numberCell = {});

// The value of a plain decimal text ("-12.50", "3"), when a spreadsheet
// number shows it without loss: no leading zeros (codes keep them), no
// exponent, at most 15 significant digits.
std::optional<double> xlsxNumber(const QString &text);

// Column width in Excel characters for text: wide (CJK) characters count
// twice, limited to 4..60 so that one long note does not swallow the sheet.
int xlsxColumnWidth(const QString &text);

} // namespace shopdesk
