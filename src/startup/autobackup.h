#pragma once
// Snapshots of the standalone database taken by the program itself (at
// start, every few hours and at exit), each checked before older ones are
// let go. They sit in databak/ beside the clerk's own backups, under names
// of their own ("自动-20120501-140709-7.bak"), which only they are pruned by.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace shopdesk {

class DbConnection;
class Settings;

struct AutoBackupRules {
    int hours = 4;        // between two snapshots while the program runs
    int keepToday = 5;    // the newest made, whatever their dates, and the newest of today
    int keepDays = 30;    // then the newest of each day, this many days back
    int keepMonths = 12;  // then the newest of each month, this many months back
    int busyWaitMs = 60000; // for a snapshot another instance takes into the same folder
};
// [自动备份] 间隔小时, 当天保留, 保留天数, 保留月数; missing or unusable
// values keep the defaults above (an interval of 0 turns the timer off).
AutoBackupRules autoBackupRules(const Settings &settings);

// A snapshot as its file name tells: the moment the computer's clock gave
// when it was taken, and its running number in the folder (the highest there
// plus one). The clock may be wrong, set years ahead or weeks back, and the
// files' modification times follow it too; only the running number keeps the
// order in which the snapshots were really made. Snapshots of older versions
// have no number (0) and count as made before every numbered one.
struct AutoSnapshot {
    QDateTime moment;
    qint64 number = 0;
    bool operator==(const AutoSnapshot &) const = default;
};
QString autoBackupName(const AutoSnapshot &snapshot);
// Nothing for any other name.
std::optional<AutoSnapshot> autoBackupSnapshot(const QString &fileName);

// Of those snapshots, the ones the rules let go. Never one of the newest
// keepToday by the order they were made, nor one dated after today (the
// clock was set back since: it is kept until the clock is put right and
// its day comes). Of the others: those of today beyond the newest keepToday,
// older ones beyond the newest of their day, older than keepDays beyond the
// newest of their month, older than keepMonths altogether.
QList<AutoSnapshot> snapshotsToPrune(QList<AutoSnapshot> taken, const QDateTime &now, const AutoBackupRules &rules);

struct AutoBackupResult {
    bool ok = false;
    QString file;   // the snapshot kept (ok) or the one that failed
    QString reason; // why it failed, for the clerk
    bool skipped = false; // nothing changed since the snapshot in file
    int pruned = 0;
    // The latest date of a snapshot dated after today: the computer's date
    // looks wrong. Invalid when there is none.
    QDate datedAfterToday;
};

// The latest date after today that a snapshot in folder is named with
// (AutoBackupResult::datedAfterToday); nothing is opened.
QDate latestSnapshotDateAfter(const QString &folder, const QDate &today);

// Takes a snapshot into folder, checks it as a restore would (a damaged or
// foreign file is removed, never kept as the newest good one) and only then
// prunes the older snapshots by the rules; the one just taken always stays.
// What a snapshot that ended half way (the program killed) left in the
// folder goes first. startingCopy, when given, hears the name of the file
// the copy is about to write (what an abandoned snapshot leaves half
// written) and may refuse the copy.
AutoBackupResult takeAutoBackup(DbConnection &db, const QString &folder, const QDateTime &now,
                                const AutoBackupRules &rules,
                                const std::function<bool(const QString &part)> &startingCopy = {});

} // namespace shopdesk
