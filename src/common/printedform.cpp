/*
 * Builds and looks up the cells of a printed form and reads paper sizes out of setting texts.
 */
#include "common/printedform.h"

#include "common/numbertext.h"

#include <QRegularExpression>

#include <algorithm>

namespace shopdesk {

FormCell formCell(int column, int span, const QString &text, int fontSize, Qt::Alignment alignment, bool ruled)
{
    FormCell c;
    c.column = column;
    c.span = span;
    c.text = text;
    c.fontSize = fontSize;
    c.alignment = alignment;
    c.ruled = ruled;
    return c;
}

// The pointer leads into rows and holds only until rows or its cells change. Where cells overlap,
// the first in the row's list wins.
const FormCell *PrintedForm::cellAt(int row, int column) const
{
    if (row < 1 || row > rows.size())
        return nullptr;
    for (const FormCell &cell : rows.at(row - 1).cells)
        if (column >= cell.column && column < cell.column + cell.span)
            return &cell;
    return nullptr;
}

QString PrintedForm::textAt(int row, int column) const
{
    const FormCell *cell = cellAt(row, column);
    return cell ? cell->text : QString();
}

QString documentPageMark()
{
    return QStringLiteral("【澄枫电子电器商务系统】");
}

std::optional<QSizeF> paperSizeMillimetres(const QString &paper)
{
    // The brackets and 毫米 are required; x, X or × may part the numbers, which may have decimals.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+(?:\\.\\d+)?)\\s*[xX×]\\s*(\\d+(?:\\.\\d+)?)\\s*毫米\\s*\\)"));
    const QRegularExpressionMatch m = size.match(paper);
    if (!m.hasMatch())
        return std::nullopt;
    const QSizeF mm(m.captured(1).toDouble(), m.captured(2).toDouble());
    // A size with a zero side, as in "(0x210毫米)", counts as none.
    if (mm.width() <= 0 || mm.height() <= 0)
        return std::nullopt;
    return mm;
}

} // namespace shopdesk
