#pragma once
// The table files (.egd) of the general printing window: a versioned JSON
// document that holds a whole SheetTable, kept in the folder egd/ of the
// run directory.
//
// Loading checks every part of a file against the table's limits and
// refuses anything unknown, so a damaged or hostile file is refused as a
// whole, after reading at most maxFileBytes.
#include "genprint/sheettable.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace shopdesk {

namespace EgdFile {
inline constexpr int formatVersion = 1;
inline constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
inline constexpr int maxNameLength = 100;
// What the file system takes for one file name, in bytes of UTF-8.
inline constexpr int maxFileNameBytes = 255;

// Told now and then how far a load has come (0 … 100); answering false stops
// the load, which then gives nothing.
using Progress = std::function<bool(int percent)>;

QByteArray toJson(const SheetTable &table);
// Nothing for any document that is not a valid table file.
std::optional<SheetTable> fromJson(const QByteArray &bytes, const Progress &progress = {});

// Written whole or not at all (an existing file stays as it was on failure).
// A file or folder that is a link is neither written nor read: it could
// lead outside the run directory.
bool save(const SheetTable &table, const QString &filePath);
std::optional<SheetTable> load(const QString &filePath, const Progress &progress = {});

// run directory + "/egd"
QString folder(const QString &runDirectory);
// Creates the folder when missing; false when it cannot be made.
bool makeFolder(const QString &runDirectory);
// The names of the table files in the folder ("*.egd", regular files only,
// none when the folder is a link), sorted.
QStringList fileNames(const QString &runDirectory);

// "新建文件" followed by the minute and the second, unpadded (14:05:09 → 新建文件59).
QString proposedName(const QDateTime &moment);
// Why a name typed for a new file cannot be used, or "" when it can: no
// path separators, "..", control characters, nothing empty, over
// maxNameLength characters or, as a file name, over maxFileNameBytes.
QString nameProblem(const QString &name);
// The file name for a typed name: ".egd" appended unless it is there.
QString fileNameFor(const QString &name);
} // namespace EgdFile

} // namespace shopdesk
