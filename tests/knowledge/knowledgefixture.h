/*
 * Each insert helper returns the new row's id, which a test keeps and passes to text() or
 * reminderTime() to check the stored row. Knowledge entries and service orders go through
 * insert(), which writes column and value pairs as given, while reminders go through the program's
 * own addReminder and so meet its checks. A write that fails ends the run through qFatal, so a
 * test does not go on with rows missing.
 */
#pragma once
// A logged-in session on a fresh test database standing on 1 May 2012, with
// quick ways to put knowledge entries, service orders and reminders into it.
#include "testsupport.h"

#include "common/clock.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "knowledge/reminders.h"
#include "users/session.h"

namespace shopdesk::test {

// Each right is closed by a bar, the last one included. A test for a user with fewer rights passes
// its own list to the constructor.
inline const QString allKnowledgeRights =
    QStringLiteral("知识库|知识库新增|知识库修改|知识库删除|知识库查看|计划任务|初始化|");

class KnowledgeFixture : public SessionFixture {
public:
    explicit KnowledgeFixture(const QString &rights = allKnowledgeRights)
        : SessionFixture(rights, QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)))
    {
    }

    qint64 insert(const QString &table, const ColumnValues &values)
    {
        // The id is read right after the write on the same connection; another insert in between
        // would replace it.
        if (!test::write(db(), Sql::insert(table, values)))
            qFatal("insert into %s: %s", qPrintable(table), qPrintable(db().errorText()));
        return db().lastInsertId();
    }

    // A knowledge entry written directly (empty faults included).
    qint64 addEntry(const QString &fault, const QString &symptom = QString(), const QString &solution = QString())
    {
        return insert(QStringLiteral("知识库"), {{QStringLiteral("故障"), fault},
                                                 {QStringLiteral("现象"), symptom},
                                                 {QStringLiteral("解决"), solution}});
    }

    qint64 addServiceOrder(const QString &number, const QString &machine, const QString &model, const QString &fault,
                           const QString &symptom, const QString &content)
    {
        return insert(QStringLiteral("业务"), {{QStringLiteral("编号"), number},
                                               {QStringLiteral("机器"), machine},
                                               {QStringLiteral("型号"), model},
                                               {QStringLiteral("故障"), fault},
                                               {QStringLiteral("现象"), symptom},
                                               {QStringLiteral("服务内容"), content}});
    }

    qint64 addReminder(const QString &title, const QDateTime &time, const QString &note = QString())
    {
        qint64 id = 0;
        // The shopdesk:: prefix is needed: inside this class the plain name finds the member
        // function, which hides the free one. A null time is refused there and so ends in qFatal
        // here.
        if (!shopdesk::addReminder(db(), {title, time, note}, &id))
            qFatal("add reminder: %s", qPrintable(db().errorText()));
        return id;
    }

    QString text(const QString &table, qint64 id, const QString &column)
    {
        return database.storedText(table, id, column);
    }

    // The stored time of a reminder as the database hands it back.
    QDateTime reminderTime(qint64 id)
    {
        // A time may come back as a date-time or as text depending on the engine, and
        // reminderTimeOf reads both.
        return reminderTimeOf(db().scalar(Sql::selectById(QStringLiteral("计划"), {QStringLiteral("时间")}, id)));
    }

    int count(const QString &table) { return database.count(table); }

};

} // namespace shopdesk::test
