#pragma once
// Pictures chosen to be stored (goods, customers, service orders, camera
// shots): decoded before they are stored, and scaled down past a bound, so
// that a renamed text file, a truncated file or a 50 MB photograph never
// reaches the database as it is.
#include <QByteArray>
#include <QString>

#include <optional>

namespace shopdesk {

// The longest side and the byte size a stored picture keeps as it is; a
// larger one is scaled to the side and stored as JPEG (PNG when it has
// transparency).
inline constexpr int storedPictureSide = 1600;
inline constexpr qsizetype storedPictureBytes = 1024 * 1024;
// Files larger than this are not read at all.
inline constexpr qint64 pictureFileLimit = 64 * 1024 * 1024;

// The bytes to store for a picture: the bytes themselves when they decode
// and fit the bound, re-encoded smaller when they decode but do not fit;
// nothing when they are no picture Qt can decode (or one declaring more
// pixels than it may decode).
std::optional<QByteArray> pictureToStore(const QByteArray &bytes);

// The bytes of a picture file to store; nothing, with the window's message in
// *problem, when the file cannot be read, is too large or is no picture.
std::optional<QByteArray> pictureFileToStore(const QString &path, QString *problem);

} // namespace shopdesk
