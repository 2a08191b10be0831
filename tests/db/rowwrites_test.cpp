// The save of an edit window compares what the window read with the stored
// row in the program, the same on every engine: texts exactly, amounts by
// their value, an empty text like a null one, no bytes like empty ones.
#include "testregistry.h"
#include "testsupport.h"

#include "db/rowwrites.h"
#include "db/sqlshapes.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(EditSave)

namespace {
// 单位 is not in this list because the save under test writes it. The columns listed here must read
// the same before and after, whatever the outcome.
const QStringList goodsColumns{u"名称"_s, u"进价"_s, u"批价"_s, u"img"_s};

QList<QStringList> goodsRows(test::TestDatabase &t) { return test::labelledRows(t.db(), u"库存"_s, goodsColumns); }
} // namespace

class RowWritesTest : public QObject {
    Q_OBJECT
private slots:
    void comparesWhatTheWindowRead_data();
    void comparesWhatTheWindowRead();
    void closedOrGoneRowsAreNotWritten();
};

// Each row pairs a stored value with what the window showed for it and the outcome the save must
// report. optional counts only together with asAmount, since it picks between two amount readings.
void RowWritesTest::comparesWhatTheWindowRead_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored"); // null: never written
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<bool>("asAmount");
    QTest::addColumn<bool>("optional");
    QTest::addColumn<EditSave>("outcome");
    const QVariant never;
    QTest::newRow("same text") << u"名称"_s << QVariant(u"打印纸"_s) << QVariant(u"打印纸"_s) << false << false
                               << EditSave::Saved;
    QTest::newRow("other case") << u"名称"_s << QVariant(u"hp纸"_s) << QVariant(u"HP纸"_s) << false << false
                                << EditSave::Changed;
    QTest::newRow("trailing blank") << u"名称"_s << QVariant(u"纸 "_s) << QVariant(u"纸"_s) << false << false
                                    << EditSave::Changed;
    // A null stored value leaves the column out of the insert, so the save has to match a column
    // nobody wrote with an empty text.
    QTest::newRow("null shown empty") << u"名称"_s << never << QVariant(QString()) << false << false << EditSave::Saved;
    QTest::newRow("amount in other digits") << u"进价"_s << QVariant(u"12.50"_s) << QVariant(u"12.5"_s) << true
                                            << false << EditSave::Saved;
    // The same pair as in the row above, 12.50 and 12.5, is equal as an amount but not as text, so
    // without a reading the save must refuse it.
    QTest::newRow("amount as text") << u"进价"_s << QVariant(u"12.50"_s) << QVariant(u"12.5"_s) << false << false
                                    << EditSave::Changed;
    QTest::newRow("other amount") << u"进价"_s << QVariant(u"12.51"_s) << QVariant(u"12.5"_s) << true << false
                                  << EditSave::Changed;
    QTest::newRow("blank amount is 0") << u"批价"_s << QVariant(u""_s) << QVariant(u"0"_s) << true << false
                                       << EditSave::Saved;
    // With the optional reading a blank is not 0, so the pair that passed in the row above counts
    // as changed here.
    QTest::newRow("blank price is none") << u"批价"_s << QVariant(u""_s) << QVariant(u"0"_s) << true << true
                                         << EditSave::Changed;
    QTest::newRow("no picture shown empty") << u"img"_s << never << QVariant(QByteArray()) << false << false
                                            << EditSave::Saved;
    QTest::newRow("same picture") << u"img"_s << QVariant(QByteArray("\x89PNG\0a", 6))
                                  << QVariant(QByteArray("\x89PNG\0a", 6)) << false << false << EditSave::Saved;
    // The pictures differ only in the sixth byte, behind a zero byte. The explicit length 6 keeps
    // that tail in the array, and a comparison that stopped at the zero would miss the change.
    QTest::newRow("other picture") << u"img"_s << QVariant(QByteArray("\x89PNG\0a", 6))
                                   << QVariant(QByteArray("\x89PNG\0b", 6)) << false << false << EditSave::Changed;
}

void RowWritesTest::comparesWhatTheWindowRead()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, shown);
    QFETCH(bool, asAmount);
    QFETCH(bool, optional);
    QFETCH(EditSave, outcome);
    test::TestDatabase t;
    ColumnValues row{{u"名称"_s, u"打印纸"_s}};
    // The insert must not name 名称 twice, so the default name goes when 名称 is itself the column
    // under test. With a null stored value the insert then names no column at all.
    if (column == u"名称"_s)
        row.clear();
    if (!stored.isNull())
        row.append({column, stored});
    QVERIFY(test::write(t.db(), Sql::insert(u"库存"_s, row)));
    const qint64 id = t.db().lastInsertId();
    const QList<QStringList> before = goodsRows(t);

    // A null reading asks for a comparison as text. The two amount readings differ in how they
    // take a blank, as the data rows show.
    const TextReading reading = !asAmount ? nullptr : optional ? optionalAmountReading : amountReading;
    // The compared column is not the written one: the save writes only 单位, so a wrongly accepted
    // save shows up there.
    QCOMPARE(updateShownRow(t.db(), u"库存"_s, id, {{column, shown, reading}}, {{u"单位"_s, u"箱"_s}}), outcome);
    QCOMPARE(goodsRows(t), before);
    QCOMPARE(t.storedText(u"库存"_s, id, u"单位"_s), outcome == EditSave::Saved ? u"箱"_s : QString());
}

void RowWritesTest::closedOrGoneRowsAreNotWritten()
{
    test::TestDatabase t;
    QVERIFY(test::write(t.db(), Sql::insert(u"业务"_s, {{u"编号"_s, u"YW1"_s}, {u"工单"_s, u"结单"_s}})));
    const qint64 id = t.db().lastInsertId();
    const ShownValues closed{{u"工单"_s, u"结单"_s}};
    // A settled order is refused as settled, before what it holds is compared.
    QCOMPARE(updateShownRow(t.db(), u"业务"_s, id, {{u"工单"_s, u"待修"_s}}, {{u"故障"_s, u"x"_s}}, closed),
             EditSave::Closed);
    // Once the stored state is 待修 it no longer matches closed and equals what the window showed,
    // so the same call goes through.
    QVERIFY(test::write(t.db(), Sql::updateById(u"业务"_s, {{u"工单"_s, u"待修"_s}}, id)));
    QCOMPARE(updateShownRow(t.db(), u"业务"_s, id, {{u"工单"_s, u"待修"_s}}, {{u"故障"_s, u"x"_s}}, closed),
             EditSave::Saved);
    QCOMPARE(t.storedText(u"业务"_s, id, u"故障"_s), u"x"_s);
    // A row deleted meanwhile is not written, and nothing else is.
    QCOMPARE(updateShownRow(t.db(), u"业务"_s, id + 1, {}, {{u"故障"_s, u"y"_s}}), EditSave::Changed);
    QCOMPARE(t.count(u"业务"_s), 1);
    // A value too long for its column is refused before anything runs.
    QCOMPARE(updateShownRow(t.db(), u"业务"_s, id, {}, {{u"故障"_s, QString(51, u'长')}}), EditSave::Failed);
    // The refusal names the column, and the x of the accepted save is still stored.
    QVERIFY(t.db().errorText().contains(u"故障"_s));
    QCOMPARE(t.storedText(u"业务"_s, id, u"故障"_s), u"x"_s);
}

SHOPDESK_TEST(RowWritesTest)

#include "rowwrites_test.moc"
