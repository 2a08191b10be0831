#pragma once
// The entries of a search combo as data: each caption names the column it
// searches. One array per search box fills the combo and picks the column
// of the statement, so the two cannot disagree.
#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

struct SearchEntry {
    SearchEntry(const QString &caption, const QString &column, const QString &codeTable = {},
                const QString &codeColumn = {}, const QString &nameColumn = {})
        : caption(caption), column(column), codeTable(codeTable), codeColumn(codeColumn), nameColumn(nameColumn)
    {
    }

    QString caption; // text of the combo entry
    QString column;  // column searched
    // When the column holds a code, the code table whose names the typed
    // text is matched against as well (empty: the column alone).
    QString codeTable;
    QString codeColumn;
    QString nameColumn;
};

QStringList searchCaptions(const QList<SearchEntry> &entries);
// The entry with that caption, or nullptr.
const SearchEntry *findSearchEntry(const QList<SearchEntry> &entries, const QString &caption);

} // namespace shopdesk
