#include "startup/autobackup.h"

#include "common/privatefolder.h"
#include "config/settings.h"
#include "db/databaselock.h"
#include "startup/backup.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace shopdesk {
namespace {

const QString prefix = QStringLiteral("自动-");
const QString suffix = QStringLiteral(".bak");
const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");
const qsizetype stampLength = 15;
// Held while a snapshot is made, by whichever instance makes it; hidden,
// since it is nothing the clerk could restore.
const QString folderLockName = QStringLiteral(".自动备份");

// Text that is no number, or one below the least allowed, yields the default: "abc" or "0" for the
// snapshots kept today gives 5, while "0" is accepted for the hours.
int readCount(const Settings &settings, const QString &key, int fallback, int least)
{
    bool ok = false;
    const int value = settings.read(QStringLiteral("自动备份"), key).trimmed().toInt(&ok);
    return ok && value >= least ? value : fallback;
}

bool madeLater(const AutoSnapshot &a, const AutoSnapshot &b)
{
    return a.number != b.number ? a.number > b.number : a.moment > b.moment;
}

bool datedLater(const AutoSnapshot &a, const AutoSnapshot &b)
{
    return a.moment != b.moment ? a.moment > b.moment : a.number > b.number;
}

// What a snapshot killed half way leaves: the copy being built ("….bak.part")
// with SQLite's journals beside it, or a rollback journal beside a snapshot
// (a snapshot is renamed into place whole, so no journal belongs to it).
bool isLeftover(const QString &name)
{
    // ".part-journal" before "-journal": the first ending that fits decides.
    for (const QString &ending : {QStringLiteral(".part"), QStringLiteral(".part-journal"), QStringLiteral(".part-wal"),
                                  QStringLiteral(".part-shm"), QStringLiteral("-journal")}) {
        if (name.endsWith(ending))
            return autoBackupSnapshot(name.chopped(ending.size())).has_value();
    }
    return false;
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

QString autoBackupName(const AutoSnapshot &snapshot)
{
    QString name = prefix + snapshot.moment.toString(stampFormat);
    if (snapshot.number > 0)
        name += u'-' + QString::number(snapshot.number);
    return name + suffix;
}

std::optional<AutoSnapshot> autoBackupSnapshot(const QString &fileName)
{
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix))
        return std::nullopt;
    const QString middle = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    AutoSnapshot snapshot;
    snapshot.moment = QDateTime::fromString(middle.left(stampLength), stampFormat);
    if (!snapshot.moment.isValid())
        return std::nullopt;
    if (middle.size() == stampLength)
        return snapshot; // an older version's name
    const QString number = middle.mid(stampLength + 1);
    bool ok = false;
    snapshot.number = number.toLongLong(&ok);
    // Written as the program writes it: "-", then digits without a sign or leading zero.
    if (middle.at(stampLength) != u'-' || !ok || snapshot.number <= 0 || QString::number(snapshot.number) != number)
        return std::nullopt;
    return snapshot;
}

QList<AutoSnapshot> snapshotsToPrune(QList<AutoSnapshot> taken, const QDateTime &now, const AutoBackupRules &rules)
{
    // The newest by the order they were made stay whatever their dates say.
    std::sort(taken.begin(), taken.end(), madeLater);
    QSet<QString> newestMade;
    for (const AutoSnapshot &s : taken.mid(0, rules.keepToday))
        newestMade.insert(autoBackupName(s));

    // The calendar goes by the dates.
    std::sort(taken.begin(), taken.end(), datedLater);
    const QDate today = now.date();
    const QDate dayLimit = today.addDays(-rules.keepDays);
    const QDate monthLimit = QDate(today.year(), today.month(), 1).addMonths(-rules.keepMonths);
    QList<AutoSnapshot> pruned;
    int keptToday = 0;
    QDate lastDay;
    QDate lastMonth;
    for (const AutoSnapshot &s : taken) { // newest date first
        const QDate day = s.moment.date();
        if (day > today)
            continue; // a wrong clock, now or then: never pruned for it
        const QDate month(day.year(), day.month(), 1);
        bool keep = false;
        if (day == today) {
            keep = keptToday++ < rules.keepToday;
        } else if (day > dayLimit) {
            keep = day != lastDay;
        } else if (month > monthLimit) {
            keep = month != lastMonth;
        }
        if (keep) {
            lastDay = day;
            lastMonth = month;
        } else if (!newestMade.contains(autoBackupName(s))) {
            pruned.append(s);
        }
    }
    return pruned;
}

QDate latestSnapshotDateAfter(const QString &folder, const QDate &today)
{
    QDate latest;
    for (const QString &name : QDir(folder).entryList({prefix + u'*'}, QDir::Files | QDir::System | QDir::Hidden)) {
        const std::optional<AutoSnapshot> s = autoBackupSnapshot(name);
        if (s && s->moment.date() > today)
            latest = std::max(latest, s->moment.date());
    }
    return latest;
}

AutoBackupResult takeAutoBackup(DbConnection &db, const QString &folder, const QDateTime &now,
                                const AutoBackupRules &rules,
                                const std::function<bool(const QString &part)> &startingCopy)
{
    AutoBackupResult result;
    if (!makePrivateFolder(folder)) {
        result.reason = QStringLiteral("无法创建备份目录");
        return result;
    }
    const QDir dir(folder);
    // One snapshot at a time in the folder, whichever instance of the program
    // takes it: a half-written file found meanwhile belongs to none that runs.
    // The lock goes with the process, so one killed mid-copy holds nothing.
    DatabaseLock alone;
    if (!alone.takeAlone(dir.filePath(folderLockName), rules.busyWaitMs)) {
        result.reason = QStringLiteral("另一个程序正在备份到同一目录");
        return result;
    }
    QList<AutoSnapshot> taken;
    // FIFOs and other special files count too: nothing here is opened.
    for (const QString &name : dir.entryList({prefix + u'*'}, QDir::Files | QDir::System | QDir::Hidden)) {
        if (const std::optional<AutoSnapshot> s = autoBackupSnapshot(name))
            taken.append(*s);
        else if (isLeftover(name))
            QFile::remove(dir.filePath(name));
    }
    AutoSnapshot made{now, 1};
    for (const AutoSnapshot &s : taken) {
        made.number = std::max(made.number, s.number + 1);
        if (s.moment.date() > now.date()) // an invalid date counts as earlier than any
            result.datedAfterToday = std::max(result.datedAfterToday, s.moment.date());
    }
    result.file = dir.filePath(autoBackupName(made));
    if (startingCopy && !startingCopy(snapshotPartFile(result.file))) {
        result.reason = QStringLiteral("备份已放弃");
        return result;
    }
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
    taken.append(made);
    for (const AutoSnapshot &s : snapshotsToPrune(taken, now, rules)) {
        if (s != made && QFile::remove(dir.filePath(autoBackupName(s))))
            ++result.pruned;
    }
    return result;
}

} // namespace shopdesk
