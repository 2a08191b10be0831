#pragma once
// DateText: "2012年4月30日" (no leading zeros). Date columns hold this form.
#include <QDate>
#include <QString>

namespace shopdesk {

QString dateText(const QDate &date);
// Year and month part up to and including "月": "2012年4月".
QString monthText(const QDate &date);
// Reads a DateText (also accepts leading zeros and a time after the day);
// an invalid QDate when the text is not a date.
QDate parseDateText(const QString &text);
// DayDigits of document numbers: year, month and day without padding ("201251").
QString dayDigits(const QDate &date);

} // namespace shopdesk
