/*
 * Turns dates into Chinese date text or bare digits and reads such text back. An invalid date
 * gives empty text and unreadable text gives an invalid date, so a blank stays blank both ways.
 */
#include "common/datetext.h"

#include <QRegularExpression>

namespace shopdesk {

QString dateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString monthText(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1年%2月").arg(date.year()).arg(date.month());
}

QDate parseDateText(const QString &text)
{
    // Older rows may carry zero-padded parts or the time of day after the date.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{4})年(\d{1,2})月(\d{1,2})日(?:\s*\d{1,2}:\d{2}(?::\d{2})?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // The pattern checks only digit counts; QDate rejects impossible days, so 2012年2月30日 matches
    // yet gives an invalid date.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString dayDigits(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QString::number(date.year()) + QString::number(date.month()) + QString::number(date.day());
}

} // namespace shopdesk
