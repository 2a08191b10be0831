#pragma once
// GBK text of version.ini, the category tree and exported text files.
// Converted as GB18030 (a superset of GBK) so every character round-trips.
#include <QByteArray>
#include <QString>

namespace shopdesk {
QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);
} // namespace shopdesk
