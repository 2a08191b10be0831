#pragma once
// What a restore accepts: a sound database of ours that a shop can work
// with. Every table, index and trigger in it must be defined exactly as
// this version creates it (its columns, types and constraints included),
// or as an older version did (without some of the indexes or the search
// index of a table, which the next start adds); nothing else may be in
// it (no view, no trigger or table of its own); SQLite's integrity check
// must pass; and an administrator must be able to log in and put the
// accounts right.
#include <QString>

class QSqlDatabase;

namespace shopdesk {

// Why the open database (read-only) is not one to restore, as the clerk
// reads it; empty when it is.
QString restoreProblem(QSqlDatabase &check);

} // namespace shopdesk
