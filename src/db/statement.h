#pragma once
// A statement and the values bound to its '?' placeholders, in order.
// No value is ever joined into SQL text.
#include <QString>
#include <QVariantList>

namespace shopdesk {

struct Statement {
    QString sql;
    QVariantList values;
    bool isValid() const { return !sql.isEmpty(); }
};

} // namespace shopdesk
