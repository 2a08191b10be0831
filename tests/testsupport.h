#pragma once
// Shared fixtures of the test executables.
#include <QString>
#include <QTemporaryDir>

namespace shopdesk::test {

// Called once per test executable before any test class runs.
void installTestEnvironment();

// An empty run directory that disappears with the object.
class TempRunDir {
public:
    TempRunDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
};

} // namespace shopdesk::test
