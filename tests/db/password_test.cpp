/*
 * Checks password verification against both forms a stored value can have. isPasswordHash() tells
 * them apart, and verifyPassword() takes either: a hash made by hashPassword(), or plain text that
 * must match exactly, including case and trailing blanks.
 */
#include "testregistry.h"

#include "common/passwordhash.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class PasswordTest : public QObject {
    Q_OBJECT
private slots:
    void hashVerifies();
    void plainStoredValueComparedExactly_data();
    void plainStoredValueComparedExactly();
};

void PasswordTest::hashVerifies()
{
    const QString hash = hashPassword(u"vobix密码"_s);
    QVERIFY(isPasswordHash(hash));
    QVERIFY(!hash.contains(u"vobix"_s));
    QVERIFY(verifyPassword(hash, u"vobix密码"_s));
    QVERIFY(!verifyPassword(hash, u"VOBIX密码"_s));
    QVERIFY(!verifyPassword(hash, QString()));
    // The same password hashes differently each time, so stored hashes cannot be compared with
    // each other; a check has to go through verifyPassword().
    QVERIFY(hashPassword(u"vobix密码"_s) != hash); // salted
}

void PasswordTest::plainStoredValueComparedExactly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same") << u"vobix"_s << u"vobix"_s << true;
    QTest::newRow("case") << u"vobix"_s << u"VOBIX"_s << false;
    QTest::newRow("blank") << u"vobix"_s << u"vobix "_s << false;
    QTest::newRow("empty stored") << QString() << u"x"_s << false;
}

void PasswordTest::plainStoredValueComparedExactly()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Makes sure the row really exercises the plain comparison and is not taken for a hash.
    QVERIFY(!isPasswordHash(stored));
    QCOMPARE(verifyPassword(stored, typed), accepted);
}

SHOPDESK_TEST(PasswordTest)
#include "password_test.moc"
