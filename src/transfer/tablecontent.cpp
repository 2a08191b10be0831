/*
 * Turns rows from any engine into one comparable form. storedValue converts a single value to the
 * shape its column type keeps, rowContent strings the converted values of a row into tagged bytes,
 * and readTableContent feeds those bytes into a SHA-256 while it counts rows and adds up the money
 * columns. Two sources give the same hash only if they hand out their rows in the same order,
 * since the digest runs over the rows as they arrive.
 */
#include "transfer/tablecontent.h"

#include "common/datetext.h"
#include "common/money.h"
#include "common/numbertext.h"
#include "db/schema.h"
#include "transfer/tablesource.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSet>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// The columns whose sums the report shows: amounts, balances and wages.
// Unit prices (进价, 批价, 出价, 单价) are left out: a sum of prices beside
// the line totals made of them is no amount of money.
const QSet<QString> &moneyColumns()
{
    // Looked up with the exact column names of our own definitions, so letter case matters here,
    // unlike in the match against the source's names.
    static const QSet<QString> names{u"应付金额"_s, u"金额"_s,     u"合计"_s,     u"业绩"_s,     u"欠款余额"_s,
                                     u"还欠"_s,     u"付款金额"_s, u"底薪"_s,     u"津贴"_s,     u"保险"_s,
                                     u"工资"_s,     u"入库总额"_s, u"业务总额"_s, u"业务杂项"_s, u"员工工资"_s,
                                     u"销售总额"_s, u"开支收入"_s, u"开支支出"_s, u"欠款总额"_s, u"回款金额"_s,
                                     u"最终盘点"_s};
    return names;
}

// Midnight counts as no time of day: a moment at 00:00 gives the date alone, one at 14:05 gives
// the date followed by " 14:05:00".
QString textOfDateTime(const QDateTime &moment)
{
    const QString day = dateText(moment.date());
    return moment.time() == QTime(0, 0) ? day : day + u' ' + moment.time().toString(u"H:mm:ss"_s);
}

// The length in front keeps neighbouring values apart: "a","bc" gives T1:aT2:bc and "ab","c" gives
// T2:abT1:c, which would otherwise both read abc.
void appendPart(QByteArray *out, char kind, const QByteArray &bytes)
{
    out->append(kind);
    out->append(QByteArray::number(bytes.size()));
    out->append(':');
    out->append(bytes);
}

} // namespace

// An empty optional means the value cannot be stored; an optional holding a null QVariant means a
// stored null. Callers have to test the two separately.
std::optional<QVariant> storedValue(const QVariant &value, ColumnType type)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    const int id = value.metaType().id();
    switch (type) {
    case ColumnType::AutoId:
    case ColumnType::Integer: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(n);
    }
    case ColumnType::Text50:
    case ColumnType::Text255:
    case ColumnType::Memo:
        if (id == QMetaType::QDateTime)
            return QVariant(textOfDateTime(value.toDateTime()));
        if (id == QMetaType::QDate)
            return QVariant(dateText(value.toDate()));
        if (id == QMetaType::QByteArray)
            return std::nullopt;
        // Floating-point numbers take the shared number format instead of QVariant's own text.
        if (id == QMetaType::Double || id == QMetaType::Float)
            return QVariant(numberText(value.toDouble()));
        // QVariant would write a bool as "true" or "false"; the column gets 1 or 0.
        if (id == QMetaType::Bool)
            return QVariant(value.toBool() ? u"1"_s : u"0"_s);
        return QVariant(value.toString());
    case ColumnType::Binary:
        // No picture, whether kept as no value or as none of zero bytes
        // (the engines' drivers bind an empty one either way).
        if ((id == QMetaType::QByteArray && value.toByteArray().isEmpty())
            || (id == QMetaType::QString && value.toString().isEmpty()))
            return QVariant();
        if (id == QMetaType::QByteArray)
            return value;
        return std::nullopt;
    case ColumnType::DateTime: {
        if (id == QMetaType::QDateTime)
            return value;
        if (id == QMetaType::QDate)
            return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
        // Blank text in a date column is no date and becomes null, whereas text that neither
        // parser below understands is refused.
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        // ISO is tried first, and parseDateText gets only what ISO rejects; a day without a time
        // becomes midnight.
        QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
        if (!moment.isValid()) {
            const QDate day = parseDateText(text);
            if (day.isValid())
                moment = QDateTime(day, QTime(0, 0));
        }
        if (!moment.isValid())
            return std::nullopt;
        return QVariant(moment);
    }
    }
    return std::nullopt;
}

