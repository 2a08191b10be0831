/*
 * Finds free loopback ports by drawing random numbers and trying to bind each one; the test socket
 * is closed again at once, so a port is found but not reserved.
 */
#include "loopbackport.h"

#include <QRandomGenerator>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shopdesk::test {

namespace {
bool portFree(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}
} // namespace

int freeLoopbackPort()
{
    for (int tries = 0; tries < 50; ++tries) {
        // bounded(20000) gives 0 to 19999, so candidates run from 20000 to 39999.
        const int candidate = 20000 + int(QRandomGenerator::global()->bounded(20000));
        if (portFree(candidate))
            return candidate;
    }
    return 0;
}

QList<int> freeLoopbackPorts(int count)
{
    QList<int> ports;
    while (ports.size() < count) {
        const int port = freeLoopbackPort();
        if (port == 0)
            return {};
        // The same port can be drawn twice; a duplicate is dropped and drawing goes on.
        if (!ports.contains(port))
            ports << port;
    }
    return ports;
}

} // namespace shopdesk::test
