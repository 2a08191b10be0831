#pragma once
// Network time and public address, read from two small web pages, so that
// the platform's login time and rewards do not depend on this computer's
// clock. The pages are GBK; they are cut as bytes exactly as the platform's
// other clients cut them, so every client stores the same texts.
#include <QByteArray>
#include <QString>

namespace shopdesk {

class Settings;

// The text of a time page that could not be read or was not recognised.
QString unknownNetworkTime();

// "2012年4月30日10时5分3秒" from the page's document.write of the date and its
// hrs, min and sec variables; unknownNetworkTime() for any other page.
QString networkTimeFromPage(const QByteArray &page);
// The address after "您的IP地址是：[" up to "]"; empty when the page has no
// such text. Only the 30 bytes from the marker count: an address whose "]"
// lies beyond them is taken up to their end.
QString publicIpFromPage(const QByteArray &page);

// Parts of a network time text: the date before the hour ("2012年4月30日")
// and the hour between "日" and "时" (-1 when there is none).
QString datePartOfNetworkTime(const QString &text);
int hourOfNetworkTime(const QString &text);

// How long a page may take before it counts as unreachable.
constexpr int networkPageTimeoutMs = 5000;

// Fetch and read (blocking: call off the interface thread). An empty
// address setting means "not fetched": unknownNetworkTime() and "".
QString fetchNetworkTime(const QString &url);
QString fetchPublicIp(const QString &url);

// The address settings.
QString timePageUrl(const Settings &settings);
QString ipPageUrl(const Settings &settings);

// The public address the platform records at login: the last one read.
// A page that fails or is not recognised keeps the previous address.
class PublicIp {
public:
    QString text() const { return text_; }
    void update(const QString &address)
    {
        if (!address.isEmpty())
            text_ = address;
    }

private:
    QString text_;
};

} // namespace shopdesk
