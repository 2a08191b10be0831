/*
 * Builds document numbers from a prefix, the day and a counter kept in the settings, and stores
 * records under them. proposeNumber() only reads the counter, storeNumbered() settles the final
 * number against the database inside a write transaction, and commitNumber() moves the counter
 * once that transaction is committed. The settings lock and the database lock are taken one after
 * the other, never nested. A counter that lags behind is harmless to uniqueness, because numbers
 * already stored are skipped when the next one is issued.
 */
#include "db/numbering.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/numbertext.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

#include <QRegularExpression>

namespace shopdesk {

namespace {

// Where one kind keeps its prefix, day and counter in the settings, and which table column holds
// its finished numbers.
struct KindKeys {
    const char16_t *section;
    const char16_t *prefix;
    const char16_t *date; // nullptr: never reset by date
    const char16_t *counter;
    const char16_t *separator;
    QString table;
    const char16_t *column;
};

// The strings are the keys under which the counters are kept, so altering one cuts a kind off from
// its count. Goods and Customer use the same counter key and are kept apart only by their
// sections.
KindKeys keysOf(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Goods:
        return {u"入库单据开头", u"单据开头", u"单据日期", u"单据结尾", u"", Table::goods, u"单据"};
    case DocumentKind::SalesOrder:
        return {u"销售管理", u"销售单据开头", u"销售单据日期", u"销售尾号", u"-", Table::salesOrders, u"单据"};
    case DocumentKind::Customer:
        return {u"客户管理", u"客户单据开头", u"客户单据日期", u"单据结尾", u"", Table::customers, u"编号"};
    case DocumentKind::ServiceOrder:
        return {u"业务管理", u"业务单据开头", u"业务单据日期", u"业务尾号", u"", Table::serviceOrders, u"编号"};
    case DocumentKind::Complaint:
        return {u"投诉管理", u"投诉单据开头", u"投诉单据日期", u"投诉尾号", u"-", Table::complaints, u"编号"};
    case DocumentKind::FollowUp:
        return {u"回访管理", u"回访单据开头", u"回访单据日期", u"回访结尾", u"-", Table::followUps, u"编号"};
    case DocumentKind::DebtAccount:
        return {u"欠款管理", u"欠款单据开头", u"欠款单据日期", u"欠款结尾", u"", Table::debtAccounts, u"账号"};
    case DocumentKind::Employee:
        return {u"员工管理", u"员工单据开头", nullptr, u"员工尾号", u"", Table::employees, u"编号"};
    }
    return {};
}

QString str(const char16_t *s) { return QString::fromUtf16(s); }

// Employee numbers carry the day of issue although their counter runs on across days, so the day
// is taken from the clock and not from the proposal.
QString employeeDay() { return Clock::today().toString(QStringLiteral("yyyyMMdd")); }

// Whether the number is stored already; a read that failed sets *failed,
// and the save then fails rather than guessing.
bool numberTaken(DbConnection &db, const KindKeys &k, const QString &number, bool *failed)
{
    // An invalid value means either no such row or a failed read, and only the error text tells
    // them apart. Were that text worded differently, every free number would look like a failure.
    const QVariant found = db.scalar(Sql::exactMatch(k.table, str(k.column), number, {QStringLiteral("ID")}));
    *failed = !found.isValid() && db.errorText() != QLatin1String("no row");
    return found.isValid();
}

} // namespace

QString numberTableOf(DocumentKind kind) { return keysOf(kind).table; }
QString numberColumnOf(DocumentKind kind) { return str(keysOf(kind).column); }

QString numberText(const Settings &settings, DocumentKind kind, const QString &dayDigits, qint64 sequence)
{
    const KindKeys k = keysOf(kind);
    const QString prefix = settings.read(str(k.section), str(k.prefix));
    // The sequence is not padded with zeros, so 10 follows 9 and sorting the numbers as text does
    // not give their order of issue.
    return prefix + dayDigits + str(k.separator) + QString::number(sequence);
}

