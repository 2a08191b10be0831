/*
 * Pins down how a permission text separated by "|" is split, how one permission is looked up in
 * it, and what a session does with the outcome. The data tables feed the pure functions row by
 * row, while the session tests set public fields directly and then ask for a verdict. An empty
 * text and a text that lacks the permission are kept apart throughout: both deny, but just the
 * second shows a message.
 */
#include "testregistry.h"

#include "common/messages.h"
#include "users/permissions.h"
#include "users/session.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Makes the enum known to Qt's meta-type system, which typed test columns rely on; the macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(shopdesk::GateResult)

class PermissionsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by the _data suffix, so both names must change together.
    void pieces_data();
    void pieces();
    void gate_data();
    void gate();
    void refusalMessage();
    void administratorRole_data();
    void administratorRole();
};

void PermissionsTest::pieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("editor form") << u"库存新增|库存删除|库存修改|"_s << QStringList{u"库存新增"_s, u"库存删除"_s, u"库存修改"_s};
    QTest::newRow("no final separator") << u"库存新增|库存删除"_s << QStringList{u"库存新增"_s, u"库存删除"_s};
    // One final separator is dropped, so "|" leaves one empty piece, whereas the empty text below
    // yields no pieces at all.
    QTest::newRow("single separator") << u"|"_s << QStringList{QString()};
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("empty piece inside") << u"a||b|"_s << QStringList{u"a"_s, QString(), u"b"_s};
}

void PermissionsTest::pieces()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(permissionPieces(text), expected);
}

void PermissionsTest::gate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<GateResult>("expected");
    QTest::newRow("granted") << u"库存管理|客户管理|"_s << u"客户管理"_s << GateResult::Allowed;
    QTest::newRow("without trailing separator") << u"库存管理|客户管理"_s << u"客户管理"_s << GateResult::Allowed;
    QTest::newRow("missing") << u"库存管理|"_s << u"计划任务"_s << GateResult::Refused;
    QTest::newRow("single separator") << u"|"_s << u"库存管理"_s << GateResult::Refused;
    // Silent depends on the whole text being empty; "|" above already counts as a refusal.
    QTest::newRow("empty text") << QString() << u"库存管理"_s << GateResult::Silent;
    QTest::newRow("letter case") << u"abc|"_s << u"ABC"_s << GateResult::Refused;
    QTest::newRow("blank around name") << u" 库存管理|"_s << u"库存管理"_s << GateResult::Refused;
    QTest::newRow("unknown names only") << u"甲|乙|"_s << u"库存管理"_s << GateResult::Refused;
    QTest::newRow("caption is not the name") << u"日常开支|"_s << u"开支管理"_s << GateResult::Refused;
}

void PermissionsTest::gate()
{
    QFETCH(QString, text);
    QFETCH(QString, permission);
    QFETCH(GateResult, expected);
    QCOMPARE(checkPermission(text, permission), expected);
}

void PermissionsTest::refusalMessage()
{
    // The braces matter: with QString() this line would declare a function.
    Session session(QString{});
    {
        MessageRecorder rec;
        session.permissionText = u"库存管理|"_s;
        QVERIFY(session.gate(u"库存管理"_s));
        QVERIFY(rec.entries.isEmpty());
        QVERIFY(!session.gate(u"计划任务"_s));
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.last().text, u"您无权操作该功能"_s);
        QCOMPARE(rec.last().title, u"NO"_s);
        QCOMPARE(rec.last().icon, MsgIcon::Warning);
    }
    {
        MessageRecorder rec;
        // Still denied, but with nothing recorded.
        session.permissionText.clear();
        QVERIFY(!session.gate(u"计划任务"_s));
        QVERIFY(rec.entries.isEmpty());
    }
}

void PermissionsTest::administratorRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("administrator");
    QTest::newRow("管理员") << u"管理员"_s << true;
    // The role must match exactly, without trimming.
    QTest::newRow("trailing blank") << u"管理员 "_s << false;
    QTest::newRow("收银台") << u"收银台"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void PermissionsTest::administratorRole()
{
    QFETCH(QString, role);
    QFETCH(bool, administrator);
    Session session(QString{});
    session.role = role;
    QCOMPARE(session.isAdministrator(), administrator);
}

SHOPDESK_TEST(PermissionsTest)
#include "permissions_test.moc"
