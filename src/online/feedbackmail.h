#pragma once
// The feedback message of "反馈留言": its subject, its body and the whole
// mail as it goes to the SMTP server (UTF-8, MIME headers).
#include "online/curlclient.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace shopdesk {

class Settings;

struct Feedback {
    QString message;
    QString systemName;
    QString companyName;
    QString account;
    QString version;
    QString telephone;
    QString qq;
};

QString feedbackSubject();
// The message, then one line per detail; lines end in CR LF.
QString feedbackBody(const Feedback &feedback);
// Headers and base64 body of the mail; sender and recipient are put into
// headers without any line break they might carry.
QByteArray feedbackMail(const MailServer &server, const Feedback &feedback, const QDateTime &now);

MailServer feedbackMailServer(const Settings &settings);

// How long connecting and sending may take together.
constexpr int feedbackMailTimeoutMs = 20000;

} // namespace shopdesk
