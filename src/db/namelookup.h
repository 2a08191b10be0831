#pragma once
// The names a list shows for stored codes (客户 编号 → 姓名), read for just
// the codes of the rows listed, in batches, and kept until forgotten: a
// search that lists two orders looks up two customers, not fifty thousand.
// A list that names thousands reads the whole table once instead, a part
// each time it asks, so that no read holds the window for long.
#include "common/textmap.h"
#include "common/textrows.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace shopdesk {

class DbConnection;

class NameLookup {
public:
    NameLookup(QString table, QString codeColumn, QString nameColumn);

    // Starts afresh: names may have changed since the last list.
    void forget();
    // The name of a code already read, or none; *settled tells whether the
    // code needs no reading (read before, empty, or not in the table). The
    // name is valid until the next learn() or forget().
    std::optional<QStringView> known(const QString &code, bool *settled) const;
    // Reads the names of codes not asked for before (codes may repeat);
    // where a code appears twice the last row in table order wins. False
    // (errorText()) when the names could not be read.
    bool learn(DbConnection &db, const QStringList &codes);
    QString errorText() const { return error_; }

private:
    QString table_;
    QString codeColumn_;
    QString nameColumn_;
    TextMap names_;
    // Reads the next part of the whole table; false when it fails.
    bool readPartOfTable(DbConnection &db);

    QSet<QString> lookedUp_;
    bool wholeTable_ = false; // every name read: a list of most of the codes
    qint64 readAfterId_ = -1; // reading the whole table: the rows after this ID come next
    QString error_;
};

// Names the cells of rows as they are read: a code already known at once,
// while the row is at hand; the others once the read is over and their
// names have been read in one go.
// An empty code, or one no row has, stays as it is.
class RowNamer {
public:
    // The look-up of each column; null where the column shows no names.
    explicit RowNamer(QList<NameLookup *> lookups);
    // The cells of rows[row], as the row is being read.
    void nameRow(size_t row, QStringList &cells);
    // Names the cells left for later; false (errorText()) when their names
    // could not be read.
    bool finish(DbConnection &db, TextRows &rows);
    // finish() once many cells wait, while the rows are still being read,
    // where the engine runs a statement beside an open cursor: the first
    // rows teach the names most of the rest repeat.
    bool finishWhenMany(DbConnection &db, TextRows &rows);
    QString errorText() const { return error_; }

private:
    QList<NameLookup *> lookups_;
    QList<int> namedColumns_; // those with a look-up
    std::vector<std::pair<size_t, int>> later_;
    QString error_;
};

} // namespace shopdesk
