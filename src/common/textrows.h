#pragma once
// Rows of text cells kept as one string per row: a list of 150,000 orders of
// twenty columns holds 150,000 strings, not three million, so a long list
// fills about as fast as its rows can be read.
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
    int columns_ = 0;
    std::vector<QString> rows_;   // the cells of a row, one after another
    std::vector<quint32> ends_; // per row, where each of its cells ends
};

} // namespace shopdesk
