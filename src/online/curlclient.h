#pragma once
// The two things the program asks of the internet, through libcurl: a page
// fetched by address, and one mail handed to an SMTP server. Both block, so
// they run off the interface thread (QtConcurrent).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace shopdesk {

struct FetchedPage {
    bool ok = false;
    QByteArray bytes;
};

// GET of an http(s) address, redirects followed, certificates checked; a
// page that does not answer within timeoutMs, or answers with an HTTP error,
// is not fetched.
FetchedPage fetchPage(const QString &url, int timeoutMs);

struct MailServer {
    QString url;      // smtp://host:port (STARTTLS when offered) or smtps://host:port
    QString user;     // empty: no login
    QString password; // never logged or shown
    QString sender;
    QString recipient;
    bool configured() const { return !url.trimmed().isEmpty() && !recipient.trimmed().isEmpty(); }
};

enum class MailResult { Sent, ConnectFailed, SendFailed };

// Sends a complete message (headers and body, CR LF lines).
MailResult sendMail(const MailServer &server, const QByteArray &message, int timeoutMs);

} // namespace shopdesk
