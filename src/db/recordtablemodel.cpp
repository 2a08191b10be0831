#include "db/recordtablemodel.h"

#include "db/dbconnection.h"
#include "db/namelookup.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/statement.h"

#include <QElapsedTimer>

namespace shopdesk {

namespace {
// A slice of a slice fill reads this long before the list shows it and the
// window answers the clerk again: short enough that a view laying out a few
// hundred thousand rows after it still keeps the window within 0.1 s.
constexpr qint64 sliceBudgetMs = 25;
} // namespace

struct RecordTableModel::PendingRead {
    std::unique_ptr<RecordSet> owned; // a slice fill's own cursor
    RecordSet *records = nullptr;
    DbConnection *db = nullptr;
    QList<int> sourceIndex;      // per list column, the cursor's column or -1
    QList<NameLookup *> lookups; // per list column
    RowFilter keep;              // empty: every row
    QString error;               // why the rows could not be read
};

// While it lives the views are being told of a change of the rows (from its
// begin… to its end… call). Rows are never read on then: a proxy, view or
// model tester may call fetchMore() from its slots, when the rows told of
// may not be in place yet, and whoever is told after that slot would miss or
// double rows. Once told, the slices of a fill read on from the event loop.
class RecordTableModel::Telling {
public:
    explicit Telling(RecordTableModel &model) : model_(model), outermost_(!model.telling_) { model.telling_ = true; }
    ~Telling()
    {
        if (!outermost_)
            return;
        model_.telling_ = false;
        if (model_.pending_)
            model_.sliceTimer_.start();
    }
    Telling(const Telling &) = delete;
    Telling &operator=(const Telling &) = delete;

private:
    RecordTableModel &model_;
    const bool outermost_;
};

RecordTableModel::RecordTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    // An interval of 0 fires as soon as the event loop runs again. Being single-shot, the timer
    // runs on only when readOn() finds rows left and restarts it.
    sliceTimer_.setSingleShot(true);
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &RecordTableModel::readNextSlice);
}

// The connection may still hold a callback into this model, which has to be withdrawn before the
// model goes.
RecordTableModel::~RecordTableModel() { abandonFill(); }

void RecordTableModel::setColumns(const QList<ListColumn> &columns)
{
    abandonFill();
    const Telling telling(*this);
    beginResetModel();
    columns_ = columns;
    rows_ = TextRows(int(columns.size()));
    endResetModel();
}

void RecordTableModel::clear()
{
    abandonFill();
    const Telling telling(*this);
    beginResetModel();
    rows_.clear();
    clearReadFailure();
    endResetModel();
}

void RecordTableModel::appendRow(const QStringList &cells)
{
    // After the rows still to come, not among them.
    finishFill();
    const int r = int(rows_.size());
    const Telling telling(*this);
    beginInsertRows({}, r, r);
    rows_.append(cells);
    endInsertRows();
}

void RecordTableModel::setRows(const std::vector<QStringList> &rows)
{
    TextRows packed(int(columns_.size()));
    packed.reserve(rows.size());
    for (const QStringList &cells : rows)
        packed.append(cells);
    setRows(std::move(packed));
}

void RecordTableModel::setRows(TextRows rows)
{
    Q_ASSERT(rows.columnCount() == columns_.size());
    abandonFill();
    const Telling telling(*this);
    beginResetModel();
    rows_ = std::move(rows);
    clearReadFailure();
    endResetModel();
}

void RecordTableModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    const Telling telling(*this);
    beginRemoveRows({}, row, row);
    rows_.erase(size_t(row));
    endRemoveRows();
}

void RecordTableModel::setReadFailure(const QString &text)
{
    const Telling telling(*this);
    beginResetModel();
    rows_.clear();
    readFailed_ = true;
    readError_ = text;
    endResetModel();
}

void RecordTableModel::clearReadFailure()
{
    readFailed_ = false;
    readError_.clear();
}

