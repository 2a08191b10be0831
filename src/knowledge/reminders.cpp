#include "knowledge/reminders.h"

#include "common/textinput.h"
#include "db/dbconnection.h"
#include "db/rowwrites.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

#include <QRegularExpression>

#include <algorithm>

namespace shopdesk {

namespace {
const QString timeColumn = QStringLiteral("时间");
const QStringList listedColumns{QStringLiteral("ID"), QStringLiteral("名称"), timeColumn, QStringLiteral("备注")};

// A combo's text as a whole number from 0 to max; -1 when it is none.
int wholeInRange(const QString &text, int max)
{
    // At most two characters, so toInt cannot overflow, and plain digits only, so signs are
    // refused. With max 23, " 9 " gives 9, while "24", "-1" and "007" give -1.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 2 || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return -1;
    const int n = t.toInt();
    return n <= max ? n : -1;
}

// For the note, which may have several lines; the title is held to hasControlCharacters instead.
bool isControlExceptLineBreak(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t';
}

// Written as text without a zone: the day and hour the clerk chose, on every
// engine and in every time zone (a bound date-time would go out as UTC).
QString storedTimeText(const QDateTime &time) { return time.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")); }

// Shared by insert and update, so both write the same columns; the ID is not among them.
ColumnValues reminderValues(const Reminder &r)
{
    return {{QStringLiteral("名称"), r.title}, {timeColumn, storedTimeText(r.time)}, {QStringLiteral("备注"), r.note}};
}

// A time as the lists read it: the stored text and the one written are the
// same time in two forms ("2012-05-01 14:07:01", "2012-05-01T14:07:01").
QString timeReading(const QString &text) { return storedTimeText(reminderTimeOf(text)); }

} // namespace

std::optional<QDateTime> reminderTime(const QDate &day, const QString &hour, const QString &minute)
{
    const int h = wholeInRange(hour, 23);
    const int m = wholeInRange(minute, 59);
    if (!day.isValid() || h < 0 || m < 0)
        return std::nullopt;
    // Hour "9" and minute "30" become 09:30:01.
    return QDateTime(day, QTime(h, m, 1));
}

QString invalidReminderTimeText()
{
    return QStringLiteral("提醒时间无效！“时”请选择 0 到 23，“分”请选择 0 到 59。");
}

// The checks run in order and the first that fails gives the message. Lengths count UTF-16 units,
// as QString::size does. An empty title passes.
QString reminderProblem(const Reminder &reminder)
{
    if (!reminder.time.isValid())
        return invalidReminderTimeText();
    if (reminder.title.size() > reminderTitleLimit)
        return QStringLiteral("名称最多可输入%1个字符！").arg(reminderTitleLimit);
    if (hasControlCharacters(reminder.title))
        return QStringLiteral("名称中含有不可见的控制字符，请删除后再保存！");
    if (reminder.note.size() > reminderNoteLimit)
        return QStringLiteral("备注最多可输入%1个字符！").arg(reminderNoteLimit);
    if (std::any_of(reminder.note.cbegin(), reminder.note.cend(), isControlExceptLineBreak))
        return QStringLiteral("备注中含有不可见的控制字符，请删除后再保存！");
    return QString();
}

bool addReminder(DbConnection &db, const Reminder &reminder, qint64 *newId)
{
    if (!reminderProblem(reminder).isEmpty())
        return false;
    const Statement insert = Sql::insert(Table::reminders, reminderValues(reminder));
    return insertRow(db, insert, newId);
}

EditSave updateReminder(DbConnection &db, qint64 id, const Reminder &shown, const Reminder &reminder)
{
    if (!reminderProblem(reminder).isEmpty())
        return EditSave::Failed;
    return updateShownRow(db, Table::reminders, id, shownValues(reminderValues(shown), {{timeColumn, timeReading}}),
                          reminderValues(reminder));
}

bool deleteReminder(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.execute(Sql::deleteById(Table::reminders, id)))
        return false;
    return tx.commit();
}

QList<ListColumn> reminderListColumns()
{
    return {{QStringLiteral("ID"), 50, QStringLiteral("ID")},
            {QStringLiteral("名称"), 130, QStringLiteral("名称")},
            // Wider than the old 110: the time is shown with its seconds.
            {QStringLiteral("时间"), 140, timeColumn},
            {QStringLiteral("备注"), 170, QStringLiteral("备注")}};
}

Statement allRemindersStatement() { return Sql::selectAll(Table::reminders, listedColumns); }

QDateTime reminderTimeOf(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    // A bare date counts as midnight of that day.
    if (stored.typeId() == QMetaType::QDate)
        return QDateTime(stored.toDate(), QTime(0, 0));
    const QString text = stored.toString().trimmed();
    // fromString must match the whole text, so the forms with and without milliseconds are listed
    // separately. The first that fits wins.
    for (const QString &format : {QStringLiteral("yyyy-MM-dd'T'hh:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd'T'hh:mm:ss"),
                                  QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd hh:mm:ss"),
                                  QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime t = QDateTime::fromString(text, format);
        if (t.isValid())
            return t;
    }
    // The form older rows were written in: 2013年1月5日9时30分1秒.
    static const QRegularExpression chinese(
        QStringLiteral(R"(^(\d{4})年(\d{1,2})月(\d{1,2})日(?:(\d{1,2})时(\d{1,2})分(?:(\d{1,2})秒)?)?$)"));
    const QRegularExpressionMatch m = chinese.match(text);
    if (!m.hasMatch())
        return {};
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that did not take part are empty and toInt makes them 0: a date alone becomes
    // 00:00:00, and 9时30分 becomes 09:30:00. Month 13 fits the pattern but fails the validity test
    // below.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return day.isValid() && time.isValid() ? QDateTime(day, time) : QDateTime();
}

bool fillRemindersOn(DbConnection &db, const QDate &day, RecordTableModel &list)
{
    // Cleared before the query, so every failing return leaves the list empty.
    list.clear();
    RecordSet rs(db);
    if (!rs.openQuery(allRemindersStatement()))
        return false;
    // The table is small; the day is compared here, the same way on every
    // engine, whatever form the database keeps its date-times in.
    QList<QStringList> lines;
    for (; !rs.atEnd(); rs.moveNext()) {
        // A time that cannot be read has an invalid date, which equals no valid day, so its row is
        // skipped.
        if (reminderTimeOf(rs.value(timeColumn)).date() != day)
            continue;
        lines.append({rs.readText(QStringLiteral("ID")), rs.readText(QStringLiteral("名称")), rs.readText(timeColumn),
                      rs.readText(QStringLiteral("备注"))});
    }
    // A read error may end the loop too. The lines are held back until this check, so a half-read
    // result never reaches the list.
    if (rs.failed())
        return false;
    for (const QStringList &line : lines)
        list.appendRow(line);
    return true;
}

} // namespace shopdesk
