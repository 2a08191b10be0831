#pragma once
// The supply platform's tables as this client reads and writes them. They
// live in the platform's database, never in the shop's: tableDefinitions()
// and findTable() do not know them, and the statement builder is handed
// these definitions instead (Sql::selectWhere(const TableDef &, ...) and the
// like), so the platform's statements are checked and bound like the shop's.
#include "db/schema.h"

#include <QList>
#include <QString>

namespace shopdesk {

namespace PlatformTables {
inline const QString userName = QStringLiteral("User_name");
inline const QString grade = QStringLiteral("Grade");
inline const QString mainclass = QStringLiteral("Mainclass");
inline const QString secondclass = QStringLiteral("Secondclass");
inline const QString library = QStringLiteral("Library");
} // namespace PlatformTables

// The accounts: login, profile, pictures, level, experience and coins.
const TableDef &platformAccounts();
// The levels: name holds, as text, the experience that reaching the level
// with that ID takes.
const TableDef &platformGrades();
// The catalogue: main categories, sub-categories (ParentID: zid of a main
// category or ID of another sub-category) and goods (ParentID: their
// sub-category).
const TableDef &platformMainCategories();
const TableDef &platformSubCategories();
const TableDef &platformGoods();

// All of them, in the order above.
const QList<TableDef> &platformTableDefinitions();

} // namespace shopdesk