bool RecordTableModel::readRows(PendingRead &read, TextRows &into, int maxRows, qint64 budgetMs)
{
    RecordSet &records = *read.records;
    const int n = int(columns_.size());
    // Per list column its place in the cursor, its code names and how it is shown, at hand.
    struct Source {
        int index;
        const CodeMap *names;
        QString (*shown)(const QString &);
    };
    std::vector<Source> sources;
    sources.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        sources.push_back({read.sourceIndex.at(i), columns_.at(i).names, columns_.at(i).shown});
    RowNamer namer(read.lookups);
    QElapsedTimer clock;
    clock.start();
    // One row's cells, reused: the list keeps them packed, not one by one.
    QStringList cells(n);
    int count = 0;
    // The clock is read every 256 rows looked at, kept or not.
    for (int seen = 1; !records.atEnd() && (maxRows < 0 || count < maxRows); ++seen) {
        if (budgetMs >= 0 && (seen & 255) == 0 && clock.elapsed() >= budgetMs)
            break;
        if (read.keep && !read.keep(records)) {
            records.moveNext();
            continue;
        }
        ++count;
        for (int i = 0; i < n; ++i) {
            const Source &source = sources[size_t(i)];
            QString &text = cells[i];
            text = source.index < 0 ? QString() : records.readText(source.index);
            if (source.names) {
                const auto it = source.names->constFind(text);
                if (it != source.names->constEnd())
                    text = *it;
            }
            if (source.shown)
                text = source.shown(text);
        }
        namer.nameRow(into.size(), cells);
        into.append(cells);
        records.moveNext();
        if (!namer.finishWhenMany(*read.db, into)) {
            read.error = namer.errorText();
            return false;
        }
    }
    if (records.failed()) {
        read.error = records.errorText();
        return false;
    }
    if (!namer.finish(*read.db, into)) {
        read.error = namer.errorText();
        return false;
    }
    return true;
}

// A column with no source, or one the cursor does not have, gets -1 and shows empty cells.
void RecordTableModel::startRead(PendingRead &read, RecordSet &records, DbConnection *db) const
{
    read.records = &records;
    read.db = db;
    for (const ListColumn &c : columns_)
        read.sourceIndex << (c.source.isEmpty() ? -1 : records.columnIndex(c.source));
    read.lookups = nameLookupsOf(columns_);
}

// Called once per fill, not per slice, so later slices profit from the names earlier ones read.
void RecordTableModel::forgetNames()
{
    for (const ListColumn &c : columns_) {
        if (c.lookup)
            c.lookup->forget();
    }
}

bool RecordTableModel::fill(RecordSet &records, bool closeAfter)
{
    abandonFill();
    forgetNames();
    const Telling telling(*this);
    beginResetModel();
    rows_.clear();
    clearReadFailure();
    PendingRead read;
    startRead(read, records, records.connection());
    bool whole = !records.failed();
    if (whole && records.moveFirst())
        whole = readRows(read, rows_, -1, -1);
    if (!whole) {
        // A short list would pass for the whole table.
        rows_.clear();
        readFailed_ = true;
        readError_ = records.failed() ? records.errorText() : read.error;
    }
    if (closeAfter)
        records.close();
    endResetModel();
    return !readFailed_;
}

bool RecordTableModel::fillInSlices(DbConnection &db, const Statement &statement, RowFilter keep)
{
    abandonFill();
    forgetNames();
    auto read = std::make_unique<PendingRead>();
    read->keep = std::move(keep);
    read->owned = std::make_unique<RecordSet>(db);
    RecordSet &records = *read->owned;
    const bool opened = records.openQuery(statement);
    TextRows first(int(columns_.size()));
    bool whole = opened;
    if (opened) {
        startRead(*read, records, &db);
        // Where a statement cannot run beside an open cursor, there are no
        // slices: the names are looked up once every row is read.
        const int firstRows = db.dialect().runsBesideOpenCursor() ? firstSliceRows : -1;
        if (records.moveFirst())
            whole = readRows(*read, first, firstRows, -1);
    }
    if (!whole) {
        // A short list would pass for the whole table.
        setReadFailure(opened ? read->error : records.errorText());
        emit fillEnded(false);
        return false;
    }
    const bool rest = !records.atEnd();
    // The rest is pending before the new rows are told of: a view or proxy
    // that asks canFetchMore() on the reset learns that more is to come.
    if (rest)
        pending_ = std::move(read);
    else
        records.close();
    {
        const Telling telling(*this);
        beginResetModel();
        rows_ = std::move(first);
        clearReadFailure();
        endResetModel();
    }
    if (!rest) {
        emit fillEnded(true);
        return true;
    }
    // Unless a slot of the reset filled or cleared the list again.
    if (pending_)
        pending_->db->setUnfinishedRead(this, [this] { finishFill(); });
    return true;
}

