#pragma once
// Loopback ports for the servers the tests and benchmarks start themselves.

namespace shopdesk::test {

// A loopback port nothing listens on now; 0 when none was found.
int freeLoopbackPort();

} // namespace shopdesk::test
