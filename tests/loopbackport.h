#pragma once
// Loopback ports for the servers the tests and benchmarks start themselves.

#include <QList>

namespace shopdesk::test {

// A loopback port nothing listens on now; 0 when none was found.
int freeLoopbackPort();
// count different free loopback ports; empty when they were not found.
QList<int> freeLoopbackPorts(int count);

} // namespace shopdesk::test
