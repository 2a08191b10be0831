/*
 * Looks a column's type up in the schema and turns its character limit into a refusal text; an
 * unknown table or column, or a type without a limit, lets any text pass.
 */
#include "db/fieldlimits.h"

#include "db/schema.h"

namespace shopdesk {

int columnLimit(const QString &table, const QString &column)
{
    const TableDef *def = findTable(table);
    if (!def)
        return -1;
    for (const ColumnDef &c : def->columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        switch (c.type) {
        case ColumnType::Text50: return 50;
        case ColumnType::Text255: return 255;
        default: return -1;
        }
    }
    return -1;
}

QString tooLongProblem(const QString &table, const QString &column, const QString &caption, const QString &text)
{
    const int limit = columnLimit(table, column);
    // A text of exactly the limit fits: 50 pass in a Text50 column, 51 do not.
    if (limit < 0 || text.size() <= limit)
        return {};
    return QStringLiteral("%1不能超过%2个字！").arg(caption).arg(limit);
}

} // namespace shopdesk
