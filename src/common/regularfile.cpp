#include "common/regularfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shopdesk {

namespace {

// "" for a regular file, otherwise what the clerk is told it is.
QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("文件夹");
    if (S_ISFIFO(mode))
        return QStringLiteral("命名管道（FIFO）");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("设备");
    if (S_ISSOCK(mode))
        return QStringLiteral("套接字");
    return QStringLiteral("特殊文件");
}

QString reasonFor(const QString &path, const QString &kind)
{
    return QStringLiteral("%1 是%2，不是普通文件，不能打开。").arg(QDir::toNativeSeparators(path), kind);
}

QString openFailure(const QString &path, int error)
{
    return QStringLiteral("无法打开文件 %1：%2").arg(QDir::toNativeSeparators(path), qt_error_string(error));
}

bool fail(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
    return false;
}

} // namespace

QString notRegularFileReason(const QString &path)
{
    struct stat info {};
    // stat follows links: a link is judged by what it leads to.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const QString kind = kindOf(info.st_mode);
    return kind.isEmpty() ? QString() : reasonFor(path, kind);
}

bool isRegularFile(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool openRegularFile(QFile &file, const QString &path, QString *problem)
{
    if (const QString reason = notRegularFileReason(path); !reason.isEmpty())
        return fail(problem, reason);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(problem, openFailure(path, errno));
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    const int error = errno;
    if (!known || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(problem, known ? reasonFor(path, kindOf(info.st_mode)) : openFailure(path, error));
    }
    // Reads of a regular file never wait anyway; the flag goes so that the
    // file reads as any other.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(problem, openFailure(path, EIO));
    }
    return true;
}

} // namespace shopdesk
