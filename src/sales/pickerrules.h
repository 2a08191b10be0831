#pragma once
// The rules of the item picker, free of windows: reading the typed
// quantity, the stock check, merging into the target's line of the same
// goods or adding a line at the top, and the quantity a double-click
// proposes.
#include "common/money.h"
#include "sales/pickerlist.h"
#include "sales/pickertarget.h"

#include <QString>

namespace shopdesk {

// Messages of the picker (all shown with the title "ON").
inline const QString pickerMessageTitle = QStringLiteral("ON");
inline const QString noGoodsSelectedMessage = QStringLiteral("请选中需要出库的货物！！");
inline const QString quantityTooSmallMessage = QStringLiteral("出库数量不得少于0");
inline const QString stockShortMessage = QStringLiteral("该货物库存不够！");

enum class PickOutcome {
    Placed,            // merged into a line or added at the top
    QuantityTooSmall,  // not a number, or not above 0.0000001
    StockShort,        // the remainder rule refuses it
    LineTotalTooLarge, // quantity × price is beyond any amount
};

struct PickResult {
    PickOutcome outcome = PickOutcome::Placed;
    int line = -1;       // the line written
    bool merged = false; // into an existing line of the same goods
};

// The typed quantity: a number above 0.0000001 (blanks around it allowed);
// nothing for anything else. A number too large to hold counts as beyond
// every stock: *tooLarge is set then.
std::optional<Quantity> typedQuantity(const QString &text, bool *tooLarge = nullptr);

// The stock check: R = trunc(trunc(S - A) - Q) when the target already has
// a line of the goods (A its quantity), R = trunc(S - Q) otherwise, with
// trunc dropping the fraction toward zero; refused when R is negative.
// (Stock 5 allows 5.5: trunc(5 - 5.5) is 0.)
bool stockAllows(const Quantity &stock, const std::optional<Quantity> &inLine, const Quantity &wanted);

// The first line holding the same goods (the layout's two key columns
// equal the goods' cells for them), or -1.
int lineOfSameGoods(const PickerTarget &target, const PickedGoods &goods);
// The goods' text for a column of the target's layout ("" for the others).
QString goodsCellFor(const PickerTargetLayout &layout, const PickedGoods &goods, int column);

// Puts the goods with the typed quantity into the target: checks the
// quantity and the stock as listed, then merges into the line of the same
// goods (quantity added, total = lineTotal of the new quantity and the
// line's price) or adds a line at the top (reusing an empty top line, total
// = lineTotal of the typed quantity and the price), and shows the new total.
// Nothing changes unless the outcome is Placed.
PickResult placePickedGoods(PickerTarget &target, const PickedGoods &goods, const QString &quantityText);

// What the picker remembers while the program runs: the 单据 of the goods
// last double-clicked, and the customer type shown when it last closed
// (which the sales entry stores with the order).
struct PickerMemory {
    QString lastChosenNumber;
    QString customerType;
};
PickerMemory &pickerMemory();

// The quantity a double-click (or Enter) on a row proposes: "1" for no row
// or for other goods than the ones remembered (which are remembered then),
// the box's number + 1 for the same goods again.
QString proposedQuantity(bool rowSelected, const QString &rowNumber, const QString &boxText, PickerMemory &memory);

} // namespace shopdesk
