#pragma once
// Files the program did not write itself (an old data file to import, a
// backup to restore, a picture the clerk chose, version.ini, a table file)
// may name anything the file system holds. Opening a FIFO waits for a writer
// for ever, a device may never end and a folder holds no data, so only a
// regular file is opened.
#include <QString>

class QFile;

namespace shopdesk {

// Why path cannot be read as a file ("X 是命名管道（FIFO），不是普通文件，不能打开。"),
// or "" when it names a regular file (links are followed) or nothing at all.
QString notRegularFileReason(const QString &path);
bool isRegularFile(const QString &path);

// Opens path for reading once notRegularFileReason has nothing against it.
// The open itself never waits (O_NONBLOCK) and what it opened is checked
// again, so a FIFO put in the file's place after the check is refused too.
// False on failure, with the message in *problem when given: the reason above
// or "无法打开文件 X：<the system's error>".
bool openRegularFile(QFile &file, const QString &path, QString *problem = nullptr);

} // namespace shopdesk
