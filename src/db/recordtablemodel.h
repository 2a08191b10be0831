#pragma once
// The rows of a report list or grid, as text, in a Qt table model: a list of
// 100,000 rows is one model, not 100,000 × columns widget items.
#include "common/textrows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace shopdesk {

class DbConnection;
class NameLookup;
class RecordSet;
struct Statement;

// code → name of a code table, built once per fill.
using CodeMap = QHash<QString, QString>;

struct ListColumn {
    QString header;
    int width = 80;
    QString source;                 // column of the record set; empty: left blank
    const CodeMap *names = nullptr; // shows the name of a stored code (the code when unknown)
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    NameLookup *lookup = nullptr; // as names, looked up for just the rows read (long lists)
    QString (*shown)(const QString &stored) = nullptr; // what a fill lists for the stored text (an amount grouped)
};

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
    // Read by code that sees only a QAbstractItemModel (exports).
    Q_PROPERTY(bool readFailed READ readFailed)
public:
    explicit RecordTableModel(QObject *parent = nullptr);
    ~RecordTableModel() override;

    void setColumns(const QList<ListColumn> &columns);
    const QList<ListColumn> &columns() const { return columns_; }
    void clear();
    void appendRow(const QStringList &cells);
    // Replaces every row at once (a list built by other means than fill()).
    void setRows(const std::vector<QStringList> &rows);
    // As above, rows of as many columns as the list.
    void setRows(TextRows rows);
    void removeRowAt(int row);
    // Clears the rows and fills them from the record set's current result,
    // from the first row until the end, in the order the database returns.
    // A failed read leaves no rows and sets readFailed(); false then.
    bool fill(RecordSet &records, bool closeAfter = true);
    // Fills from the statement's rows the way a page opens on years of data:
    // the first screen at once, the rest in slices from the event loop, the
    // list growing as they come while the clerk scrolls or searches.
    // fillEnded() says when the list is whole or could not be read (before
    // this returns when the rows fit in the first slice or the statement
    // fails). A new fill, clear() or setRows() abandons the rest of the last.
    // False when the statement or the first rows could not be read.
    // With keep, only the rows it keeps are listed, each decided from the
    // cursor's row before the rest of it is read (a rule the database
    // cannot apply); the first screen is the first rows kept.
    using RowFilter = std::function<bool(const RecordSet &)>;
    bool fillInSlices(DbConnection &db, const Statement &statement, RowFilter keep = {});
    // Whether rows of the last fill are still to come.
    bool filling() const { return bool(pending_); }
    // Reads the rest now: for code that needs every row (a count, a search
    // of the list). Code that sees only an item model reads the rest the
    // Qt way, fetchMore() while canFetchMore(); a view fetches the next
    // slice at once when the clerk scrolls to the end. Called from a slot of
    // the list's own change signals, neither reads: the slices come on from
    // the event loop as before.
    void finishFill();
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && filling(); }
    void fetchMore(const QModelIndex &parent) override;
    // Rows read before a slice fill first shows the list.
    static constexpr int firstSliceRows = 100;

    // True when the last fill could not read the rows: the list is not the
    // table's content, and the window shows the read-failure message.
    bool readFailed() const { return readFailed_; }
    QString readError() const { return readError_; }

    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    int columnOf(const QString &header) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // Marks the current fill as failed (a statement that could not be built
    // or opened); empties the rows.
    void setReadFailure(const QString &text);
    void clearReadFailure();
    // Stops reading the rest of a slice fill, keeping the rows it has.
    void abandonFill();

signals:
    void fillEnded(bool whole);

private:
    struct PendingRead;
    class Telling;
    // Reads rows onto the end of `into` until the rows end, `maxRows` are
    // read or `budgetMs` has passed (-1: no limit); false when a read failed.
    bool readRows(PendingRead &read, TextRows &into, int maxRows, qint64 budgetMs);
    void startRead(PendingRead &read, RecordSet &records, DbConnection *db) const;
    // Reads on for budgetMs (-1: to the end) and shows what it read; ends
    // the fill at the last row or a failure, else lets the next slice come.
    void readOn(qint64 budgetMs);
    void readNextSlice();
    void appendSlice(TextRows slice);
    void forgetNames();

    QList<ListColumn> columns_;
    bool readFailed_ = false;
    QString readError_;
    TextRows rows_;
    std::unique_ptr<PendingRead> pending_;
    QTimer sliceTimer_;
    bool telling_ = false; // see Telling
};


// The look-up of each column (null where it shows no names).
QList<NameLookup *> nameLookupsOf(const QList<ListColumn> &columns);

// code → name over a whole code table; where a code appears twice the last
// row in table order wins.
CodeMap loadCodeMap(DbConnection &db, const QString &table, const QString &codeColumn, const QString &nameColumn);
// The 编号 of the first row (table order) of 客户 or 员工 whose 姓名 equals
// the name, or "" when none does.
QString codeForName(DbConnection &db, const QString &table, const QString &name);

} // namespace shopdesk
