/*
 * Gives the sales tests two separate aids. SalesFixture writes goods rows into the test database
 * from GoodsValues, which are built up as a chain of changed copies, and clears the program-wide
 * picker memory before and after each use. StandInTarget needs no database: it joins a plain item
 * model to the LineModelTarget that the picker rules write to, and catches the reported total as
 * text.
 */
#pragma once
// A logged-in session on a fresh test database with the three customer
// types, quick goods rows, and stand-in target lists of both layouts.
#include "testsupport.h"

#include "db/sqlshapes.h"
#include "sales/pickerrules.h"
#include "sales/pickertarget.h"
#include "users/session.h"

#include <QStandardItemModel>

namespace shopdesk::test {

// A goods row's values: GoodsValues::named(u"电视"_s).withQuantity(u"3"_s).
struct GoodsValues {
    QString number; // "" : "LK-" + name
    QString name;
    QString quantity = QStringLiteral("5");
    QString wholesale = QStringLiteral("90");
    QString retail = QStringLiteral("100");
    QString category = QStringLiteral("电视机");
    // Left null, it is written by addGoods as an empty but non-null value, because a null byte
    // array would be bound as SQL NULL.
    QByteArray picture;

    static GoodsValues named(const QString &name)
    {
        GoodsValues g;
        g.name = name;
        return g;
    }
    // Like its siblings it returns a changed copy, so one set of values can serve as the base for
    // several goods.
    GoodsValues withNumber(const QString &v) const { return with(&GoodsValues::number, v); }
    GoodsValues withQuantity(const QString &v) const { return with(&GoodsValues::quantity, v); }
    GoodsValues withWholesale(const QString &v) const { return with(&GoodsValues::wholesale, v); }
    GoodsValues withRetail(const QString &v) const { return with(&GoodsValues::retail, v); }
    GoodsValues withCategory(const QString &v) const { return with(&GoodsValues::category, v); }
    GoodsValues withPicture(const QByteArray &v) const
    {
        GoodsValues g = *this;
        g.picture = v;
        return g;
    }

private:
    // The member pointer picks the field to replace. It fits the QString fields; the picture is a
    // QByteArray and is set by its own method.
    GoodsValues with(QString GoodsValues::*field, const QString &v) const
    {
        GoodsValues g = *this;
        g.*field = v;
        return g;
    }
};

class SalesFixture : public SessionFixture {
public:
    SalesFixture() : SessionFixture(QStringLiteral("销售新增|"))
    {
        // The customer types 老客, 同行 and 散客 come with a new database.
        pickerMemory() = PickerMemory();
    }
    // Clears the memory again so that a choice made in this test does not reach the next one.
    ~SalesFixture() { pickerMemory() = PickerMemory(); }

    // Derives the remaining texts from the name, so goods with different names differ in each of
    // them: "A" gets number LK-A, model M-A and barcode 69A. The purchase price is fixed at 80.
    // Returns the new row's id.
    qint64 addGoods(const GoodsValues &g)
    {
        const QString number = g.number.isEmpty() ? QStringLiteral("LK-") + g.name : g.number;
        const ColumnValues values{{QStringLiteral("单据"), number},
                                  {QStringLiteral("名称"), g.name},
                                  {QStringLiteral("首拼"), g.name.toUpper()},
                                  {QStringLiteral("型号"), QStringLiteral("M-") + g.name},
                                  {QStringLiteral("条码"), QStringLiteral("69") + g.name},
                                  {QStringLiteral("进价"), QStringLiteral("80")},
                                  {QStringLiteral("批价"), g.wholesale},
                                  {QStringLiteral("出价"), g.retail},
                                  {QStringLiteral("数量"), g.quantity},
                                  {QStringLiteral("单位"), QStringLiteral("台")},
                                  {QStringLiteral("分类"), g.category},
                                  {QStringLiteral("货商"), QStringLiteral("1")},
                                  {QStringLiteral("适用"), QStringLiteral("适用") + g.name},
                                  {QStringLiteral("介绍"), QStringLiteral("介绍") + g.name},
                                  {QStringLiteral("img"), g.picture.isNull() ? QByteArray("") : g.picture}};
        // Ends the whole test program, since the checks that follow would be meaningless without
        // the row.
        if (!test::write(db(), Sql::insert(QStringLiteral("库存"), values)))
            qFatal("insert goods: %s", qPrintable(db().errorText()));
        return db().lastInsertId();
    }

};

// A stand-in for the list of a window the picker serves, with its total.
struct StandInTarget {
    // The callback keeps a pointer to this object and the target one to its model, so the object
    // must stay where it was built.
    explicit StandInTarget(const PickerTargetLayout &layout)
        : target(&lines, layout, [this](const QString &text) { total = text; })
    {
        // Set at once, so that a list without lines already has the columns of its layout.
        lines.setColumnCount(layout.columnCount);
    }
    // A line from its cells in column order.
    void addLine(const QStringList &cells)
    {
        // The model takes ownership of the items when the row is appended. The row goes in without
        // passing through the picker rules, so total stays as it was.
        QList<QStandardItem *> items;
        for (const QString &c : cells)
            items << new QStandardItem(c);
        lines.appendRow(items);
    }
    QStringList line(int row) const
    {
        QStringList out;
        // Reads through the target, so tests see the cells the way the rules do.
        for (int c = 0; c < lines.columnCount(); ++c)
            out << target.cell(row, c);
        return out;
    }

    // Declared before target, which holds its address: members are built in this order and
    // destroyed in reverse.
    QStandardItemModel lines;
    LineModelTarget target;
    QString total = QStringLiteral("(not shown)");
};

} // namespace shopdesk::test
