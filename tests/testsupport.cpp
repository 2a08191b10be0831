#include "testsupport.h"

#include <QtGlobal>

namespace shopdesk::test {

void installTestEnvironment() {}

TempRunDir::TempRunDir() { Q_ASSERT(dir_.isValid()); }

} // namespace shopdesk::test
