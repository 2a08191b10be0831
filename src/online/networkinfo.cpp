/*
 * Cuts a date, a time and a public address out of downloaded GBK pages. The fetch functions
 * download a page and pass its bytes to the matching parser, which finds a marker, takes a slice
 * of fixed length from it and converts the value to text. Cutting happens on bytes before
 * conversion, so gbkText() has to cope with a character split at the end. The two functions for
 * parts of a time text work on the finished string and can also read one that was stored earlier.
 */
#include "online/networkinfo.h"

#include "common/gbk.h"
#include "config/settings.h"
#include "online/curlclient.h"
#include "online/onlinesettings.h"

namespace shopdesk {

namespace {

constexpr int sliceBytes = 30;

// GBK bytes to text; a character cut in two by a slice is dropped rather
// than shown as garbage.
QString gbkText(const QByteArray &bytes)
{
    // `end` advances past complete characters only. A lead byte from 0x81 to 0xFE takes the next
    // byte with it; if that byte is missing the loop stops, so 'A' followed by a lone 0xC4 yields
    // "A".
    qsizetype end = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b >= 0x81 && b <= 0xFE) {
            if (i + 1 >= bytes.size())
                break;
            i += 2;
        } else {
            i += 1;
        }
        end = i;
    }
    return fromGbk(bytes.left(end));
}

// What follows `marker` up to the next `stop` within the slice of 30 bytes
// starting at the marker (up to the slice's end when `stop` is not in it).
QByteArray valueAfter(const QByteArray &page, const QByteArray &marker, char stop)
{
    const qsizetype at = page.indexOf(marker);
    if (at < 0)
        return {};
    const QByteArray slice = page.mid(at, sliceBytes);
    // The page ended with the marker, or the marker fills the slice, so no value is left.
    if (slice.size() <= marker.size())
        return {};
    QByteArray value = slice.mid(marker.size());
    const qsizetype end = value.indexOf(stop);
    if (end >= 0)
        value.truncate(end);
    return value;
}

// Text fit to be stored: printable characters only.
QString cleaned(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isPrint())
            out += c;
    }
    return out.trimmed();
}

} // namespace

QString unknownNetworkTime() { return QStringLiteral("时分秒"); }

QString networkTimeFromPage(const QByteArray &page)
{
    const qsizetype at = page.indexOf("document.write('20");
    if (at < 0)
        return unknownNetworkTime();
    const QByteArray slice = page.mid(at, sliceBytes);
    // The "20" at the end of the marker already belongs to the date, so the cut is made after the
    // quote. That uses 16 of the 30 bytes and leaves 14: "2012年4月30日" takes 13, and "2012年12月30日"
    // takes all 14, which is why a missing closing quote is accepted.
    QByteArray date = slice.mid(slice.indexOf('\'') + 1);
    const qsizetype quote = date.indexOf('\'');
    if (quote >= 0)
        date.truncate(quote);
    // A variable the page lacks gives empty text here; hourOfNetworkTime() then finds no number
    // before "时" and returns -1.
    const QString hour = cleaned(gbkText(valueAfter(page, "var hrs = ", ';')));
    const QString minute = cleaned(gbkText(valueAfter(page, "var min = ", ';')));
    const QString second = cleaned(gbkText(valueAfter(page, "var sec = ", ';')));
    return cleaned(gbkText(date)) + hour + QStringLiteral("时") + minute + QStringLiteral("分") + second
           + QStringLiteral("秒");
}

QString publicIpFromPage(const QByteArray &page)
{
    const QByteArray marker = toGbk(QStringLiteral("您的IP地址是："));
    const qsizetype at = page.indexOf(marker);
    if (at < 0)
        return {};
    const QByteArray slice = page.mid(at, sliceBytes);
    const QByteArray open = marker + '[';
    if (!slice.startsWith(open))
        return {};
    QByteArray address = slice.mid(open.size());
    const qsizetype close = address.indexOf(']');
    if (close >= 0)
        address.truncate(close);
    return cleaned(gbkText(address));
}

QString datePartOfNetworkTime(const QString &text)
{
    // The date ends with "日"; the hour follows it.
    const qsizetype day = text.indexOf(u'日');
    // Empty for unknownNetworkTime() too, since that text has no "日".
    return day < 0 ? QString() : text.left(day + 1);
}

int hourOfNetworkTime(const QString &text)
{
    const qsizetype day = text.indexOf(u'日');
    // The search starts after "日", so a "时" before the date's end is not taken. Without "日" it
    // starts at 0, and the next test rejects the text.
    const qsizetype hour = text.indexOf(u'时', day + 1);
    if (day < 0 || hour < 0)
        return -1;
    bool ok = false;
    // In "2012年4月30日10时5分3秒" the marks stand at 9 and 12, so two characters from 10 are read,
    // giving 10.
    const int value = text.mid(day + 1, hour - day - 1).trimmed().toInt(&ok);
    return ok ? value : -1;
}

QString fetchNetworkTime(const QString &url)
{
    if (url.trimmed().isEmpty())
        return unknownNetworkTime();
    const FetchedPage page = fetchPage(url, networkPageTimeoutMs);
    return page.ok ? networkTimeFromPage(page.bytes) : unknownNetworkTime();
}

QString fetchPublicIp(const QString &url)
{
    if (url.trimmed().isEmpty())
        return {};
    const FetchedPage page = fetchPage(url, networkPageTimeoutMs);
    return page.ok ? publicIpFromPage(page.bytes) : QString();
}

QString timePageUrl(const Settings &settings) { return settings.read(OnlineKeys::section, OnlineKeys::timePage); }
QString ipPageUrl(const Settings &settings) { return settings.read(OnlineKeys::section, OnlineKeys::ipPage); }

} // namespace shopdesk
