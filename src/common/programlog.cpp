#include "common/programlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace shopdesk {

namespace {

QMutex logLock;
QtMessageHandler previousHandler = nullptr;
std::unique_ptr<QFile> logFile;
LogRotation logRotation;
bool installed = false;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "info";
}

// shopdesk.log -> .1 -> .2 ...; the oldest goes.
void rotate()
{
    const QString path = logFile->fileName();
    logFile->close();
    QFile::remove(path + u'.' + QString::number(logRotation.keptFiles));
    for (int i = logRotation.keptFiles - 1; i >= 1; --i)
        QFile::rename(path + u'.' + QString::number(i), path + u'.' + QString::number(i + 1));
    if (logRotation.keptFiles > 0)
        QFile::rename(path, path + QStringLiteral(".1"));
    else
        QFile::remove(path);
    logFile->open(QIODevice::WriteOnly | QIODevice::Append);
}

void writeToLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&logLock);
        if (logFile && logFile->isOpen()) {
            logFile->write((logLine(type, message) + u'\n').toUtf8());
            logFile->flush();
            if (logFile->size() > logRotation.maxBytes)
                rotate();
        }
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

QString programLogPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/shopdesk/shopdesk.log");
}

QString logLine(QtMsgType type, const QString &message)
{
    static const QRegularExpression secret(QStringLiteral("\\b(password|passwd|pwd)(\\s*=\\s*)('[^']*'|\"[^\"]*\"|[^\\s;,]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString text = message;
    text.replace(secret, QStringLiteral("\\1\\2***"));
    // One message, one line.
    text.replace(u'\n', QStringLiteral(" / "));
    text.remove(u'\r');
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u' '
        + QLatin1String(levelName(type)) + u' ' + text;
}

bool installProgramLog(const QString &path, LogRotation rotation)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QMutexLocker locker(&logLock);
        logFile = std::move(file);
        logRotation = rotation;
    }
    if (!installed) {
        previousHandler = qInstallMessageHandler(writeToLog);
        installed = true;
    }
    return true;
}

bool programLogInstalled() { return installed; }

void uninstallProgramLog()
{
    if (installed) {
        qInstallMessageHandler(previousHandler);
        previousHandler = nullptr;
        installed = false;
    }
    QMutexLocker locker(&logLock);
    logFile.reset();
}

} // namespace shopdesk
