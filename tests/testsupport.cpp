#include "testsupport.h"

#include "db/schema.h"

#include <QDir>
#include <QtGlobal>

namespace shopdesk::test {

void installTestEnvironment() {}

TempRunDir::TempRunDir() { Q_ASSERT(dir_.isValid()); }

TestDatabase::TestDatabase()
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    const bool opened = db_.openSqlite(dir_.file(QStringLiteral("data/data.db")));
    const bool created = opened && createSchemaWithSeed(db_);
    if (!created)
        qFatal("test database: %s", qPrintable(db_.errorText()));
}

int TestDatabase::count(const QString &table)
{
    return db_.scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

} // namespace shopdesk::test
