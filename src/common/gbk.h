#pragma once
// GBK text of version.ini, the category tree and exported text files.
#include <QByteArray>
#include <QString>

namespace shopdesk {
// Converted as GB18030 (a superset of GBK) so every character round-trips.
QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);
// GBK as Windows reads it (code page 936), for files that other programs
// open: a character it lacks becomes "?" rather than a four-byte GB18030
// code that such a reader shows as garbage.
QByteArray toStrictGbk(const QString &text);
// Whether fromGbk takes every byte as part of a character (GB18030), with
// none that it would have to replace.
bool isValidGbk(const QByteArray &bytes);
} // namespace shopdesk
