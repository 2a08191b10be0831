#pragma once
// Every difference between the database engines lives here: column types,
// autonumbers, row limits, case-insensitive like, locking reads.
#include <QString>
#include <QStringList>

namespace shopdesk {

enum class Engine { Sqlite, Postgres, SqlServer };

enum class ColumnType { AutoId, Text50, Text255, Memo, Binary, DateTime };

class Dialect {
public:
    explicit Dialect(Engine engine = Engine::Sqlite) : engine_(engine) {}
    Engine engine() const { return engine_; }

    QString columnType(ColumnType type) const;
    // "select * from T where cond" limited to n rows, skipping offset rows.
    QString limitOffset(const QString &selectWithoutLimit, int limit, int offset) const;
    // like that ignores letter case on every engine, with '\' as the escape.
    QString likeClause(const QString &column) const;
    // The same on a column that may not be text (ID and the like).
    QString likeClauseOnAny(const QString &column) const;
    // "select columns from table where ID=?" that locks the row it reads
    // until the transaction ends (read-modify-write of stock and balances).
    QString lockingSelect(const QString &columns, const QString &table) const;
    // Statements around inserts that give the autonumber column explicit
    // values (seed rows), so later inserts continue after them.
    QStringList beforeExplicitIds(const QString &table) const;
    QStringList afterExplicitIds(const QString &table) const;

private:
    Engine engine_;
};

// The contains-search pattern for a value typed by the user: its own %, _ and
// \ match literally.
QString containsPattern(const QString &typed);
QString escapeLike(const QString &typed);

} // namespace shopdesk
