/*
 * Writes a grid of strings to a one-sheet workbook through libxlsxwriter. One pass over the cells
 * decides between number and text with xlsxNumber() and collects the widest text per column with
 * xlsxColumnWidth(); the widths are applied after it. Closing the workbook produces the file and
 * decides the result.
 */
#include "common/xlsxexport.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>

namespace shopdesk {
namespace {

constexpr int minWidth = 4;
constexpr int maxWidth = 60;
// Excel refuses longer cell texts.
constexpr qsizetype maxCellLength = 32767;

// East Asian wide characters take two character cells on screen.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

} // namespace

// Counts code points, so a character stored as a surrogate pair is measured once. "名称A" gives 2 +
// 2 + 1 = 5, while "ab" gives 2 and is raised to 4.
int xlsxColumnWidth(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return std::clamp(width, minWidth, maxWidth);
}

std::optional<double> xlsxNumber(const QString &text)
{
    // Turns away "007", "+5", ".5" and "1e3", which then stay text.
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    QString digits = text;
    digits.remove(u'-').remove(u'.');
    // Leading zeros are not significant: "0.0012" becomes "00012" and then "12", two digits.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // A double holds 15 decimal digits reliably; a 16-digit card number would come back changed.
    if (digits.size() > 15)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool writeXlsx(const QString &path, const QList<QStringList> &cells,
               const std::function<bool(qsizetype row, qsizetype column)> &numberCell)
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);

    QList<int> widths;
    for (qsizetype r = 0; r < cells.size(); ++r) {
        const QStringList &row = cells.at(r);
        // Rows may differ in length. A longer one adds columns at the minimum width and keeps the
        // widths found so far.
        if (widths.size() < row.size())
            widths.resize(row.size(), minWidth);
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QString &text = row.at(c);
            // Skipped cells stay truly blank in the sheet instead of holding an empty text.
            if (text.isEmpty())
                continue;
            // Cells past Excel's last row or column are refused by the library and left out.
            const std::optional<double> number = numberCell && numberCell(r, c) ? xlsxNumber(text) : std::nullopt;
            if (number)
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), *number, nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                       text.left(maxCellLength).toUtf8().constData(), nullptr);
            widths[c] = std::max(widths.at(c), xlsxColumnWidth(text));
        }
    }
    // Set only after the last row, since any row can still widen a column.
    for (qsizetype c = 0; c < widths.size() && c < LXW_COL_MAX; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths.at(c), nullptr);

    // The file itself is only written here, so a bad path shows up now.
    return workbook_close(workbook) == LXW_NO_ERROR;
}

} // namespace shopdesk