bool hasNumberForm(const Settings &settings, DocumentKind kind, const QString &number)
{
    const KindKeys k = keysOf(kind);
    const QString separator = str(k.separator);
    // The prefix is escaped because it is free text from the settings and may hold characters
    // special to a pattern. With prefix "A", a kind with "-" accepts "A123-4" but not "A123"; a
    // kind without a separator accepts "A123" as one run of digits, since day and sequence cannot
    // be told apart there.
    QString pattern = QRegularExpression::escape(settings.read(str(k.section), str(k.prefix))) + QStringLiteral("[0-9]+");
    if (!separator.isEmpty())
        pattern += QRegularExpression::escape(separator) + QStringLiteral("[0-9]+");
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(number).hasMatch();
}

ProposedNumber proposeNumber(const Settings &settings, DocumentKind kind)
{
    const KindKeys k = keysOf(kind);
    const QString section = str(k.section);
    // The day and the counter are read together: another instance counting
    // the first number of a new day in between would otherwise pair
    // yesterday's counter with today's date and leave a gap.
    const SettingsLock lock(settings);
    const qint64 counter = wholeNumber(parseNumber(settings.read(section, str(k.counter))));
    ProposedNumber p;
    // Without a date key the counter never restarts, and dayDigits stays empty.
    if (!k.date) {
        p.sequence = counter + 1;
        p.number = numberText(settings, kind, employeeDay(), p.sequence);
        return p;
    }
    p.dayDigits = dayDigits(Clock::today());
    // With 7 counted, the same day gives 8 and any other stored day gives 1. Nothing is written
    // here, so two windows opened in turn can show the same number.
    p.sequence = settings.read(section, str(k.date)) == p.dayDigits ? counter + 1 : 1;
    p.number = numberText(settings, kind, p.dayDigits, p.sequence);
    return p;
}

bool commitNumber(const Settings &settings, DocumentKind kind, const ProposedNumber &proposed)
{
    const KindKeys k = keysOf(kind);
    const QString section = str(k.section);
    const SettingsLock lock(settings);
    if (!lock.held())
        return false;
    const bool sameDay = !k.date || settings.read(section, str(k.date)) == proposed.dayDigits;
    // On the same day a counter at 9 stays at 9 when 7 is committed, and that counts as success.
    // On another day the comparison is skipped, so the counter can drop from 41 to 1.
    const qint64 counter = wholeNumber(parseNumber(settings.read(section, str(k.counter))));
    // Another instance on this run directory may have counted further.
    if (sameDay && counter >= proposed.sequence)
        return true;
    // Day and counter go out in one write, since a new day beside the old counter would continue
    // yesterday's sequence.
    QList<QPair<QString, QString>> keys;
    if (k.date)
        keys.append({str(k.date), proposed.dayDigits});
    keys.append({str(k.counter), QString::number(proposed.sequence)});
    return settings.write(section, keys);
}

NumberedSave storeNumbered(DbConnection &db, const Settings &settings, DocumentKind kind, const QString &shown,
                           const QString &proposal, const std::function<bool(const QString &number)> &store)
{
    const KindKeys k = keysOf(kind);
    NumberedSave result;
    // Counted afresh because the window may have been open for long; its proposal serves only to
    // tell whether the clerk changed the number.
    ProposedNumber issued = proposeNumber(settings, kind);
    const bool typed = !shown.isEmpty() && shown != proposal;
    {
        Transaction tx(db, Tx::Write);
        if (!tx.started())
            return result;
        // Must come before the check below: without the lock another workstation could store the
        // same number between the check and the insert.
        if (!db.lockExclusively(k.table))
            return result;
        if (!typed) {
            bool failed = false;
            // With 7 counted and 8 and 9 already stored, this stops at 10, which is also what gets
            // counted afterwards. A failed read ends the loop too, so failed has to be looked at
            // before the number is used.
            while (numberTaken(db, k, issued.number, &failed)) {
                ++issued.sequence;
                issued.number = numberText(settings, kind, k.date ? issued.dayDigits : employeeDay(), issued.sequence);
            }
            if (failed)
                return result;
        }
        // Set before the store runs, so a refused save still reports the number it tried; only
        // stored tells whether it was kept.
        result.number = typed ? shown : issued.number;
        if (!store(result.number) || !tx.commit())
            return result;
    }
    result.stored = true;
    // Runs after the transaction's block has closed. If it fails, the record stays stored and only
    // counted is false. For a typed number it is the issued sequence that is counted, not the
    // typed text.
    result.counted = commitNumber(settings, kind, issued);
    return result;
}

} // namespace shopdesk
