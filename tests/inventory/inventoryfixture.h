/*
 * Keeps stored values predictable: the clock is fixed and addGoods derives most columns from the
 * name it is given. Its rows go straight into the goods table, so they write no stock log line and
 * leave the number counter alone.
 */
#pragma once
// A logged-in session on a fresh test database, and quick ways to put
// goods rows into it.
#include "testsupport.h"

#include "common/clock.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "users/session.h"

#include <QTest>

namespace shopdesk::test {

// Each right ends with a bar, the last one included. A test can pass a shorter string to run with
// fewer rights.
inline const QString allInventoryRights =
    QStringLiteral("库存新增|库存删除|库存修改|库存进货|进货日志|库存管理|");

class InventoryFixture : public SessionFixture {
public:
    // Expected dates and numbers in the tests rest on this moment: 1 May 2012 gives 2012年5月1日 and
    // the day part 201251.
    explicit InventoryFixture(const QString &rights = allInventoryRights)
        : SessionFixture(rights, QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)))
    {
    }

    // A goods row with the given values; returns its ID.
    qint64 addGoods(const QString &name, const QString &quantity, const QString &price = QStringLiteral("10"),
                    const QString &supplier = QStringLiteral("1"), const QByteArray &picture = {},
                    const QString &category = QStringLiteral("电视机"), const QString &number = QString())
    {
        const QStringList columns =
            QString::fromUtf16(u"单据 名称 首拼 型号 条码 进价 批价 出价 数量 单位 分类 货商 适用 介绍 img").split(u' ');
        // Values match the columns by position, so both lists must change together. The name 甲
        // gives number LK-甲, model M-甲 and barcode 69甲, and one price serves all three price
        // columns. Without a picture an empty but non-null array is bound, so the column holds
        // empty data and not NULL.
        const QVariantList values{number.isEmpty() ? QStringLiteral("LK-") + name : number,
                                  name,
                                  name.toUpper(),
                                  QStringLiteral("M-") + name,
                                  QStringLiteral("69") + name,
                                  price,
                                  price,
                                  price,
                                  quantity,
                                  QStringLiteral("台"),
                                  category,
                                  supplier,
                                  QStringLiteral("适用") + name,
                                  QStringLiteral("介绍") + name,
                                  picture.isNull() ? QByteArray("") : picture};
        ColumnValues written;
        for (int i = 0; i < columns.size(); ++i)
            written.append({columns[i], values[i]});
        // A failed insert ends the whole run, because the tests that follow would have no row to
        // work on.
        if (!test::write(db(), Sql::insert(QStringLiteral("库存"), written)))
            qFatal("insert goods: %s", qPrintable(db().errorText()));
        return db().lastInsertId();
    }

    // Reads one column by ID; a deleted row gives an empty string.
    QString goodsText(qint64 id, const QString &column)
    {
        return database.storedText(QStringLiteral("库存"), id, column);
    }

    int count(const QString &table) { return database.count(table); }

};

} // namespace shopdesk::test