// A row shorter than the table reads as null in its last columns, because row.value(i) gives an
// invalid QVariant past the end.
QByteArray rowContent(const TableDef &def, const QVariantList &row)
{
    QByteArray out;
    for (qsizetype i = 0; i < def.columns.size(); ++i) {
        const QVariant value = row.value(i);
        const std::optional<QVariant> stored = storedValue(value, def.columns[i].type);
        // A value that does not fit still counts, under its own tag: "abc" in an integer column
        // gives X3:abc and so never equals a stored value.
        if (!stored) {
            appendPart(&out, 'X', value.toString().toUtf8());
            continue;
        }
        // Null is a bare N, while an empty text is T0: and stays distinct from it.
        if (stored->isNull()) {
            out.append('N');
            continue;
        }
        switch (def.columns[i].type) {
        case ColumnType::AutoId:
        case ColumnType::Integer: appendPart(&out, 'I', QByteArray::number(stored->toLongLong())); break;
        case ColumnType::Binary: appendPart(&out, 'B', stored->toByteArray()); break;
        // The moment as written, whatever time zone the driver attached.
        case ColumnType::DateTime:
            appendPart(&out, 'D', stored->toDateTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s).toUtf8());
            break;
        default: appendPart(&out, 'T', stored->toString().toUtf8());
        }
    }
    return out;
}

bool readTableContent(TableSource &source, const TableDef &def, const QString &sourceName, TableContent *content,
                      QString *error, const std::function<bool()> &proceed)
{
    QStringList sourceColumns;
    if (!source.columns(sourceName, &sourceColumns)) {
        *error = u"读取表 %1 的列失败：%2"_s.arg(def.name, source.errorText());
        return false;
    }
    // Where each of our columns stands in the source's rows (-1: not there).
    QList<int> at;
    // Positions in our column order, the order of the row built below, not in the source's.
    QList<int> money;
    for (qsizetype c = 0; c < def.columns.size(); ++c) {
        int found = -1;
        for (int i = 0; i < sourceColumns.size(); ++i) {
            if (sourceColumns[i].compare(def.columns[c].name, Qt::CaseInsensitive) == 0)
                found = i;
        }
        at << found;
        if (moneyColumns().contains(def.columns[c].name))
            money << int(c);
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 rows = 0;
    qint64 units = 0;
    bool stopped = false;
    QVariantList ours;
    const bool read = source.readRows(sourceName, [&](const QVariantList &row) {
        // Asked before rows 1, 257, 513 and so on, so even an empty answer to the first question
        // stops the read before a row is hashed.
        if (proceed && rows % 256 == 0 && !proceed()) {
            stopped = true;
            return false;
        }
        ++rows;
        ours.clear();
        // A column the source lacks counts as null, so it compares equal to one that is there but
        // holds only nulls.
        for (int i : at)
            ours << (i < 0 ? QVariant() : row.value(i));
        hash.addData(rowContent(def, ours));

        for (int c : money) {
            // Text that is no amount adds nothing to the sum and is no error. Adding whole units
            // keeps the total free of floating-point rounding.
            if (const std::optional<Money> m = Money::parse(ours[c].toString()))
                units += m->units();
        }
        return true;
    });
    // Tested before the read result, so that a stop is reported as a cancellation and not as a
    // failure of the source.
    if (stopped) {
        *error = u"已取消"_s;
        return false;
    }
    if (!read) {
        *error = u"读取表 %1 失败：%2"_s.arg(def.name, source.errorText());
        return false;
    }
    // Written only after a complete read; on any failure the caller's content stays as it was.
    content->rows = rows;
    content->hash = hash.result();
    content->money = Money::fromUnits(units).text();
    return true;
}

} // namespace shopdesk
