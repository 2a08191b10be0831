#pragma once
// Rows of text cells kept one after another in large blocks of text: a list
// of 150,000 orders of twenty columns holds a few hundred strings, not three
// million (nor 150,000), so a long list fills and goes about as fast as its
// rows can be read.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace shopdesk {

class TextRows {
public:
    explicit TextRows(int columns = 0) : columns_(columns) {}

    int columnCount() const { return columns_; }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear();
    void reserve(size_t rows);

    // Adds a row of the cells; missing cells are empty, extra ones dropped.
    void append(const QStringList &cells);
    // Moves the rows of other (of the same columns) onto the end.
    void append(TextRows &&other);
    void erase(size_t row);

    // Empty outside the rows or columns.
    QStringView cell(size_t row, int column) const;
    QString text(size_t row, int column) const { return cell(row, column).toString(); }
    void setText(size_t row, int column, QStringView text);
    QStringList cells(size_t row) const;

private:
    // Where a row's cells lie: from start in a block, room characters for
    // them (a cell changed to a longer text moves the row to the last block).
    struct RowPlace {
        quint32 block;
        quint32 start;
        quint32 room;
    };
    // The block a row of that length goes onto the end of.
    QString &blockWithRoom(qsizetype length);
    void place(const QString &row);

    int columns_ = 0;
    std::vector<QString> blocks_;  // rows' cells, one after another, never outgrowing their capacity
    std::vector<RowPlace> rows_;
    std::vector<quint32> ends_; // per row, where each of its cells ends (from the row's start)
};

} // namespace shopdesk
