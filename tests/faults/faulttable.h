#pragma once
// Every save tried with the database failing on purpose (DbConnection's
// fault hook), the way SQLite and KMyMoney test their writes: the write runs
// once cleanly to count its statements, then once with each statement in
// turn failing, and once with the commit failing, with each kind of fault.
// After every failure the write must have said so, the database must hold
// exactly what it held before (every table of the schema, every row and
// column), and version.ini's document-number counters must not have moved.
#include "testsupport.h"

#include "db/sqlshapes.h"

#include <QMetaType>
#include <functional>

namespace shopdesk::test {

// A logged-in administrator with every right on a fresh test database
// standing on 1 May 2012, and quick ways to put rows in.
class FaultFixture : public SessionFixture {
public:
    FaultFixture();
    ~FaultFixture();
    // Inserts the row (ending the run when it cannot) and returns its ID.
    qint64 insert(const QString &table, const ColumnValues &values);
    // The ID of the first row whose column holds the value; 0 when none does.
    qint64 idOf(const QString &table, const QString &column, const QString &value);
    // Goods numbered "LK-" + name at 100 (wholesale 90, purchase 80).
    qint64 addGoods(const QString &name, const QString &quantity);
    qint64 addCustomer(const QString &name, const QString &number);
    qint64 addEmployee(const QString &name, const QString &number);
    qint64 addDebtAccount(const QString &number, const QString &balance,
                          const QString &property = QStringLiteral("可欠款"));
};

// The write itself: runs it through the subsystem's core function as a
// window would; true when that reports success.
using FaultWrite = std::function<bool()>;
// One row of a table: puts the rows the write needs into the fixture and
// hands back the write.
using FaultCase = std::function<FaultWrite(FaultFixture &)>;

// The whole trial of one write: once on a fresh fixture without a fault,
// to count its statements; then on a fresh fixture for each kind of fault,
// every step in turn (each failure must leave it exactly as it was made, so
// every step starts from the fixture as made; a failure that does not ends
// the trial), and once more without a fault: the next save works. A fault
// that comes out is reported through QTest with its kind and statement.
void tryUnderFaults(const FaultCase &makeWrite);

} // namespace shopdesk::test

Q_DECLARE_METATYPE(shopdesk::test::FaultCase)
