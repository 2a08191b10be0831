/*
 * Checks that a name is turned into a search key character by character: a Chinese character gives
 * the first letter of its reading, full-width forms become ASCII, and other text keeps its case. A
 * second test maps the same name on pool threads.
 */
#include "testregistry.h"

#include "common/pinyin.h"

#include <QTest>
#include <QtConcurrent>

using namespace shopdesk;

class PinyinTest : public QObject {
    Q_OBJECT
private slots:
    void initials_data();
    void initials();
    void sameFromSeveralThreads();
};

void PinyinTest::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zh ch sh") << "张三丰" << "zsf";
    QTest::newRow("model number") << "HP 1020" << "HP 1020";
    // A character whose reading starts with a vowel stays as it is, so 尔 remains between h and kd.
    QTest::newRow("product") << "海尔空调" << "h尔kd";
    QTest::newRow("ai") << "爱" << "爱";
    QTest::newRow("ou") << "欧" << "欧";
    QTest::newRow("e") << "饿" << "饿";
    QTest::newRow("er") << "二手" << "二s";
    QTest::newRow("w") << "王" << "w";
    QTest::newRow("y") << "一" << "y";
    QTest::newRow("full width") << "ＡＢＣ１２３" << "ABC123";
    QTest::newRow("ideographic space") << "联想　Ｅ４３" << "lx E43";
    QTest::newRow("case kept") << "iPhone手机" << "iPhonesj";
    QTest::newRow("chinese sign") << "鼠标（无线）" << "sb(wx)";
    QTest::newRow("supplementary plane") << "𰻞𰻞面" << "bbm";
    QTest::newRow("no reading known") << "𠮷野家" << "𠮷yj";
    QTest::newRow("empty") << "" << "";
}

void PinyinTest::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(pinyinInitials(name), expected);
}

void PinyinTest::sameFromSeveralThreads()
{
    // 64 equal inputs let several threads call the function at once; blockingMapped keeps the
    // input order and waits for all results.
    const QList<QString> names(64, QStringLiteral("海尔空调"));
    const QList<QString> keys = QtConcurrent::blockingMapped(names, pinyinInitials);
    QCOMPARE(keys, QList<QString>(64, QStringLiteral("h尔kd")));
}

SHOPDESK_TEST(PinyinTest)
#include "pinyin_test.moc"
