/*
 * Applies the window's commands to a SheetTable: a selection is cut to the table, then its cells,
 * rows or columns are visited in turn. Line commands read the state at the cursor cell first and
 * then write the opposite to the whole selection. Pasting and searching start from a point
 * instead, and pasting may grow the table. Nothing is kept between calls; the table passed in
 * holds all the state.
 */
#include "genprint/sheetedit.h"

#include <QStringList>

#include <algorithm>

namespace shopdesk {

// Rectangles take x as column and y as row. Without an overlap the result is an empty rectangle
// whose bottom lies above its top, so the callers' loops run zero times without a test of their
// own.
QRect clippedSelection(const SheetTable &table, const QRect &selection)
{
    return selection.normalized().intersected(QRect(0, 0, table.columnCount(), table.rowCount()));
}

namespace {

template <typename F> void forEachCell(const QRect &s, F &&f)
{
    for (int r = s.top(); r <= s.bottom(); ++r)
        for (int c = s.left(); c <= s.right(); ++c)
            f(r, c);
}

Diagonal diagonalOf(SheetLine line)
{
    switch (line) {
    case SheetLine::Single: return Diagonal::Single;
    case SheetLine::Double: return Diagonal::Double;
    case SheetLine::Cross: return Diagonal::Cross;
    default: return Diagonal::None;
    }
}

void setSides(SheetTable &t, const QRect &s, SheetLine line, bool on)
{
    const auto side = [&](int r, int c, SheetBorder b) { t.setBorder(r, c, b, on); };
    switch (line) {
    case SheetLine::Left:
        for (int r = s.top(); r <= s.bottom(); ++r)
            side(r, s.left(), BorderLeft);
        break;
    case SheetLine::Right:
        for (int r = s.top(); r <= s.bottom(); ++r)
            side(r, s.right(), BorderRight);
        break;
    case SheetLine::Top:
        for (int c = s.left(); c <= s.right(); ++c)
            side(s.top(), c, BorderTop);
        break;
    case SheetLine::Bottom:
        for (int c = s.left(); c <= s.right(); ++c)
            side(s.bottom(), c, BorderBottom);
        break;
    case SheetLine::InnerHorizontal:
        // The last row is left out because its bottom side is the outer edge: rows 2 to 4 get
        // lines under 2 and 3. A one-row selection leaves height 0, and nothing is set.
        forEachCell(QRect(s.left(), s.top(), s.width(), s.height() - 1), [&](int r, int c) { side(r, c, BorderBottom); });
        break;
    case SheetLine::InnerVertical:
        forEachCell(QRect(s.left(), s.top(), s.width() - 1, s.height()), [&](int r, int c) { side(r, c, BorderRight); });
        break;
    case SheetLine::All:
        forEachCell(s, [&](int r, int c) {
            for (SheetBorder b : {BorderLeft, BorderTop, BorderRight, BorderBottom})
                side(r, c, b);
        });
        break;
    default:
        break;
    }
}

} // namespace

bool cursorHasLine(const SheetTable &table, const QRect &selection, SheetLine line)
{
    const QRect s = clippedSelection(table, selection);
    if (s.isEmpty())
        return false;
    const int r = s.top();
    const int c = s.left();
    switch (line) {
    case SheetLine::Left: return table.hasBorder(r, c, BorderLeft);
    case SheetLine::Top: return table.hasBorder(r, c, BorderTop);
    // The right and bottom lines are looked up on the cursor's row and column.
    case SheetLine::Right: return table.hasBorder(r, s.right(), BorderRight);
    case SheetLine::Bottom: return table.hasBorder(s.bottom(), c, BorderBottom);
    // With one row the cell's bottom side is the outer edge, so the answer is no whatever that
    // side holds.
    case SheetLine::InnerHorizontal: return s.height() > 1 && table.hasBorder(r, c, BorderBottom);
    case SheetLine::InnerVertical: return s.width() > 1 && table.hasBorder(r, c, BorderRight);
    case SheetLine::All:
        return table.hasBorder(r, c, BorderLeft) && table.hasBorder(r, c, BorderTop)
               && table.hasBorder(r, c, BorderRight) && table.hasBorder(r, c, BorderBottom);
    default: return table.cell(r, c).diagonal == diagonalOf(line);
    }
}

void toggleLine(SheetTable &table, const QRect &selection, SheetLine line)
{
    const QRect s = clippedSelection(table, selection);
    if (s.isEmpty())
        return;
    // Settled once, before any cell changes, so a mixed selection ends up uniform. Asked again for
    // each cell, the answer could flip midway, as neighbours share their lines.
    const bool on = !cursorHasLine(table, s, line);
    const Diagonal diagonal = diagonalOf(line);
    // A cell holds one diagonal: switching on replaces another kind, and switching off clears
    // whichever kind the other cells have.
    if (diagonal != Diagonal::None)
        forEachCell(s, [&](int r, int c) { table.cell(r, c).diagonal = on ? diagonal : Diagonal::None; });
    else
        setSides(table, s, line, on);
}

void setAlignment(SheetTable &table, const QRect &selection, Qt::Alignment alignment)
{
    forEachCell(clippedSelection(table, selection), [&](int r, int c) { table.cell(r, c).alignment = int(alignment); });
}

void setBackground(SheetTable &table, const QRect &selection, const QColor &colour)
{
    forEachCell(clippedSelection(table, selection), [&](int r, int c) { table.cell(r, c).background = colour; });
}

void setInputType(SheetTable &table, const QRect &selection, InputType type)
{
    forEachCell(clippedSelection(table, selection), [&](int r, int c) { table.cell(r, c).type = type; });
}

void setFont(SheetTable &table, const QRect &selection, const FontChoice &font)
{
    forEachCell(clippedSelection(table, selection), [&](int r, int c) {
        SheetCell &cell = table.cell(r, c);
        cell.fontName = font.name.left(SheetLimits::maxFontNameLength);
        cell.fontSize = std::clamp(font.size, 1, SheetLimits::maxFontSize);
        cell.bold = font.bold;
        cell.italic = font.italic;
        cell.underline = font.underline;
        cell.strikeOut = font.strikeOut;
        cell.textColour = font.colour;
    });
}

void setRowHeights(SheetTable &table, const QRect &selection, int height)
{
    const QRect s = clippedSelection(table, selection);
    for (int r = s.top(); r <= s.bottom(); ++r)
        table.setRowHeight(r, height);
}

void setColumnWidths(SheetTable &table, const QRect &selection, int width)
{
    const QRect s = clippedSelection(table, selection);
    for (int c = s.left(); c <= s.right(); ++c)
        table.setColumnWidth(c, width);
}

void fitColumns(SheetTable &table, int width)
{
    // Integer division leaves the remainder unused: 1000 over 7 columns gives 142 each, 994 in
    // all.
    const int each = std::max(1, width / table.columnCount());
    for (int c = 0; c < table.columnCount(); ++c)
        table.setColumnWidth(c, each);
}

QString selectionText(const SheetTable &table, const QRect &selection)
{
    const QRect s = clippedSelection(table, selection);
    QString out;
    for (int r = s.top(); r <= s.bottom(); ++r) {
        for (int c = s.left(); c <= s.right(); ++c) {
            if (c > s.left())
                out += u'\t';
            // Tabs and line ends inside a cell would break the layout of the text.
            QString text = table.text(r, c);
            text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            out += text;
        }
        // The last line gets its end too; pasteText drops one such end, so copied text does not
        // bring an extra empty row.
        out += u'\n';
    }
    return out;
}

QRect pasteText(SheetTable &table, QPoint at, const QString &text)
{
    if (!table.contains(at.y(), at.x()))
        return {};
    QString body = text;
    // The pairs go first; were single "\r" replaced before them, each pair would become two line
    // ends.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (body.endsWith(u'\n'))
        body.chop(1);
    if (body.isEmpty())
        return {};
    // Only as many lines as the table could ever hold are split off.
    const QStringList lines = body.split(u'\n').mid(0, SheetLimits::maxRows);
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, int(std::min<qsizetype>(line.count(u'\t') + 1, SheetLimits::maxColumns)));
    // At row 3 with 4 lines in a table of 5 rows, 3 + 4 - 5 = 2 rows are missing; zero or less
    // means the text fits.
    const int needRows = at.y() + int(lines.size()) - table.rowCount();
    const int needColumns = at.x() + widest - table.columnCount();
    // Columns are added first, so when the cell limit cannot hold both, the rows get what is left.
    // Either insertion may add less than asked, which is why the loops below test the size again.
    if (needColumns > 0)
        table.insertColumns(table.columnCount(), needColumns);
    if (needRows > 0)
        table.insertRows(table.rowCount(), needRows);
    QRect written;
    for (int i = 0; i < lines.size() && at.y() + i < table.rowCount(); ++i) {
        const QStringList fields = lines.at(i).split(u'\t');
        for (int j = 0; j < fields.size() && at.x() + j < table.columnCount(); ++j) {
            table.setText(at.y() + i, at.x() + j, fields.at(j));
            // The union is the bounding rectangle: two fields above one field give 2 by 2 cells,
            // though the fourth was not written.
            written |= QRect(at.x() + j, at.y() + i, 1, 1);
        }
    }
    return written;
}

std::optional<QPoint> findText(const SheetTable &table, QPoint from, const QString &words)
{
    if (words.isEmpty())
        return std::nullopt;
    const qint64 total = qint64(table.rowCount()) * table.columnCount();
    // From a point outside the table the search starts at -1, so the first step looks at cell 0.
    qint64 start = table.contains(from.y(), from.x()) ? qint64(from.y()) * table.columnCount() + from.x() : -1;
    // The last step comes back to the starting cell, so a lone match there is still found. With 6
    // cells and start 5, step 1 gives 6 % 6 = 0, the first cell.
    for (qint64 step = 1; step <= total; ++step) {
        const qint64 i = (start + step) % total;
        const int r = int(i / table.columnCount());
        const int c = int(i % table.columnCount());
        if (table.text(r, c).contains(words, Qt::CaseInsensitive))
            return QPoint(c, r);
    }
    return std::nullopt;
}

} // namespace shopdesk
