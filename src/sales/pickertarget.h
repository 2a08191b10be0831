#pragma once
// Where the item picker puts the goods it picks: the lines of a sales order
// or the material costs of a service order. Each is a list of text lines
// with its own column layout; the picker finds the line of the same goods,
// merges into it or adds a line at the top, and has the total shown again.
#include "common/money.h"

#include <QString>
#include <QList>
#include <functional>

class QStandardItemModel;

namespace shopdesk {

// The columns of a target list the picker reads and writes (-1: the list
// has no such column).
struct PickerTargetLayout {
    int columnCount = 0;
    int numberColumn = 0;   // 单据 of the goods
    int nameColumn = 1;     // 名称
    int modelColumn = 2;    // 型号 (规格)
    int unitColumn = -1;    // 单位
    int quantityColumn = 0; // 数量
    int priceColumn = 0;    // 单价
    int totalColumn = 0;    // 合计
    // A line holds the same goods when both these columns are equal.
    int firstKeyColumn = 0;
    int secondKeyColumn = 1;
    // A merge writes the picked price into the line as well (otherwise the
    // line keeps the price it shows).
    bool mergeWritesPrice = false;

    // Sales order lines: 0 单据, 1 名称, 2 规格, 3 单位, 4 数量, 5 单价,
    // 6 合计; the same goods have equal 单据 and 名称.
    static PickerTargetLayout salesLines();
    // Material costs: 0 单据 (hidden), 1 名称, 2 规格, 3 数量, 4 单价,
    // 5 合计; the same goods have equal 名称 and 规格.
    static PickerTargetLayout materialCosts();
};

// A target list seen as rows of text cells.
class PickerTarget {
public:
    virtual ~PickerTarget() = default;

    virtual const PickerTargetLayout &layout() const = 0;
    virtual int lineCount() const = 0;
    virtual QString cell(int line, int column) const = 0;
    virtual void setCell(int line, int column, const QString &text) = 0;
    // A line of empty cells before the line at that index.
    virtual void insertEmptyLine(int line) = 0;
    // The lines changed: the total (plain number text) is to be shown again.
    virtual void showTotal(const QString &total) = 0;
};

// A target over a QStandardItemModel whose rows are the lines (the list a
// window shows); onTotal shows the total, e.g. in the window's 标签_合计.
class LineModelTarget : public PickerTarget {
public:
    LineModelTarget(QStandardItemModel *lines, const PickerTargetLayout &layout,
                    std::function<void(const QString &)> onTotal = {});

    QStandardItemModel *lines() const { return lines_; }

    const PickerTargetLayout &layout() const override { return layout_; }
    int lineCount() const override;
    QString cell(int line, int column) const override;
    void setCell(int line, int column, const QString &text) override;
    void insertEmptyLine(int line) override;
    void showTotal(const QString &total) override;

private:
    QStandardItemModel *lines_;
    PickerTargetLayout layout_;
    std::function<void(const QString &)> onTotal_;
};

// The sum of the lines' totals (texts that are not amounts count 0).
Money targetTotal(const PickerTarget &target);

} // namespace shopdesk
