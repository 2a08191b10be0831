/*
 * Keeps a table as flat lists: the cells row by row, the row heights, the column widths, and the
 * merged blocks as rectangles. mergeOfCell_ gives for each cell the position of its block in
 * merges_, or -1, so a lookup needs no search. Whatever changes the size must bring all these
 * lists along, and the index is renewed last. A line between two cells may be stored on either of
 * them, and the border methods treat both places as one line.
 */
#include "genprint/sheettable.h"

#include <algorithm>

namespace shopdesk {

bool SheetCell::hasDefaultFormat() const
{
    SheetCell plain;
    plain.text = text;
    return *this == plain;
}

SheetTable::SheetTable() : SheetTable(defaultRows, defaultColumns) {}

SheetTable::SheetTable(int rows, int columns) { reset(rows, columns); }

// The product is reached only when both counts are within their own limits, so huge values cannot
// overflow it.
bool SheetTable::sizeAllowed(qint64 rows, qint64 columns)
{
    return rows >= 1 && columns >= 1 && rows <= SheetLimits::maxRows && columns <= SheetLimits::maxColumns
           && rows * columns <= SheetLimits::maxCells;
}

const SheetCell &SheetTable::cell(int row, int column) const { return cells_.at(index(row, column)); }

SheetCell &SheetTable::cell(int row, int column) { return cells_[index(row, column)]; }

void SheetTable::setText(int row, int column, const QString &text)
{
    cell(row, column).text = text.left(SheetLimits::maxTextLength);
}

void SheetTable::setRowHeight(int row, int height)
{
    rowHeights_[row] = std::clamp(height, 1, SheetLimits::maxRowHeight);
}

void SheetTable::setColumnWidth(int column, int width)
{
    columnWidths_[column] = std::clamp(width, 1, SheetLimits::maxColumnWidth);
}

// An empty rectangle stands both for no block and for a position outside the table, so callers
// test isEmpty().
QRect SheetTable::mergeAt(int row, int column) const
{
    if (!contains(row, column))
        return {};
    const int at = mergeOfCell_.at(index(row, column));
    return at < 0 ? QRect() : merges_.at(at);
}

bool SheetTable::merge(QRect block)
{
    block = block.normalized().intersected(QRect(0, 0, columns_, rows_));
    if (block.isEmpty() || (block.width() == 1 && block.height() == 1))
        return false;
    // Grow until no block sticks out of it, then take the touched ones in. A
    // block that sticks out crosses the edge, so the edge cells tell.
    for (bool grown = true; grown;) {
        grown = false;
        // A copy, because takeIn enlarges block while the loops run. With rows 0-1, columns 0-1
        // asked for and a block in row 1, columns 1-3, this pass widens to columns 0-3 and the
        // next one checks the new edge. Growth stops at the table's size at the latest.
        const QRect edge = block;
        const auto takeIn = [&](int row, int column) {
            const QRect other = mergeAt(row, column);
            if (!other.isEmpty() && !block.contains(other)) {
                block = block.united(other);
                grown = true;
            }
        };
        for (int c = edge.left(); c <= edge.right(); ++c) {
            takeIn(edge.top(), c);
            takeIn(edge.bottom(), c);
        }
        for (int r = edge.top(); r <= edge.bottom(); ++r) {
            takeIn(r, edge.left());
            takeIn(r, edge.right());
        }
    }
    // The other blocks now lie wholly inside or wholly outside, so taking out the inner ones
    // leaves no overlap. Removal shifts positions in merges_, hence the full rebuild of the index.
    merges_.removeIf([&](const QRect &other) { return block.contains(other); });
    merges_.append(block);
    indexMerges();
    return true;
}

// Stricter than merge: a block that leaves the table or overlaps another is refused, not adjusted,
// and this is checked before the first change. Appending moves no other block, so only the new
// block's cells are indexed.
bool SheetTable::addMerge(const QRect &block)
{
    if (block.isEmpty() || (block.width() == 1 && block.height() == 1)
        || !QRect(0, 0, columns_, rows_).contains(block))
        return false;
    for (int r = block.top(); r <= block.bottom(); ++r)
        for (int c = block.left(); c <= block.right(); ++c)
            if (mergeOfCell_.at(index(r, c)) >= 0)
                return false;
    const int at = int(merges_.size());
    merges_.append(block);
    for (int r = block.top(); r <= block.bottom(); ++r)
        for (int c = block.left(); c <= block.right(); ++c)
            mergeOfCell_[index(r, c)] = at;
    return true;
}

bool SheetTable::split(int row, int column)
{
    if (!contains(row, column))
        return false;
    const int at = mergeOfCell_.at(index(row, column));
    if (at < 0)
        return false;
    merges_.removeAt(at);
    indexMerges();
    return true;
}

void SheetTable::indexMerges()
{
    // fill also resizes the list, so rows_ and columns_ must already hold the new size, and the
    // blocks must lie inside it.
    mergeOfCell_.fill(-1, qsizetype(rows_) * columns_);
    for (int at = 0; at < merges_.size(); ++at) {
        const QRect &block = merges_.at(at);
        for (int r = block.top(); r <= block.bottom(); ++r)
            for (int c = block.left(); c <= block.right(); ++c)
                mergeOfCell_[index(r, c)] = at;
    }
}

void SheetTable::reset(int rows, int columns)
{
    rows = std::clamp(rows, 1, SheetLimits::maxRows);
    columns = std::clamp(columns, 1, SheetLimits::maxColumns);
    // Both counts can be in range and the cells still too many; then the rows give way and the
    // columns stay.
    if (!sizeAllowed(rows, columns))
        rows = int(SheetLimits::maxCells / columns);
    rows_ = rows;
    columns_ = columns;
    cells_ = QList<SheetCell>(qsizetype(rows) * columns);
    rowHeights_ = QList<int>(rows, defaultRowHeight);
    columnWidths_ = QList<int>(columns, defaultColumnWidth);
    merges_.clear();
    mergeOfCell_ = QList<int>(qsizetype(rows) * columns, -1);
    gridLine_ = QColor(0xc0, 0xc0, 0xc0);
}

// After a removal a block may have shrunk to nothing or to one cell, which is no merge. The index
// is rebuilt even when no block goes, because the table's size has changed.
void SheetTable::dropMergesOutside()
{
    merges_.removeIf([](const QRect &block) { return block.isEmpty() || (block.width() == 1 && block.height() == 1); });
    indexMerges();
}

bool SheetTable::insertRows(int at, int count)
{
    at = std::clamp(at, 0, rows_);
    // Near a limit fewer rows than asked are added, still with true as the answer; false means
    // that none were.
    count = std::min<qint64>(count, std::min<qint64>(SheetLimits::maxRows - rows_,
                                                     SheetLimits::maxCells / columns_ - rows_));
    if (count <= 0)
        return false;
    cells_.insert(qsizetype(at) * columns_, qsizetype(count) * columns_, SheetCell());
    rowHeights_.insert(at, count, defaultRowHeight);
    rows_ += count;
    for (QRect &block : merges_) {
        // Inserting 2 rows at 3 moves a block in rows 4-5 to 6-7, stretches 2-4 to 2-6 and leaves
        // 1-2 alone. A block that starts at row 3 itself moves and does not grow.
        if (block.top() >= at)
            block.translate(0, count);
        else if (block.bottom() >= at)
            block.setBottom(block.bottom() + count); // inserted inside: the block takes the new rows in
    }
    indexMerges();
    return true;
}

bool SheetTable::insertColumns(int at, int count)
{
    at = std::clamp(at, 0, columns_);
    count = std::min<qint64>(count, std::min<qint64>(SheetLimits::maxColumns - columns_,
                                                     SheetLimits::maxCells / rows_ - columns_));
    if (count <= 0)
        return false;
    // The new cells fall into each row, so the list is built anew; cell() needs the old columns_
    // until the copying is done.
    QList<SheetCell> grown;
    grown.reserve(qsizetype(rows_) * (columns_ + count));
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            if (c == at)
                grown.insert(grown.size(), count, SheetCell());
            grown.append(cell(r, c));
        }
        // The inner loop ends before columns_, so adding at the right end needs its own step.
        if (at == columns_)
            grown.insert(grown.size(), count, SheetCell());
    }
    cells_ = std::move(grown);
    columnWidths_.insert(at, count, defaultColumnWidth);
    columns_ += count;
    for (QRect &block : merges_) {
        if (block.left() >= at)
            block.translate(count, 0);
        else if (block.right() >= at)
            block.setRight(block.right() + count);
    }
    indexMerges();
    return true;
}