void RecordTableModel::readOn(qint64 budgetMs)
{
    if (telling_)
        return; // see Telling
    sliceTimer_.stop();
    TextRows slice(int(columns_.size()));
    const bool read = readRows(*pending_, slice, -1, budgetMs);
    if (read && !pending_->records->atEnd()) {
        appendSlice(std::move(slice));
        sliceTimer_.start();
        return;
    }
    // The fill ends before its last rows show: a slot told of them finds
    // nothing more to fetch.
    const QString error = pending_->error;
    abandonFill();
    if (!read) {
        // Half a list would pass for the whole table.
        setReadFailure(error);
        emit fillEnded(false);
        return;
    }
    appendSlice(std::move(slice));
    emit fillEnded(true);
}

void RecordTableModel::appendSlice(TextRows slice)
{
    if (slice.empty())
        return;
    const int first = int(rows_.size());
    const Telling telling(*this);
    beginInsertRows({}, first, first + int(slice.size()) - 1);
    rows_.append(std::move(slice));
    endInsertRows();
}

void RecordTableModel::readNextSlice()
{
    if (pending_)
        readOn(sliceBudgetMs);
}

// The view asks for more when it is scrolled to the end; this takes the next slice without waiting
// for the timer.
void RecordTableModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        readNextSlice();
}

void RecordTableModel::finishFill()
{
    // Without a budget readOn() reaches the last row or a failure, so either way endFill() closes
    // this read.
    if (pending_)
        readOn(-1);
}

void RecordTableModel::abandonFill()
{
    // Callers need not ask whether a read is pending. A dropped fill emits no fillEnded() from
    // here.
    if (!pending_)
        return;
    sliceTimer_.stop();
    // Goes through pending_ to reach the connection and the cursor, so both are released before
    // the reset.
    pending_->db->dropUnfinishedRead(this);
    pending_->records->close();
    pending_.reset();
}

QString RecordTableModel::text(int row, int column) const
{
    if (row < 0)
        return QString();
    return rows_.text(size_t(row), column);
}

void RecordTableModel::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns_.size())
        return;
    rows_.setText(size_t(row), column, text);
    const Telling telling(*this);
    emit dataChanged(index(row, column), index(row, column));
}

int RecordTableModel::columnOf(const QString &header) const
{
    // Where two columns share a header, the first one is found.
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].header == header)
            return i;
    }
    return -1;
}

// A valid parent is a cell, and cells of a table have no children.
int RecordTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RecordTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The tooltip repeats the text, so a cell cut off by a narrow column can be read whole.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[index.column()].alignment);
    return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers are left to Qt, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[section].header;
    return {};
}

QList<NameLookup *> nameLookupsOf(const QList<ListColumn> &columns)
{
    // Columns without a look-up keep their null entry, because RowNamer takes the position in this
    // list as the column number.
    QList<NameLookup *> out;
    for (const ListColumn &c : columns)
        out << c.lookup;
    return out;
}

CodeMap loadCodeMap(DbConnection &db, const QString &table, const QString &codeColumn, const QString &nameColumn)
{
    CodeMap map;
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectAll(table, {codeColumn, nameColumn})))
        return map;
    while (!rs.atEnd()) {
        // A code that appears twice keeps the name read last.
        map.insert(rs.readText(0), rs.readText(1));
        rs.moveNext();
    }
    return map;
}

QString codeForName(DbConnection &db, const QString &table, const QString &name)
{
    // Gives the first match when several rows share the name. An empty result means no match or a
    // query that could not run.
    RecordSet rs(db);
    if (!rs.openQuery(Sql::exactMatch(table, QStringLiteral("姓名"), name, {QStringLiteral("编号")})) || rs.atEnd())
        return QString();
    return rs.readText(0);
}

} // namespace shopdesk
