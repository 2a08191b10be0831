/*
 * Plays a mail server and a web server on loopback, driven by socket signals, so they answer only
 * while the event loop of their thread runs. The mail server keeps a separate conversation state
 * per connection and appends each finished mail to one shared list, where a test reads it. The web
 * server answers each request from a table of pages and then closes the connection. The functions
 * at the end take a received mail apart again, so that a test can compare its plain text.
 */
#include "standins.h"

#include <QCoreApplication>
#include <QTcpSocket>

namespace shopdesk::test {

SmtpStandIn::SmtpStandIn()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection())
            serve(socket);
    });
}

bool SmtpStandIn::listen()
{
    // port_ is 0 at first, which lets the system pick a free port. The number is then kept, so
    // calling listen() again after stop() asks for the same port and an address handed out earlier
    // stays valid.
    if (!server_.listen(QHostAddress::LocalHost, port_))
        return false;
    port_ = server_.serverPort();
    return true;
}

// Only ends listening; port_ keeps its value for url() and a later listen().
void SmtpStandIn::stop() { server_.close(); }

// Needs a successful listen() first, as the port is 0 until then.
QString SmtpStandIn::url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(port_); }

void SmtpStandIn::serve(QTcpSocket *socket)
{
    struct State {
        QByteArray buffer;
        ReceivedMail mail;
        bool inData = false;
        bool awaitingAuth = false;
    };
    // Shared by the handlers of this one connection, so it outlives serve() and goes away with
    // them.
    auto state = std::make_shared<State>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write("220 stand-in ESMTP\r\n");
    // A PLAIN login is base64 of three fields parted by zero bytes: identity, user, password. With
    // an empty identity, "\0ann\0pw" splits into "", "ann" and "pw", so user and password are
    // parts 1 and 2. Input with another number of parts leaves the mail's login as it was.
    const auto takePlain = [state](const QByteArray &base64) {
        const QList<QByteArray> parts = QByteArray::fromBase64(base64).split('\0');
        if (parts.size() == 3) {
            state->mail.user = parts.at(1);
            state->mail.password = parts.at(2);
        }
    };
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, state, takePlain] {
        // TCP keeps no line borders: a read may bring half a line or several. Bytes collect here
        // and only lines ended by CRLF are taken out; a rest waits for the next read.
        state->buffer += socket->readAll();
        qsizetype end;
        while ((end = state->buffer.indexOf("\r\n")) >= 0) {
            QByteArray line = state->buffer.left(end);
            state->buffer.remove(0, end + 2);
            // Must come before the verbs are looked at, or a text line starting with "QUIT" would
            // be taken as a command.
            if (state->inData) {
                if (line == ".") {
                    state->inData = false;
                    // Each text line was stored with a CRLF, so the last one is dropped before the
                    // mail is filed.
                    if (state->mail.data.endsWith("\r\n"))
                        state->mail.data.chop(2);
                    mails.append(state->mail);
                    socket->write("250 queued\r\n");
                } else {
                    // The sender doubles a leading dot so that a text line cannot look like the
                    // end mark: "..x" arrives for ".x".
                    if (line.startsWith('.'))
                        line.remove(0, 1);
                    state->mail.data += line + "\r\n";
                }
                continue;
            }
            // The line after the 334 reply is the login itself, not a command. It is accepted
            // whatever it holds; a test checks the recorded user and password.
            if (state->awaitingAuth) {
                state->awaitingAuth = false;
                takePlain(line);
                socket->write("235 accepted\r\n");
                continue;
            }
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO") {
                socket->write("250-stand-in\r\n250 AUTH PLAIN\r\n");
            } else if (verb == "HELO") {
                socket->write("250 stand-in\r\n");
            } else if (verb == "AUTH") {
                const QList<QByteArray> words = line.split(' ');
                // "AUTH PLAIN abc" has three words and brings the login along; "AUTH PLAIN" has
                // two, so the login is asked for with 334.
                if (words.size() >= 3) {
                    takePlain(words.at(2));
                    socket->write("235 accepted\r\n");
                } else {
                    state->awaitingAuth = true;
                    socket->write("334 \r\n");
                }
            } else if (verb == "MAIL") {
                // A new mail of the same session keeps its login.
                state->mail.recipients.clear();
                state->mail.data.clear();
                // Keeps what follows the first colon, angle brackets included: "MAIL FROM:<a@b>"
                // gives "<a@b>".
                state->mail.from = line.mid(line.indexOf(':') + 1).trimmed();
                socket->write("250 ok\r\n");
            } else if (verb == "RCPT") {
                state->mail.recipients.append(line.mid(line.indexOf(':') + 1).trimmed());
                socket->write("250 ok\r\n");
            } else if (verb == "DATA") {
                if (refuseData) {
                    socket->write("554 refused\r\n");
                } else {
                    state->inData = true;
                    socket->write("354 go ahead\r\n");
                }
            } else if (verb == "QUIT") {
                socket->write("221 bye\r\n");
                // Qt sends the waiting reply before it closes the connection.
                socket->disconnectFromHost();
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                socket->write("250 ok\r\n");
            } else {
                socket->write("502 not here\r\n");
            }
        }
    });
}

HttpStandIn::HttpStandIn()
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
                *request += socket->readAll();
                // The blank line ends the request head; until it has come, the bytes are only
                // collected.
                if (!request->contains("\r\n\r\n"))
                    return;
                // Counted before the page is looked up, so a request answered with 404 counts too.
                ++requests;
                // "GET /a?x=1 HTTP/1.1" gives "/a?x=1"; a query is part of the key in pages.
                const QList<QByteArray> first = request->left(request->indexOf("\r\n")).split(' ');
                const QByteArray path = first.size() > 1 ? first.at(1) : QByteArray();
                QByteArray reply;
                if (pages.contains(path)) {
                    // Bytes go out as stored while the header names gb2312, so a test must put
                    // text into pages already in that encoding.
                    const QByteArray body = pages.value(path);
                    reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gb2312\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                } else {
                    reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                }
                socket->write(reply);
                socket->disconnectFromHost();
            });
        }
    });
}

bool HttpStandIn::listen() { return server_.listen(QHostAddress::LocalHost, 0); }

QString HttpStandIn::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

quint16 closedPort()
{
    // Binding to port 0 yields a port that was free; closing the probe leaves it without a
    // listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QByteArray headerOf(const QByteArray &data, const QByteArray &name)
{
    // Looks at the head only, so a body line that resembles a header is not found.
    const QByteArray head = data.left(data.indexOf("\r\n\r\n"));
    for (const QByteArray &line : head.split('\n')) {
        // The colon is part of the match, so "Subject" does not match "Subject-X:". Upper and
        // lower case must agree, and trimmed() below removes the CR left by splitting at LF.
        if (line.startsWith(name + ":"))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

QString decodedSubject(const QByteArray &data)
{
    QByteArray subject = headerOf(data, "Subject");
    if (!subject.startsWith("=?UTF-8?B?") || !subject.endsWith("?="))
        return QString::fromUtf8(subject);
    // The opening mark has 10 characters and the closing one 2, hence 12 less than the whole
    // length.
    subject = subject.mid(10, subject.size() - 12);
    return QString::fromUtf8(QByteArray::fromBase64(subject));
}

QString decodedBody(const QByteArray &data)
{
    QByteArray body = data.mid(data.indexOf("\r\n\r\n") + 4);
    // The base64 text is broken into lines; they are joined before decoding.
    body.replace("\r\n", "");
    return QString::fromUtf8(QByteArray::fromBase64(body));
}

} // namespace shopdesk::test
