/*
 * Makes a table read fail and checks that exporting the model then fails too, with one write error
 * message, instead of producing a list that looks complete.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/messages.h"
#include "common/ui/exportlist.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/sqlshapes.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// A list whose read failed is not exported as if it were the table.
class ExportReadFailureTest : public QObject {
    Q_OBJECT
private slots:
    void failedListIsNotExported();
};

void ExportReadFailureTest::failedListIsNotExported()
{
    test::TestDatabase t;
    // Without its table the select below fails, so fill() returns false. The recorder is created
    // only after that, so its single entry must come from the export.
    QVERIFY(test::write(t.db(), u"drop table 单位"_s));
    RecordTableModel model;
    model.setColumns({{u"单位名称"_s, 80, u"单位名称"_s}});
    RecordSet rs(t.db());
    rs.openQuery(Sql::selectAll(u"单位"_s));
    QVERIFY(!model.fill(rs));

    test::TempRunDir dir;
    MessageRecorder rec;
    const QString path = dir.file(u"单位.XLS"_s);
    QVERIFY(!exportListToText(model, path, false));
    QCOMPARE(rec.entries.size(), 1);
    QCOMPARE(rec.last().text, u"不能将数据写入  "_s + path);
    QCOMPARE(rec.last().title, u"错误..."_s);
    QCOMPARE(rec.last().icon, MsgIcon::Critical);
}

SHOPDESK_TEST(ExportReadFailureTest)
#include "exportreadfailure_test.moc"
