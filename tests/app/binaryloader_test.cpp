/*
 * Exercises a loader that reads one binary column in the background and reports by signal. One
 * request is read at a time and at most one waits behind it. An accepted request ends in loaded,
 * failed or dropped, unless the loader is destroyed first. The tests record these signals with
 * spies and let the event loop run until the loader is idle before they compare.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/binaryloader.h"
#include "db/sqlshapes.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// Inserts a stock row and returns its id. A failed insert stops the program, as the tests would
// otherwise go on with a meaningless id.
qint64 addRow(DbConnection &db, const QString &name, const QByteArray &img)
{
    if (!test::write(db, Sql::insert(u"库存"_s, {{u"单据"_s, u"LK-"_s + name}, {u"名称"_s, name}, {u"img"_s, img}})))
        qFatal("insert: %s", qPrintable(db.errorText()));
    return db.lastInsertId();
}

// Takes the first argument of each recorded signal. The signals recorded here carry the row id in
// that place, so the result shows which rows were reported and in what order.
QList<qint64> ids(const QSignalSpy &spy)
{
    QList<qint64> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toLongLong();
    return out;
}

// Waits until every request has had its outcome signalled.
bool settle(const BinaryLoader &loader)
{
    // Keeps the event loop running while it waits, which lets the outcome signals arrive. It gives
    // false after 60 seconds.
    return QTest::qWaitFor([&loader] { return !loader.isLoading(); }, 60000);
}

} // namespace

// Each test has its own database and loader. Outcomes are compared as lists of ids, because their
// order matters as much as their number.
class BinaryLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void loadsTheColumn();
    void newerRequestDropsOlder();
    void abandonDropsEverything();
    void destroyedWhileLoading();
    void errors_data();
    void errors();
};

void BinaryLoaderTest::loadsTheColumn()
{
    test::TestDatabase t;
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    const QByteArray bytes("\x89PNG\r\n\x1a\n\x00\x01\xff", 11);
    const qint64 id = addRow(t.db(), u"甲"_s, bytes);
    const qint64 empty = addRow(t.db(), u"乙"_s, QByteArray(""));
    BinaryLoader loader(t.db(), u"库存"_s, u"img"_s);
    QCOMPARE(loader.table(), u"库存"_s);
    QCOMPARE(loader.column(), u"img"_s);
    QSignalSpy loaded(&loader, &BinaryLoader::loaded);
    QSignalSpy failed(&loader, &BinaryLoader::failed);
    QVERIFY(!loader.isLoading());
    loader.request(id);
    // The request returns at once, and the loader counts as loading before any event has been
    // handled.
    QVERIFY(loader.isLoading());
    QVERIFY(settle(loader));
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.at(0).at(0).toLongLong(), id);
    QCOMPARE(loaded.at(0).at(1).toByteArray(), bytes);

    // No picture, and a row that is gone: empty bytes, no failure.
    loader.request(empty);
    QVERIFY(settle(loader));
    // No row has this id, since just two rows were added.
    loader.request(id + 1000);
    QVERIFY(settle(loader));
    QCOMPARE(ids(loaded), (QList<qint64>{id, empty, id + 1000}));
    QVERIFY(loaded.at(1).at(1).toByteArray().isEmpty());
    QVERIFY(loaded.at(2).at(1).toByteArray().isEmpty());
    QVERIFY(failed.isEmpty());
}

// Shows that the latest request wins, and at which moment each loser is reported.
void BinaryLoaderTest::newerRequestDropsOlder()
{
    test::TestDatabase t;
    const qint64 a = addRow(t.db(), u"甲"_s, "aaa");
    const qint64 b = addRow(t.db(), u"乙"_s, "bbb");
    const qint64 c = addRow(t.db(), u"丙"_s, "ccc");
    BinaryLoader loader(t.db(), u"库存"_s, u"img"_s);
    QSignalSpy loaded(&loader, &BinaryLoader::loaded);
    QSignalSpy dropped(&loader, &BinaryLoader::dropped);
    // a runs; b waits; c replaces b at once and marks a abandoned.
    loader.request(a);
    loader.request(b);
    QVERIFY(dropped.isEmpty());
    loader.request(c);
    QCOMPARE(ids(dropped), QList<qint64>{b});
    QVERIFY(settle(loader));
    // The waiting b was dropped inside the third request call, but a was already being read and is
    // reported when that read ends. Hence the order b, a.
    QCOMPARE(ids(dropped), (QList<qint64>{b, a}));
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.at(0).at(0).toLongLong(), c);
    QCOMPARE(loaded.at(0).at(1).toByteArray(), QByteArray("ccc"));

    // The same row asked again while it loads: only the last one counts.
    loaded.clear();
    dropped.clear();
    // Requests are told apart even when the id is equal: the first ends as dropped and the second
    // as loaded, one signal each.
    loader.request(a);
    loader.request(a);
    QVERIFY(settle(loader));
    QCOMPARE(ids(dropped), QList<qint64>{a});
    QCOMPARE(ids(loaded), QList<qint64>{a});
    QCOMPARE(loaded.at(0).at(1).toByteArray(), QByteArray("aaa"));
}

// Abandoning follows the same two steps: the waiting request is reported at once, the running one
// after its read has ended.
void BinaryLoaderTest::abandonDropsEverything()
{
    test::TestDatabase t;
    const qint64 a = addRow(t.db(), u"甲"_s, "aaa");
    const qint64 b = addRow(t.db(), u"乙"_s, "bbb");
    BinaryLoader loader(t.db(), u"库存"_s, u"img"_s);
    QSignalSpy loaded(&loader, &BinaryLoader::loaded);
    QSignalSpy dropped(&loader, &BinaryLoader::dropped);
    loader.request(a);
    loader.request(b);
    loader.abandon();
    QCOMPARE(ids(dropped), QList<qint64>{b});
    QVERIFY(settle(loader));
    QCOMPARE(ids(dropped), (QList<qint64>{b, a}));
    QVERIFY(loaded.isEmpty());
    // Nothing left to drop.
    loader.abandon();
    // Abandoning an idle loader reports nothing, so the count stays at two.
    QCOMPARE(dropped.size(), 2);
    // The loader goes on working afterwards.
    loader.request(b);
    QVERIFY(settle(loader));
    QCOMPARE(ids(loaded), QList<qint64>{b});
}

void BinaryLoaderTest::destroyedWhileLoading()
{
    test::TestDatabase t;
    const qint64 a = addRow(t.db(), u"甲"_s, "aaa");
    // Created on the heap so that the test can destroy it in the middle of a load.
    auto *loader = new BinaryLoader(t.db(), u"库存"_s, u"img"_s);
    QSignalSpy loaded(loader, &BinaryLoader::loaded);
    QSignalSpy dropped(loader, &BinaryLoader::dropped);
    // One load runs, one waits.
    loader->request(a);
    loader->request(a);
    QVERIFY(dropped.isEmpty());
    // Its owner may be going away: the loader signals nothing more.
    delete loader;
    // The read may still be running in the pool after the delete. Waiting for it and then handling
    // events gives any late signal its chance to arrive before the spies are checked.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(dropped.isEmpty());
    QVERIFY(loaded.isEmpty());
}

// Each row gives a loader setup and the exact error text expected from it.
void BinaryLoaderTest::errors_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown column") << u"库存"_s << u"照片"_s << false << u"no column 照片 in table 库存"_s;
    QTest::newRow("unknown table") << u"照片库"_s << u"img"_s << false << u"no column img in table 照片库"_s;
    // The whole text is looked up as a column name, so the added SQL ends up in the message and is
    // not executed.
    QTest::newRow("injected name") << u"库存"_s << u"img from 库存;--"_s << false
                                   << u"no column img from 库存;-- in table 库存"_s;
    QTest::newRow("connection closed") << u"库存"_s << u"img"_s << true << u"no database to read from"_s;
}

// A faulty setup does not stop the loader from being built or from taking a request. The error
// arrives as a failed signal for that request.
void BinaryLoaderTest::errors()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, closed);
    QFETCH(QString, error);
    test::TestDatabase t;
    const qint64 id = addRow(t.db(), u"甲"_s, "aaa");
    // Never opened, so it serves as the closed connection in the last data row.
    DbConnection none;
    BinaryLoader loader(closed ? none : t.db(), table, column);
    QSignalSpy loaded(&loader, &BinaryLoader::loaded);
    QSignalSpy failed(&loader, &BinaryLoader::failed);
    loader.request(id);
    // A failed request must also leave the loading state, or this wait would run out.
    QVERIFY(settle(loader));
    QVERIFY(loaded.isEmpty());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toLongLong(), id);
    QCOMPARE(failed.at(0).at(1).toString(), error);
}

SHOPDESK_TEST(BinaryLoaderTest)
#include "binaryloader_test.moc"
