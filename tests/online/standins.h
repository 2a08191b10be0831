#pragma once
// Loopback stand-ins of the remote ends the online services talk to: a mail
// server speaking enough ESMTP for libcurl, and a web server of fixed pages.
// They serve on the test's own thread, so a test waits for a client working
// off that thread with waitFor().
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace shopdesk::test {

struct ReceivedMail {
    QByteArray from;
    QList<QByteArray> recipients;
    QByteArray data; // as sent, dot-unstuffed, without the final "."
    QByteArray user;
    QByteArray password;
};

class SmtpStandIn : public QObject {
    Q_OBJECT
public:
    SmtpStandIn();
    bool listen();
    void stop();
    QString url() const;
    quint16 port() const { return port_; }
    // Answer DATA with a refusal (the connection works, the mail does not).
    bool refuseData = false;
    QList<ReceivedMail> mails;

private:
    void serve(QTcpSocket *socket);
    QTcpServer server_;
    quint16 port_ = 0;
};

class HttpStandIn : public QObject {
    Q_OBJECT
public:
    HttpStandIn();
    bool listen();
    QString url(const QString &path) const;
    QHash<QByteArray, QByteArray> pages; // path -> body
    int requests = 0;

private:
    QTcpServer server_;
};

// A port on loopback where nothing listens.
quint16 closedPort();

// Runs the event loop until the future has finished (the stand-ins answer
// meanwhile).
template <typename T> T waitFor(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.result();
}

// The decoded subject and body of a mail as the feedback window builds it.
QString decodedSubject(const QByteArray &data);
QString decodedBody(const QByteArray &data);
QByteArray headerOf(const QByteArray &data, const QByteArray &name);

} // namespace shopdesk::test
