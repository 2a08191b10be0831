#pragma once
// Exporting a report list as tab-separated GBK text (users open it in Excel,
// so they usually give it an .XLS name).
#include <QString>

class QAbstractItemModel;
class QWidget;

namespace shopdesk {

// Writes the header line and every row of model to path, each cell followed
// by a tab, lines ending in CR LF. A tab or line break inside a cell becomes
// a blank; a character that GBK lacks becomes "?". Tells the user and
// returns false when the file cannot be opened or written.
bool exportListToText(const QAbstractItemModel &model, const QString &path, bool showProgress,
                      QWidget *parent = nullptr);

// The percent shown before writing row (0-based) of rows.
int exportPercent(qsizetype row, qsizetype rows);

} // namespace shopdesk
