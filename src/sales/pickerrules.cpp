/*
 * Decides whether picked goods may go into a target list and writes them there. placePickedGoods
 * leads the way: it reads the typed quantity, looks for a line of the same goods, checks the
 * stock, computes the line total and only then writes cells. It knows the target just through its
 * layout, so the same steps serve lists with different columns. Apart from that, proposedQuantity
 * works out the quantity for repeated double-clicks from the shared picker memory.
 */
#include "sales/pickerrules.h"

#include <QRegularExpression>

namespace shopdesk {

namespace {
// One ten-millionth, the smallest quantity that counts as some.
constexpr qint64 leastQuantityScaled = Quantity::scale / 10000000;

// Integer division drops the fraction toward zero, so 1.5 becomes 1 and -0.5 becomes 0.
qint64 truncated(qint64 scaled) { return scaled / Quantity::scale * Quantity::scale; }

Quantity plus(const Quantity &a, const Quantity &b) { return Quantity::fromScaled(a.scaled() + b.scaled()); }
} // namespace

std::optional<Quantity> typedQuantity(const QString &text, bool *tooLarge)
{
    // Cleared first, so that the caller's flag is defined on every way out.
    if (tooLarge)
        *tooLarge = false;
    const std::optional<Quantity> q = Quantity::parse(text);
    if (!q) {
        // A plain positive number that a quantity cannot hold asks for more
        // than any stock.
        static const QRegularExpression positiveNumber(
            QStringLiteral("^\\+?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        // The pattern admits no minus sign: "1e30" sets the flag, while "-1e30" is merely refused.
        if (tooLarge && positiveNumber.match(text.trimmed()).hasMatch())
            *tooLarge = true;
        return std::nullopt;
    }
    // The limit itself is refused too, as are zero and negative numbers.
    if (q->scaled() <= leastQuantityScaled)
        return std::nullopt;
    return q;
}

bool stockAllows(const Quantity &stock, const std::optional<Quantity> &inLine, const Quantity &wanted)
{
    // With a line present the fraction is dropped twice. Stock 5.5 with 1 in the line and 5
    // wanted: 4.5 becomes 4, then 4 - 5 is -1, which is refused.
    const qint64 left = inLine ? truncated(truncated(stock.scaled() - inLine->scaled()) - wanted.scaled())
                               : truncated(stock.scaled() - wanted.scaled());
    return left >= 0;
}

QString goodsCellFor(const PickerTargetLayout &layout, const PickedGoods &goods, int column)
{
    // A layout marks a missing column with -1. Without this check, asking for -1 would match such
    // a column and return its text.
    if (column < 0)
        return QString();
    if (column == layout.numberColumn)
        return goods.number;
    if (column == layout.nameColumn)
        return goods.name;
    if (column == layout.modelColumn)
        return goods.model;
    if (column == layout.unitColumn)
        return goods.unit;
    return QString();
}

int lineOfSameGoods(const PickerTarget &target, const PickedGoods &goods)
{
    const PickerTargetLayout &l = target.layout();
    const QString first = goodsCellFor(l, goods, l.firstKeyColumn);
    const QString second = goodsCellFor(l, goods, l.secondKeyColumn);
    for (int line = 0; line < target.lineCount(); ++line) {
        if (target.cell(line, l.firstKeyColumn) == first && target.cell(line, l.secondKeyColumn) == second)
            return line;
    }
    return -1;
}

PickResult placePickedGoods(PickerTarget &target, const PickedGoods &goods, const QString &quantityText)
{
    const PickerTargetLayout &l = target.layout();
    bool tooLarge = false;
    const std::optional<Quantity> wanted = typedQuantity(quantityText, &tooLarge);
    if (!wanted)
        return {tooLarge ? PickOutcome::StockShort : PickOutcome::QuantityTooSmall};

    const int same = lineOfSameGoods(target, goods);
    std::optional<Quantity> inLine;
    // inLine stays empty when there is no such line, which makes stockAllows use its one-step
    // rule.
    if (same >= 0)
        inLine = Quantity::read(target.cell(same, l.quantityColumn));
    if (!stockAllows(goods.stock, inLine, *wanted))
        return {PickOutcome::StockShort};

    const Money &pickedPrice = goods.price;
    if (same >= 0) {
        const Quantity quantity = plus(*inLine, *wanted);
        // The line's total follows the price the line shows, so that its
        // three cells always agree.
        const Money price = l.mergeWritesPrice ? pickedPrice : Money::read(target.cell(same, l.priceColumn));
        // The total is computed before the first setCell, so a refusal leaves the line untouched.
        // With 2 in the line at 10 and 3 more picked at 12, the total is 5 × 10 = 50, or 5 × 12 =
        // 60 when the merge writes the price.
        const std::optional<Money> total = lineTotal(price, quantity);
        if (!total)
            return {PickOutcome::LineTotalTooLarge};
        target.setCell(same, l.quantityColumn, quantity.text());
        if (l.mergeWritesPrice)
            target.setCell(same, l.priceColumn, goods.price.text());
        target.setCell(same, l.totalColumn, total->text());
        // This must follow the writing of the total cell, because targetTotal adds up the cells.
        target.showTotal(targetTotal(target).text());
        return {PickOutcome::Placed, same, true};
    }

    const std::optional<Money> total = lineTotal(pickedPrice, *wanted);
    if (!total)
        return {PickOutcome::LineTotalTooLarge};
    // An empty top line (one the window keeps ready) is filled in place.
    if (target.lineCount() == 0 || !target.cell(0, l.nameColumn).isEmpty())
        target.insertEmptyLine(0);
    // Columns the layout lacks are -1 and are skipped.
    for (int column : {l.numberColumn, l.nameColumn, l.modelColumn, l.unitColumn}) {
        if (column >= 0)
            target.setCell(0, column, goodsCellFor(l, goods, column));
    }
    target.setCell(0, l.quantityColumn, wanted->text());
    target.setCell(0, l.priceColumn, goods.price.text());
    target.setCell(0, l.totalColumn, total->text());
    target.showTotal(targetTotal(target).text());
    return {PickOutcome::Placed, 0, false};
}

PickerMemory &pickerMemory()
{
    static PickerMemory memory;
    return memory;
}

QString proposedQuantity(bool rowSelected, const QString &rowNumber, const QString &boxText, PickerMemory &memory)
{
    // Without a selected row the memory stays as it is.
    if (!rowSelected)
        return QStringLiteral("1");
    if (rowNumber != memory.lastChosenNumber) {
        memory.lastChosenNumber = rowNumber;
        return QStringLiteral("1");
    }
    // A box showing "2" proposes "3"; a text that is no number counts 0 and proposes "1".
    return plus(Quantity::read(boxText), Quantity(1)).text();
}

} // namespace shopdesk
