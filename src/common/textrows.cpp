/*
 * Keeps each row as one joined string, with columns_ end offsets per row in the flat array ends_.
 * The cell at row r and column c ends at ends_[r * columns_ + c] and starts where the cell before
 * it ends, or at 0 in column 0. A change to rows_ must be matched in ends_, or later rows are cut
 * at the wrong places.
 */
#include "common/textrows.h"

namespace shopdesk {

void TextRows::clear()
{
    rows_.clear();
    ends_.clear();
}

void TextRows::reserve(size_t rows)
{
    rows_.reserve(rows);
    ends_.reserve(rows * size_t(columns_));
}

void TextRows::append(const QStringList &cells)
{
    const qsizetype n = qMin(cells.size(), qsizetype(columns_));
    qsizetype length = 0;
    for (qsizetype i = 0; i < n; ++i)
        length += cells[i].size();
    QString row;
    row.reserve(length);
    for (qsizetype i = 0; i < columns_; ++i) {
        if (i < n)
            row.append(cells[i]);
        // With three columns, "ab" and "c" give the row "abc" and the ends 2, 3, 3: a missing cell
        // repeats the previous end and so reads as empty.
        ends_.push_back(quint32(row.size()));
    }
    rows_.push_back(std::move(row));
}

void TextRows::append(TextRows &&other)
{
    Q_ASSERT(other.columns_ == columns_);
    rows_.insert(rows_.end(), std::make_move_iterator(other.rows_.begin()), std::make_move_iterator(other.rows_.end()));
    // Offsets count from the start of their own row, so they need no adjusting here.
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
    return QStringView(rows_[row]).mid(start, ends_[at] - start);
}

void TextRows::setText(size_t row, int column, QStringView text)
{
    if (row >= rows_.size() || column < 0 || column >= columns_)
        return;
    const size_t at = row * size_t(columns_) + size_t(column);
    const quint32 start = column == 0 ? 0 : ends_[at - 1];
    const quint32 oldLength = ends_[at] - start;
    rows_[row].replace(start, oldLength, text.data(), text.size());
    // Signed, since a shorter text moves the ends back: "x" in place of "ab" turns the ends 2, 3,
    // 3 into 1, 2, 2. Other rows are unaffected.
    const qint64 shift = text.size() - qint64(oldLength);
    for (size_t i = at; i < (row + 1) * size_t(columns_); ++i)
        ends_[i] = quint32(qint64(ends_[i]) + shift);
}

QStringList TextRows::cells(size_t row) const
{
    QStringList out;
    for (int c = 0; c < columns_; ++c)
        out << text(row, c);
    return out;
}

} // namespace shopdesk