bool SheetTable::removeRows(int at, int count)
{
    if (at < 0 || at >= rows_)
        return false;
    count = std::min(count, rows_ - at);
    if (count <= 0)
        return false;
    if (count == rows_) { // a table keeps one empty row
        const QList<int> widths = columnWidths_;
        const QColor line = gridLine_;
        // reset also puts back the default widths and grid colour, so both are carried over it.
        reset(1, columns_);
        columnWidths_ = widths;
        gridLine_ = line;
        return true;
    }
    cells_.remove(qsizetype(at) * columns_, qsizetype(count) * columns_);
    rowHeights_.remove(at, count);
    rows_ -= count;
    const int end = at + count; // first row after the removed ones
    for (QRect &block : merges_) {
        // Removing rows 2-4 (end is 5) shrinks a block in rows 1-3 to row 1, turns 3-6 into 2-3
        // and moves 7-8 to 4-5. A block in rows 3-4 gets top 2 and bottom 1, so it is empty and
        // dropMergesOutside takes it out.
        const int top = block.top() < at ? block.top() : std::max(at, block.top() - count);
        const int bottom = block.bottom() < at ? block.bottom() : (block.bottom() < end ? at - 1 : block.bottom() - count);
        block.setTop(top);
        block.setBottom(bottom);
    }
    dropMergesOutside();
    return true;
}

