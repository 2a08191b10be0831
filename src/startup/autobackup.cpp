/*
 * Names, takes and prunes the automatic database snapshots. The moment a snapshot was taken lives
 * only in its file name, so autoBackupName() and autoBackupMoment() must stay exact inverses:
 * pruning parses the names in the folder, picks moments by the rules and rebuilds the names to
 * delete. takeAutoBackup() prunes only after the new snapshot was written and checked, so a failed
 * run costs no older one.
 */
#include "startup/autobackup.h"

#include "config/settings.h"
#include "startup/backup.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace shopdesk {
namespace {

const QString prefix = QStringLiteral("自动-");
const QString suffix = QStringLiteral(".bak");
const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");

// Text that is no number, or one below the least allowed, yields the default: "abc" or "0" for the
// snapshots kept today gives 5, while "0" is accepted for the hours.
int readCount(const Settings &settings, const QString &key, int fallback, int least)
{
    bool ok = false;
    const int value = settings.read(QStringLiteral("自动备份"), key).trimmed().toInt(&ok);
    return ok && value >= least ? value : fallback;
}

} // namespace

AutoBackupRules autoBackupRules(const Settings &settings)
{
    AutoBackupRules rules;
    rules.hours = readCount(settings, QStringLiteral("间隔小时"), rules.hours, 0);
    rules.keepToday = readCount(settings, QStringLiteral("当天保留"), rules.keepToday, 1);
    rules.keepDays = readCount(settings, QStringLiteral("保留天数"), rules.keepDays, 0);
    rules.keepMonths = readCount(settings, QStringLiteral("保留月数"), rules.keepMonths, 0);
    return rules;
}

QString autoBackupName(const QDateTime &moment) { return prefix + moment.toString(stampFormat) + suffix; }

QDateTime autoBackupMoment(const QString &fileName)
{
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix))
        return {};
    return QDateTime::fromString(fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size()),
                                 stampFormat);
}

// Walks from newest to oldest, so the first snapshot met in a day or month is its newest. With the
// default rules on 2012-05-20, the daily range is 04-21 to 05-19 and the monthly one reaches back
// to June 2011.
QList<QDateTime> snapshotsToPrune(QList<QDateTime> taken, const QDateTime &now, const AutoBackupRules &rules)
{
    std::sort(taken.begin(), taken.end(), std::greater<>());
    const QDate today = now.date();
    const QDate dayLimit = today.addDays(-rules.keepDays);
    const QDate monthLimit = QDate(today.year(), today.month(), 1).addMonths(-rules.keepMonths);
    QList<QDateTime> pruned;
    int keptToday = 0;
    QDate lastDay;
    QDate lastMonth;
    for (const QDateTime &t : taken) { // newest first
        const QDate day = t.date();
        const QDate month(day.year(), day.month(), 1);
        bool keep = false;
        // Snapshots dated after today, as a clock set back leaves them, count against today's
        // quota too.
        if (day >= today) {
            keep = keptToday++ < rules.keepToday;
        } else if (day > dayLimit) {
            keep = day != lastDay;
        } else if (month > monthLimit) {
            // lastMonth is also set by snapshots kept under the two rules above, so a month
            // already represented there keeps no additional one.
            keep = month != lastMonth;
        }
        if (keep) {
            lastDay = day;
            lastMonth = month;
        } else {
            pruned.append(t);
        }
    }
    return pruned;
}

AutoBackupResult takeAutoBackup(DbConnection &db, const QString &folder, const QDateTime &now,
                                const AutoBackupRules &rules)
{
    AutoBackupResult result;
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        result.reason = QStringLiteral("无法创建备份目录");
        return result;
    }
    result.file = dir.filePath(autoBackupName(now));
    if (!snapshotDatabase(db, result.file)) {
        result.reason = QStringLiteral("无法写入备份文件（磁盘已满或目录只读？）");
        return result;
    }
    if (!isUsableBackup(result.file)) {
        QFile::remove(result.file);
        result.reason = QStringLiteral("备份文件校验失败，已删除");
        return result;
    }
    result.ok = true;

    QList<QDateTime> taken;
    for (const QString &name : dir.entryList({prefix + QStringLiteral("*") + suffix}, QDir::Files)) {
        if (const QDateTime t = autoBackupMoment(name); t.isValid())
            taken.append(t);
    }
    for (const QDateTime &t : snapshotsToPrune(taken, now, rules)) {
        if (QFile::remove(dir.filePath(autoBackupName(t))))
            ++result.pruned;
    }
    return result;
}

} // namespace shopdesk
