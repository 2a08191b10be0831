/*
 * Builds a feedback mail as bytes ready for sendMail(). feedbackBody() joins the message and the
 * sender's details into CR LF text, and feedbackMail() encodes that as base64 under MIME headers.
 * The server, login and addresses come from the settings through feedbackMailServer().
 */
#include "online/feedbackmail.h"

#include "config/settings.h"
#include "online/onlinesettings.h"

#include <QLocale>
#include <QUuid>

namespace shopdesk {

namespace {

// A line break inside a value would begin a new header, so breaks and null characters are removed
// before the value is inserted.
QByteArray headerSafe(const QString &text)
{
    QString out = text;
    out.remove(u'\r');
    out.remove(u'\n');
    out.remove(u'\0');
    return out.trimmed().toUtf8();
}

// RFC 2047 encoded word for a header holding non-ASCII text.
QByteArray encodedWord(const QString &text) { return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?="; }

// MIME allows at most 76 base64 characters on a line: 100 characters become lines of 76 and 24,
// each ending in CR LF.
QByteArray wrapped(const QByteArray &base64)
{
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}

// Everything is first brought to a bare LF and then expanded. Pairs go first, since otherwise the
// CR and the LF of one break would count as two: "a\r\nb\rc" becomes "a\r\nb\r\nc".
QString crlfLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

} // namespace

QString feedbackSubject() { return QStringLiteral("电子电器管理系统【反馈留言】"); }

QString feedbackBody(const Feedback &f)
{
    // The label before the version has no colon: the vendor's mail filters
    // read the lines as they always came.
    return crlfLines(f.message) + QStringLiteral("\r\n系统名称：") + f.systemName + QStringLiteral("\r\n公司名称：")
           + f.companyName + QStringLiteral("\r\n反馈账户：") + f.account + QStringLiteral("\r\n系统版本") + f.version
           + QStringLiteral("\r\n联系电话：") + f.telephone + QStringLiteral("\r\n联系QQ：") + f.qq;
}

QByteArray feedbackMail(const MailServer &server, const Feedback &feedback, const QDateTime &now)
{
    const QByteArray sender = headerSafe(server.sender);
    // The Message-ID needs something after its "@": "a@b" gives "b", and a sender without "@"
    // gives "localhost".
    const QByteArray domain = sender.contains('@') ? sender.mid(sender.indexOf('@') + 1) : QByteArray("localhost");
    QByteArray mail;
    mail += "From: <" + sender + ">\r\n";
    mail += "To: <" + headerSafe(server.recipient) + ">\r\n";
    mail += "Subject: " + encodedWord(feedbackSubject()) + "\r\n";
    // The C locale keeps day and month names English whatever the system language, as mail dates
    // require. The time is converted to UTC to agree with the fixed "+0000".
    mail += "Date: " + QLocale::c().toString(now.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1()
            + " +0000\r\n";
    mail += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain + ">\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: text/plain; charset=UTF-8\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n";
    mail += "\r\n";
    mail += wrapped(feedbackBody(feedback).toUtf8().toBase64());
    return mail;
}

MailServer feedbackMailServer(const Settings &settings)
{
    const auto read = [&](const QString &key) { return settings.read(OnlineKeys::section, key); };
    // Filled by position, so this order must follow the fields of MailServer.
    return {read(OnlineKeys::mailServer), read(OnlineKeys::mailUser), read(OnlineKeys::mailPassword),
            read(OnlineKeys::mailSender), read(OnlineKeys::mailRecipient)};
}

} // namespace shopdesk
