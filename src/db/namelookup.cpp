/*
 * Replaces the codes in a list's cells with names in two stages: codes already known at once, the
 * rest after a batched read. NameLookup answers from a map in memory and fills it with statements
 * for the codes asked for or, once there are many, by also walking the table part by part.
 * RowNamer ties one look-up to each column and remembers which cells still wait. Its caller passes
 * each row to nameRow(), may call finishWhenMany() between rows, and ends with finish().
 */
#include "db/namelookup.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/sqlshapes.h"

namespace shopdesk {

namespace {
// Codes per statement: within what every engine binds at once.
constexpr qsizetype batchSize = 500;
// Past this many codes one walk over the table beats statements per batch.
constexpr qsizetype wholeTableAfter = 2000;
// Rows of the table read each time names are asked for meanwhile.
constexpr int partRows = 20000;
// Cells waiting for their names before a list being read looks them up.
constexpr size_t laterCellsAtOnce = 1000;
} // namespace

NameLookup::NameLookup(QString table, QString codeColumn, QString nameColumn)
    : table_(std::move(table)), codeColumn_(std::move(codeColumn)), nameColumn_(std::move(nameColumn))
{
}

// The walk's position is reset along with the names: a later walk starting from an old ID would
// skip the rows before it and still end by taking the whole table as read.
void NameLookup::forget()
{
    names_.clear();
    lookedUp_.clear();
    wholeTable_ = false;
    readAfterId_ = -1;
    error_.clear();
}

// There are three outcomes: a name; no name but settled, so the cell keeps its code; no name and
// not settled, so learn() has to be asked.
std::optional<QStringView> NameLookup::known(const QString &code, bool *settled) const
{
    if (const std::optional<QStringView> name = names_.value(code)) {
        *settled = true;
        return name;
    }
    *settled = wholeTable_ || code.isEmpty() || lookedUp_.contains(code);
    return std::nullopt;
}

bool NameLookup::readPartOfTable(DbConnection &db)
{
    const TableDef *def = findTable(table_);
    const QString id = def ? def->columns.first().name : QString();
    const Statement part = Sql::selectWhere(table_, {id, codeColumn_, nameColumn_}, {Sql::greaterThan(id, readAfterId_)});
    RecordSet rs(db);
    rs.openQuery(part.isValid() ? Statement(db.dialect().limitOffset(part.sql, partRows, 0), part.values) : part);
    int rows = 0;
    for (; !rs.atEnd(); rs.moveNext(), ++rows) {
        // Moves on with each row, so after a read that breaks off midway the next call resumes
        // behind the last row kept. This needs the rows to arrive in rising ID order.
        readAfterId_ = rs.value(0).toLongLong();
        names_.insert(rs.readText(1), rs.readText(2));
    }
    if (rs.failed()) {
        error_ = rs.errorText();
        return false;
    }
    // A part that is not full is the last: 45000 rows come as 20000, 20000 and 5000, while exactly
    // 20000 need a second, empty part to show the end. From then on wholeTable_ settles every
    // code, so the set of codes asked for can go.
    if (rows < partRows) {
        wholeTable_ = true;
        readAfterId_ = -1;
        lookedUp_.clear();
    }
    return true;
}

bool NameLookup::learn(DbConnection &db, const QStringList &codes)
{
    QVariantList unknown;
    for (const QString &code : codes) {
        if (wholeTable_)
            break;
        if (!code.isEmpty() && !lookedUp_.contains(code)) {
            // Noted before the read, which also drops repeats within codes. A failed read has to
            // take the notes back, or known() would call these codes settled.
            lookedUp_.insert(code);
            unknown << code;
        }
    }
    // The set grows over all calls since forget(): 2000 different codes still go out in batches
    // only, and one more starts the walk.
    if (!wholeTable_ && readAfterId_ < 0 && lookedUp_.size() > wholeTableAfter) {
        // Room for every name at once: growing the table step by step costs
        // more than the count.
        const QVariant rows = db.scalar(Sql::countRows(table_));
        names_.reserve(names_.size() + qsizetype(rows.toLongLong()));
        readAfterId_ = 0;
    }
    const auto forgetUnknown = [&] {
        // Asked again next time rather than taken as nobody's.
        for (const QVariant &code : unknown)
            lookedUp_.remove(code.toString());
    };
    // While the walk is under way each call reads one part, even when none of its codes is new.
    if (readAfterId_ >= 0) {
        if (!readPartOfTable(db)) {
            forgetUnknown();
            return false;
        }
        if (wholeTable_)
            return true;
        // Those the part brought need no statement of their own.
        unknown.removeIf([this](const QVariant &code) { return names_.contains(code.toString()); });
    }
    // The walk may not have reached these codes yet, so they are still fetched by statement and
    // this call can answer for them.
    for (qsizetype i = 0; i < unknown.size(); i += batchSize) {
        RecordSet rs(db);
        rs.openQuery(Sql::matchingAny(table_, codeColumn_, unknown.mid(i, batchSize), {codeColumn_, nameColumn_}));
        for (; !rs.atEnd(); rs.moveNext())
            names_.insert(rs.readText(0), rs.readText(1));
        if (rs.failed()) {
            forgetUnknown();
            error_ = rs.errorText();
            return false;
        }
    }
    return true;
}

// The pointers are kept but not owned, so the look-ups must outlive this object.
RowNamer::RowNamer(QList<NameLookup *> lookups) : lookups_(std::move(lookups))
{
    for (int column = 0; column < lookups_.size(); ++column) {
        if (lookups_[column])
            namedColumns_ << column;
    }
}

void RowNamer::nameRow(size_t row, QStringList &cells)
{
    for (const int column : std::as_const(namedColumns_)) {
        if (column >= cells.size())
            continue;
        // Only the position of an unsettled cell is kept. finish() reads the code back from rows,
        // so row must be the index this row gets there, with the code still in the cell.
        QString &cell = cells[column];
        bool settled = false;
        if (const std::optional<QStringView> name = lookups_[column]->known(cell, &settled))
            cell = name->toString();
        else if (!settled)
            later_.emplace_back(row, column);
    }
}

bool RowNamer::finishWhenMany(DbConnection &db, TextRows &rows)
{
    // True can also mean that nothing was done, so finish() is still needed after the last row.
    if (later_.size() < laterCellsAtOnce || !db.dialect().runsBesideOpenCursor())
        return true;
    return finish(db, rows);
}

bool RowNamer::finish(DbConnection &db, TextRows &rows)
{
    // Taken out first, so after a failure the waiting cells are not tried again and keep their
    // codes.
    const std::vector<std::pair<size_t, int>> cells = std::move(later_);
    later_.clear();
    for (int column = 0; column < lookups_.size(); ++column) {
        NameLookup *lookup = lookups_[column];
        if (!lookup)
            continue;
        QStringList codes;
        for (const auto &[row, c] : cells) {
            if (c == column)
                codes << rows.text(row, c);
        }
        if (codes.isEmpty())
            continue;
        if (!lookup->learn(db, codes)) {
            error_ = lookup->errorText();
            return false;
        }
        for (const auto &[row, c] : cells) {
            bool settled = false;
            if (c != column)
                continue;
            if (const std::optional<QStringView> name = lookup->known(rows.text(row, c), &settled))
                rows.setText(row, c, *name);
        }
    }
    return true;
}

} // namespace shopdesk
