/*
 * Checks TextMap, a map from text to text, by small hand-written cases and by a long run beside a
 * QHash. Lookups return an optional view, so a missing key and a key with an empty value are
 * different answers. A repeated insert replaces the value and adds no entry. A map that was
 * cleared can be filled again.
 */
#include "testregistry.h"

#include "common/textmap.h"

#include <QHash>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class TextMapTest : public QObject {
    Q_OBJECT
private slots:
    void valuesComeBackByKey_data();
    void valuesComeBackByKey();
    void manyKeysAgainstQHash();
    void clearForgetsEverything();
};

void TextMapTest::valuesComeBackByKey_data()
{
    QTest::addColumn<QStringList>("inserts"); // key, value, key, value, ...
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    QTest::newRow("one") << QStringList{u"KH1"_s, u"张三"_s} << u"KH1"_s << true << u"张三"_s;
    QTest::newRow("missing") << QStringList{u"KH1"_s, u"张三"_s} << u"KH2"_s << false << QString();
    // KH1 is the start of the stored KH12, so a lookup has to compare the length as well as the
    // characters.
    QTest::newRow("a key that starts another") << QStringList{u"KH12"_s, u"李四"_s} << u"KH1"_s << false << QString();
    QTest::newRow("the later insert wins") << QStringList{u"KH1"_s, u"张三"_s, u"KH2"_s, u"王五"_s, u"KH1"_s, u"赵六"_s}
                                           << u"KH1"_s << true << u"赵六"_s;
    QTest::newRow("its neighbour stays") << QStringList{u"KH1"_s, u"张三"_s, u"KH2"_s, u"王五"_s, u"KH1"_s, u"赵六"_s}
                                         << u"KH2"_s << true << u"王五"_s;
    // Found, although the value is empty; a test of the text alone would call this key missing.
    QTest::newRow("empty value") << QStringList{u"KH1"_s, QString()} << u"KH1"_s << true << QString();
    QTest::newRow("empty key") << QStringList{QString(), u"无名"_s} << QString() << true << u"无名"_s;
    QTest::newRow("case counts") << QStringList{u"kh1"_s, u"张三"_s} << u"KH1"_s << false << QString();
    QTest::newRow("nothing inserted") << QStringList{} << u"KH1"_s << false << QString();
}

void TextMapTest::valuesComeBackByKey()
{
    QFETCH(QStringList, inserts);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);
    TextMap map;
    // Takes two entries at a time. The test on i + 1 keeps an empty list, or a last key without a
    // value, from being read past its end.
    for (qsizetype i = 0; i + 1 < inserts.size(); i += 2)
        map.insert(inserts[i], inserts[i + 1]);
    // A QStringView does not own its characters, so the map has to stay alive while it is used.
    const std::optional<QStringView> got = map.value(key);
    QCOMPARE(got.has_value(), found);
    QCOMPARE(map.contains(key), found);
    if (found)
        QCOMPARE(got->toString(), value);
}

void TextMapTest::manyKeysAgainstQHash()
{
    // Grown from nothing and from a reservation, through many rehashes,
    // with keys replaced on the way: the same answers as a QHash.
    for (const bool reserved : {false, true}) {
        TextMap map;
        QHash<QString, QString> expected;
        if (reserved)
            map.reserve(5000);
        for (int i = 0; i < 20000; ++i) {
            // Keys wrap after 15000, so KH0 to KH4999 are written twice. KH3 first gets 客户3 and
            // later 客户15003, and the size must end at 15000, not 20000. The reservation of 5000
            // covers a third of the keys.
            const QString key = u"KH%1"_s.arg(i % 15000);
            const QString value = u"客户%1"_s.arg(i);
            map.insert(key, value);
            expected.insert(key, value);
        }
        QCOMPARE(map.size(), expected.size());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const std::optional<QStringView> got = map.value(it.key());
            QVERIFY2(got && *got == it.value(), qPrintable(it.key()));
        }
        // The first number the wrapping never produces, so this key must be absent even in a large
        // table.
        QVERIFY(!map.contains(u"KH15000"_s));
    }
}

void TextMapTest::clearForgetsEverything()
{
    TextMap map;
    map.insert(u"KH1"_s, u"张三"_s);
    map.clear();
    QCOMPARE(map.size(), 0);
    QVERIFY(!map.contains(u"KH1"_s));
    // A different value under the same key shows that nothing of the old entry comes back.
    map.insert(u"KH1"_s, u"李四"_s);
    QCOMPARE(map.value(u"KH1"_s)->toString(), u"李四"_s);
}

SHOPDESK_TEST(TextMapTest)
#include "textmap_test.moc"
