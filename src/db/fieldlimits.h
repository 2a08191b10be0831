#pragma once
// How many characters a text column holds, and the message for a text that
// is longer, so that a long entry is refused with a clear word instead of a
// failed write.
#include <QString>

namespace shopdesk {

// Characters the column holds; -1 when it has no limit (memo) or is unknown.
int columnLimit(const QString &table, const QString &column);
// "<caption>不能超过N个字！" when the text is longer than the column holds,
// else empty.
QString tooLongProblem(const QString &table, const QString &column, const QString &caption, const QString &text);

} // namespace shopdesk
