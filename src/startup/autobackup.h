#pragma once
// Snapshots of the standalone database taken by the program itself (at
// start, every few hours and at exit), each checked before older ones are
// let go. They sit in databak/ beside the clerk's own backups, under names
// of their own ("自动-20120501-140709.bak"), which only they are pruned by.
#include <QDateTime>
#include <QList>
#include <QString>

namespace shopdesk {

class DbConnection;
class Settings;

struct AutoBackupRules {
    int hours = 4;        // between two snapshots while the program runs
    int keepToday = 5;    // the newest of today
    int keepDays = 30;    // then the newest of each day, this many days back
    int keepMonths = 12;  // then the newest of each month, this many months back
};
// [自动备份] 间隔小时, 当天保留, 保留天数, 保留月数; missing or unusable
// values keep the defaults above (an interval of 0 turns the timer off).
AutoBackupRules autoBackupRules(const Settings &settings);

// The file name of a snapshot taken at that moment, and back.
QString autoBackupName(const QDateTime &moment);
QDateTime autoBackupMoment(const QString &fileName); // invalid for any other name

// Of the snapshots taken at those moments, the ones the rules let go:
// older than today beyond the newest of their day, older than keepDays
// beyond the newest of their month, older than keepMonths altogether.
QList<QDateTime> snapshotsToPrune(QList<QDateTime> taken, const QDateTime &now, const AutoBackupRules &rules);

struct AutoBackupResult {
    bool ok = false;
    QString file;   // the snapshot kept (ok) or the one that failed
    QString reason; // why it failed, for the clerk
    int pruned = 0;
};

// Takes a snapshot into folder, checks it as a restore would (a damaged or
// foreign file is removed, never kept as the newest good one) and only then
// prunes the older snapshots by the rules.
AutoBackupResult takeAutoBackup(DbConnection &db, const QString &folder, const QDateTime &now,
                                const AutoBackupRules &rules);

} // namespace shopdesk