bool SheetTable::removeColumns(int at, int count)
{
    if (at < 0 || at >= columns_)
        return false;
    count = std::min(count, columns_ - at);
    if (count <= 0)
        return false;
    if (count == columns_) { // a table keeps one empty column
        const QList<int> heights = rowHeights_;
        const QColor line = gridLine_;
        reset(rows_, 1);
        rowHeights_ = heights;
        gridLine_ = line;
        return true;
    }
    // The removed cells are spread over the rows, so the others are copied out while columns_
    // still has its old value.
    QList<SheetCell> kept;
    kept.reserve(qsizetype(rows_) * (columns_ - count));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            if (c < at || c >= at + count)
                kept.append(cell(r, c));
    cells_ = std::move(kept);
    columnWidths_.remove(at, count);
    columns_ -= count;
    const int end = at + count;
    for (QRect &block : merges_) {
        const int left = block.left() < at ? block.left() : std::max(at, block.left() - count);
        const int right = block.right() < at ? block.right() : (block.right() < end ? at - 1 : block.right() - count);
        block.setLeft(left);
        block.setRight(right);
    }
    dropMergesOutside();
    return true;
}

QRect SheetTable::blockAt(int row, int column) const
{
    const QRect block = mergeAt(row, column);
    return block.isEmpty() ? QRect(column, row, 1, 1) : block;
}

// One corner cell answers for each edge: top left for the left and top lines, top right for the
// right one, bottom left for the bottom one. The other cells along the edge are not asked.
quint8 SheetTable::blockBorders(const QRect &block) const
{
    quint8 out = 0;
    if (hasBorder(block.top(), block.left(), BorderLeft))
        out |= BorderLeft;
    if (hasBorder(block.top(), block.left(), BorderTop))
        out |= BorderTop;
    if (hasBorder(block.top(), block.right(), BorderRight))
        out |= BorderRight;
    if (hasBorder(block.bottom(), block.left(), BorderBottom))
        out |= BorderBottom;
    return out;
}

namespace {
struct Across {
    int dr;
    int dc;
    SheetBorder facing;
};
Across across(SheetBorder side)
{
    switch (side) {
    case BorderLeft: return {0, -1, BorderRight};
    case BorderTop: return {-1, 0, BorderBottom};
    case BorderRight: return {0, 1, BorderLeft};
    case BorderBottom: return {1, 0, BorderTop};
    }
    return {0, 0, side};
}
} // namespace

bool SheetTable::hasBorder(int row, int column, SheetBorder side) const
{
    if (cell(row, column).borders & side)
        return true;
    const Across a = across(side);
    // The right side of cell (2, 3) is also there when (2, 4) holds BorderLeft. At the table's
    // edge there is no neighbour, and contains() keeps the read inside.
    return contains(row + a.dr, column + a.dc) && (cell(row + a.dr, column + a.dc).borders & a.facing);
}

void SheetTable::setBorder(int row, int column, SheetBorder side, bool on)
{
    SheetCell &c = cell(row, column);
    c.borders = on ? quint8(c.borders | side) : quint8(c.borders & ~side);
    const Across a = across(side);
    // Drawing marks this cell alone, but removing must clear both cells, or hasBorder would still
    // find the line on the neighbour.
    if (!on && contains(row + a.dr, column + a.dc)) {
        SheetCell &n = cell(row + a.dr, column + a.dc);
        n.borders = quint8(n.borders & ~a.facing);
    }
}

} // namespace shopdesk
