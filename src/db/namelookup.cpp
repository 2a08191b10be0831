#include "db/namelookup.h"

#include "db/recordset.h"
#include "db/sqlshapes.h"

namespace shopdesk {

namespace {
// Codes per statement: within what every engine binds at once.
constexpr qsizetype batchSize = 500;
} // namespace

NameLookup::NameLookup(QString table, QString codeColumn, QString nameColumn)
    : table_(std::move(table)), codeColumn_(std::move(codeColumn)), nameColumn_(std::move(nameColumn))
{
}

void NameLookup::forget()
{
    names_.clear();
    lookedUp_.clear();
    error_.clear();
}

bool NameLookup::nameCells(DbConnection &db, std::vector<QStringList> &rows, size_t from, int column)
{
    QVariantList unknown;
    for (size_t r = from; r < rows.size(); ++r) {
        const QString &code = rows[r].at(column);
        if (!code.isEmpty() && !lookedUp_.contains(code)) {
            lookedUp_.insert(code);
            unknown << code;
        }
    }
    for (qsizetype i = 0; i < unknown.size(); i += batchSize) {
        RecordSet rs(db);
        rs.openQuery(Sql::matchingAny(table_, codeColumn_, unknown.mid(i, batchSize), {codeColumn_, nameColumn_}));
        for (; !rs.atEnd(); rs.moveNext())
            names_.insert(rs.readText(0), rs.readText(1));
        if (rs.failed()) {
            // Asked again next time rather than taken as nobody's.
            for (const QVariant &code : unknown)
                lookedUp_.remove(code.toString());
            error_ = rs.errorText();
            return false;
        }
    }
    for (size_t r = from; r < rows.size(); ++r) {
        QString &cell = rows[r][column];
        const auto it = names_.constFind(cell);
        if (it != names_.constEnd())
            cell = *it;
    }
    return true;
}

} // namespace shopdesk
