/*
 * Keeps a table as blocks of characters, one place per row and one end per cell, counted from the
 * start of its row. Appending writes the cells onto the last block; reading takes the text between
 * two neighbouring ends. As ends are relative to the row, a row can move to another block without
 * changing them. Erased or moved rows leave their old characters behind until the table is
 * cleared.
 */
#include "common/textrows.h"

#include <algorithm>

namespace shopdesk {

namespace {
// Characters of a block: large enough that a long list is a few hundred of
// them, small enough that a short one wastes little.
constexpr qsizetype blockChars = 1 << 16;
} // namespace

void TextRows::clear()
{
    blocks_.clear();
    rows_.clear();
    ends_.clear();
}

void TextRows::reserve(size_t rows)
{
    rows_.reserve(rows);
    ends_.reserve(rows * size_t(columns_));
}

QString &TextRows::blockWithRoom(qsizetype length)
{
    // A row never spans two blocks: when the last one has too little spare capacity a new one
    // starts, sized to the row if that is longer than blockChars.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < length) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(blockChars, length));
    }
    return blocks_.back();
}

// The row's text onto the end of a block, as the next row.
void TextRows::place(const QString &row)
{
    QString &block = blockWithRoom(row.size());
    rows_.push_back({quint32(blocks_.size() - 1), quint32(block.size()), quint32(row.size())});
    block.append(row);
}

void TextRows::append(const QStringList &cells)
{
    const qsizetype n = qMin(cells.size(), qsizetype(columns_));
    qsizetype length = 0;
    for (qsizetype i = 0; i < n; ++i)
        length += cells[i].size();
    QString &block = blockWithRoom(length);
    const qsizetype start = block.size();
    rows_.push_back({quint32(blocks_.size() - 1), quint32(start), quint32(length)});
    // A missing cell repeats the previous end, which makes it empty: "ab" and "c" in three columns
    // give the ends 2, 3, 3.
    for (qsizetype i = 0; i < columns_; ++i) {
        if (i < n)
            block.append(cells[i]);
        ends_.push_back(quint32(block.size() - start));
    }
}

void TextRows::append(TextRows &&other)
{
    Q_ASSERT(other.columns_ == columns_);
    const auto offset = quint32(blocks_.size());
    blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                   std::make_move_iterator(other.blocks_.end()));
    // Only the block numbers shift; starts count within a block and ends within a row.
    for (RowPlace at : other.rows_) {
        at.block += offset;
        rows_.push_back(at);
    }
    ends_.insert(ends_.end(), other.ends_.begin(), other.ends_.end());
    other.clear();
}

void TextRows::erase(size_t row)
{
    if (row >= rows_.size())
        return;
    rows_.erase(rows_.begin() + qsizetype(row));
    const auto first = ends_.begin() + qsizetype(row * size_t(columns_));
    ends_.erase(first, first + columns_);
}

QStringView TextRows::cell(size_t row, int column) const
{
    if (row >= rows_.size() || column < 0 || column >= columns_)
        return {};
    const size_t at = row * size_t(columns_) + size_t(column);
    const quint32 start = column == 0 ? 0 : ends_[at - 1];
    const RowPlace &where = rows_[row];
    return QStringView(blocks_[where.block]).mid(where.start + start, ends_[at] - start);
}

void TextRows::setText(size_t row, int column, QStringView text)
{
    if (row >= rows_.size() || column < 0 || column >= columns_)
        return;
    const size_t first = row * size_t(columns_);
    const size_t at = first + size_t(column);
    const quint32 start = column == 0 ? 0 : ends_[at - 1];
    const quint32 oldLength = ends_[at] - start;
    const RowPlace where = rows_[row];
    // The row's last end is its used length; its room may be larger once a cell was shortened.
    QString changed = QStringView(blocks_[where.block]).mid(where.start, ends_[first + size_t(columns_) - 1]).toString();
    changed.replace(start, oldLength, text.data(), text.size());
    const qint64 shift = text.size() - qint64(oldLength);
    // This cell's end and those after it shift alike: ends 2, 5, 7 become 2, 3, 5 when the second
    // cell shrinks from three characters to one.
    for (size_t i = at; i < first + size_t(columns_); ++i)
        ends_[i] = quint32(qint64(ends_[i]) + shift);
    if (changed.size() <= where.room) {
        std::copy(changed.cbegin(), changed.cend(), blocks_[where.block].begin() + where.start);
        return;
    }
    // Longer than its room: the row moves to the end, its place stays unused.
    place(changed);
    // place() added a row entry but no ends, so this row takes over the new place and the extra
    // entry goes; otherwise rows_ and ends_ would fall out of step.
    rows_[row] = rows_.back();
    rows_.pop_back();
}

QStringList TextRows::cells(size_t row) const
{
    QStringList out;
    for (int c = 0; c < columns_; ++c)
        out << text(row, c);
    return out;
}

} // namespace shopdesk
