#pragma once
// Dated reminders (计划): a title, a day with its hour and minute, a remark.
// The start page shows the ones that fall on today.
#include "db/recordtablemodel.h"
#include "db/rowwrites.h"
#include "db/statement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace shopdesk {

class DbConnection;

struct Reminder {
    QString title;  // 名称
    QDateTime time; // 时间: the day, hour and minute; the second is always 1
    QString note;   // 备注
};

// The reminder time of a day and the texts of the hour and minute combos;
// nothing when either text is not a whole number in range (0-23, 0-59).
std::optional<QDateTime> reminderTime(const QDate &day, const QString &hour, const QString &minute);

constexpr int reminderTitleLimit = 255;
constexpr int reminderNoteLimit = 65535;
// Why the reminder cannot be stored; empty when it can.
QString reminderProblem(const Reminder &reminder);
// The message for a time the combos do not give.
QString invalidReminderTimeText();

// Each in one write transaction; a reminder with a problem is refused
// (Failed). An update writes over the row only while it still holds what
// `shown` (the list's row, its time read by reminderTimeOf) holds: Changed
// otherwise.
bool addReminder(DbConnection &db, const Reminder &reminder, qint64 *newId = nullptr);
EditSave updateReminder(DbConnection &db, qint64 id, const Reminder &shown, const Reminder &reminder);
bool deleteReminder(DbConnection &db, qint64 id);

// Columns of both reminder lists; the time as "yyyy-MM-dd hh:mm:ss".
enum ReminderListColumn { ReminderId = 0, ReminderTitle = 1, ReminderTime = 2, ReminderNote = 3 };
QList<ListColumn> reminderListColumns();
// Every reminder, in ID order.
Statement allRemindersStatement();

// A stored time as the database hands it back (a date-time, or the text of
// one), or as a list shows it; invalid when it is none.
QDateTime reminderTimeOf(const QVariant &stored);

// Fills the list with the reminders whose day is that day (whatever their
// time), in ID order. False, with the list empty, when they cannot be read.
bool fillRemindersOn(DbConnection &db, const QDate &day, RecordTableModel &list);

} // namespace shopdesk
