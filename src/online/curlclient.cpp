/*
 * Wraps libcurl's easy interface for one page download and one mail upload. Each call checks the
 * address scheme, creates its own Easy handle, sets the options, and blocks in curl_easy_perform()
 * while libcurl calls appendBytes() or readUpload() to move the data. The buffers those callbacks
 * use belong to the calling function and must live until the transfer returns. No handle is shared
 * between calls, so calls on different threads have just the one-time library initialisation in
 * common.
 */
#include "online/curlclient.h"

#include <curl/curl.h>

#include <QUrl>

#include <cstring>
#include <mutex>

namespace shopdesk {

namespace {

// Several worker threads may make the first request together; call_once lets one of them
// initialise libcurl while the others wait for it to finish.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns one easy handle for the length of a call, so that early returns release it too. The handle
// may be null when libcurl cannot create one, which callers check. Copying is deleted because two
// owners would clean up the same handle twice.
struct Easy {
    CURL *handle = nullptr;
    Easy()
    {
        initialiseOnce();
        handle = curl_easy_init();
    }
    ~Easy()
    {
        if (handle)
            curl_easy_cleanup(handle);
    }
    Easy(const Easy &) = delete;
    Easy &operator=(const Easy &) = delete;
};

size_t appendBytes(char *data, size_t size, size_t count, void *target)
{
    // Pages are small; anything beyond a megabyte is not the page we want.
    auto *bytes = static_cast<QByteArray *>(target);
    const size_t n = size * count;
    // The limit is on the total so far, not on one block. Returning a count other than n makes
    // libcurl abort the transfer with a write error, so fetchPage() reports a failure rather than
    // a shortened page.
    if (bytes->size() + qsizetype(n) > 1024 * 1024)
        return 0;
    bytes->append(data, qsizetype(n));
    return n;
}

struct Upload {
    QByteArray bytes;
    qsizetype sent = 0;
};

// Hands out the message in pieces as large as libcurl's buffer. With 100 bytes left and room for
// 64 it gives 64, then 36, then 0, and the 0 tells libcurl that the message is complete.
size_t readUpload(char *buffer, size_t size, size_t count, void *source)
{
    auto *up = static_cast<Upload *>(source);
    const size_t room = size * count;
    const size_t left = size_t(up->bytes.size() - up->sent);
    const size_t n = left < room ? left : room;
    if (n > 0) {
        std::memcpy(buffer, up->bytes.constData() + up->sent, n);
        up->sent += qsizetype(n);
    }
    return n;
}

// Only web and mail addresses are handed to libcurl, never file:// or other
// schemes a hand-edited setting might name.
bool schemeIs(const QString &url, std::initializer_list<const char *> schemes)
{
    const QString scheme = QUrl(url.trimmed()).scheme().toLower();
    for (const char *s : schemes) {
        if (scheme == QLatin1String(s))
            return true;
    }
    return false;
}

// An address as it goes into an SMTP command: nothing that could end the
// command line or the angle brackets.
QByteArray mailAddress(const QString &text)
{
    // " a<b>@c " becomes "<ab@c>"; line breaks are dropped because they are not printable.
    QString out;
    for (const QChar c : text.trimmed()) {
        if (c.isPrint() && c != u'<' && c != u'>')
            out += c;
    }
    return "<" + out.toUtf8() + ">";
}

} // namespace

FetchedPage fetchPage(const QString &url, int timeoutMs)
{
    FetchedPage page;
    if (!schemeIs(url, {"http", "https"}))
        return page;
    Easy easy;
    if (!easy.handle)
        return page;
    const QByteArray address = url.trimmed().toUtf8();
    curl_easy_setopt(easy.handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(easy.handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy.handle, CURLOPT_MAXREDIRS, 5L);
    // Set for the first address and again for redirects, so a page cannot redirect the request to
    // another scheme.
    curl_easy_setopt(easy.handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy.handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy.handle, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    // Keeps libcurl from using signals for its time-outs, which would not suit a program with
    // several threads.
    curl_easy_setopt(easy.handle, CURLOPT_NOSIGNAL, 1L);
    // Turns an HTTP status of 400 or above into an error, so that the text of an error page is not
    // taken for the page.
    curl_easy_setopt(easy.handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy.handle, CURLOPT_WRITEFUNCTION, appendBytes);
    curl_easy_setopt(easy.handle, CURLOPT_WRITEDATA, &page.bytes);
    page.ok = curl_easy_perform(easy.handle) == CURLE_OK;
    // A transfer may fail after some bytes have arrived; they are discarded so that a failed page
    // is empty.
    if (!page.ok)
        page.bytes.clear();
    return page;
}

MailResult sendMail(const MailServer &server, const QByteArray &message, int timeoutMs)
{
    if (!server.configured() || !schemeIs(server.url, {"smtp", "smtps"}))
        return MailResult::ConnectFailed;
    Easy easy;
    if (!easy.handle)
        return MailResult::ConnectFailed;
    const QByteArray url = server.url.trimmed().toUtf8();
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray from = mailAddress(server.sender);
    const QByteArray to = mailAddress(server.recipient);
    curl_easy_setopt(easy.handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy.handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // STARTTLS whenever the server offers it, with the certificate checked
    // (libcurl's default); smtps:// is TLS from the start.
    curl_easy_setopt(easy.handle, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    if (!server.user.isEmpty()) {
        curl_easy_setopt(easy.handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(easy.handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(easy.handle, CURLOPT_MAIL_FROM, from.constData());
    // libcurl does not copy this list, so it is freed after curl_easy_perform() and not before.
    curl_slist *recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(easy.handle, CURLOPT_MAIL_RCPT, recipients);
    // Lives on the stack of this call, which is long enough because the transfer ends before the
    // function does.
    Upload upload{message, 0};
    curl_easy_setopt(easy.handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(easy.handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(easy.handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy.handle, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(easy.handle, CURLOPT_NOSIGNAL, 1L);
    const CURLcode code = curl_easy_perform(easy.handle);
    curl_slist_free_all(recipients);
    // Failures to reach, verify or log in to the server count as ConnectFailed, and so does a
    // time-out at whatever stage it strikes. Other errors, such as a refused recipient, become
    // SendFailed.
    switch (code) {
    case CURLE_OK:
        return MailResult::Sent;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_LOGIN_DENIED:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return MailResult::ConnectFailed;
    default:
        return MailResult::SendFailed;
    }
}

} // namespace shopdesk
