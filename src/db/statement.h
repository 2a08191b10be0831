#pragma once
// A statement and the values bound to its '?' placeholders, in order.
// No value is ever joined into SQL text.
#include <QString>
#include <QVariantList>
#include <utility>

namespace shopdesk {

struct Statement {
    Statement() = default;
    Statement(QString sqlText, QVariantList boundValues = {}, QString why = {})
        : sql(std::move(sqlText)), values(std::move(boundValues)), error(std::move(why))
    {
    }

    QString sql;
    QVariantList values;
    // Why the statement could not be built (a value too long for its
    // column, an unknown table or column); empty for a valid statement.
    QString error;

    bool isValid() const { return !sql.isEmpty(); }
    static Statement invalid(const QString &why) { return {QString(), {}, why}; }
};

} // namespace shopdesk
