#pragma once
// The table of the general printing window: a grid of cells with their
// texts and formats, merged blocks, row heights, column widths and the
// grid-line colour. Held in memory, saved as an .egd file (egdfile.h).
//
// Sizes are screen pixels of the grid; a font size is in the grid's unit of
// a quarter point (a 9-point font is 36).
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

namespace shopdesk {

// Bounds of a table: what a window can edit and what a file may hold.
namespace SheetLimits {
inline constexpr int maxRows = 10000;
inline constexpr int maxColumns = 256;
inline constexpr qint64 maxCells = 400000;
inline constexpr int maxTextLength = 10000;  // characters of one cell
inline constexpr int maxFontSize = 4 * 400;  // 400 points
inline constexpr int maxRowHeight = 2000;
inline constexpr int maxColumnWidth = 2000;
inline constexpr int maxFontNameLength = 100;
} // namespace SheetLimits

enum class InputType { General = 0, Integer, Decimal, Exact, Logical, Date };
inline constexpr int inputTypeCount = 6;

// Sides of a cell (flags).
enum SheetBorder : quint8 {
    BorderLeft = 1,
    BorderTop = 2,
    BorderRight = 4,
    BorderBottom = 8,
};
inline constexpr quint8 allBorders = BorderLeft | BorderTop | BorderRight | BorderBottom;

enum class Diagonal { None = 0, Single, Double, Cross };
inline constexpr int diagonalCount = 4;

struct SheetCell {
    QString text;
    QString fontName;      // "" uses the grid's font
    int fontSize = 0;      // quarter points; 0 uses the grid's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor textColour;     // invalid: black
    QColor background;     // invalid: none
    int alignment = int(Qt::AlignLeft | Qt::AlignVCenter);
    quint8 borders = 0;    // SheetBorder flags
    Diagonal diagonal = Diagonal::None;
    InputType type = InputType::General;

    // Everything but the text is as a new cell has it.
    bool hasDefaultFormat() const;
    bool operator==(const SheetCell &) const = default;
};

class SheetTable {
public:
    static constexpr int defaultRows = 25;
    static constexpr int defaultColumns = 6;
    static constexpr int defaultRowHeight = 25;
    static constexpr int defaultColumnWidth = 80;

    // An empty table of 25 rows and 6 columns.
    SheetTable();
    SheetTable(int rows, int columns);

    // True when rows × columns lies within SheetLimits.
    static bool sizeAllowed(qint64 rows, qint64 columns);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    bool contains(int row, int column) const { return row >= 0 && row < rows_ && column >= 0 && column < columns_; }

    const SheetCell &cell(int row, int column) const;
    SheetCell &cell(int row, int column);
    QString text(int row, int column) const { return cell(row, column).text; }
    // Cut to maxTextLength.
    void setText(int row, int column, const QString &text);

    int rowHeight(int row) const { return rowHeights_.at(row); }
    int columnWidth(int column) const { return columnWidths_.at(column); }
    // Clamped to 1 … the limit.
    void setRowHeight(int row, int height);
    void setColumnWidth(int column, int width);
    const QList<int> &rowHeights() const { return rowHeights_; }
    const QList<int> &columnWidths() const { return columnWidths_; }

    QColor gridLineColour() const { return gridLine_; }
    void setGridLineColour(const QColor &colour) { gridLine_ = colour; }

    // Merged blocks as rectangles of cells (x = column, y = row), never
    // overlapping, each of at least two cells.
    const QList<QRect> &merges() const { return merges_; }
    // The block that holds the cell, or an empty rect.
    QRect mergeAt(int row, int column) const;
    // Merges the rectangle, grown to take in every block it touches; false
    // when it is a single cell or lies outside the table.
    bool merge(QRect block);
    // Adds a block that touches no other, as a file lists them; false, with
    // nothing changed, when it overlaps one, is a single cell or lies outside.
    bool addMerge(const QRect &block);
    // Splits the block holding the cell; false when there is none.
    bool split(int row, int column);

    // Empties every cell and resizes to rows × columns with default sizes.
    void reset(int rows, int columns);
    // Insert before / remove from the given place; counts are bounded by the
    // limits and the table's size. False when nothing changed.
    bool insertRows(int at, int count);
    bool insertColumns(int at, int count);
    bool removeRows(int at, int count);
    bool removeColumns(int at, int count);

    // A border side is shown when the cell or its neighbour across that side has it.
    bool hasBorder(int row, int column, SheetBorder side) const;
    // Sets or clears one side, on the neighbour's facing side too when clearing.
    void setBorder(int row, int column, SheetBorder side, bool on);

    // The block a cell is shown in: its merged block, or the cell alone.
    QRect blockAt(int row, int column) const;
    // The sides shown around that block (SheetBorder flags): those of its
    // top-left cell for the left and top, of its far corners for the right
    // and bottom.
    quint8 blockBorders(const QRect &block) const;

    bool operator==(const SheetTable &) const = default;

private:
    int index(int row, int column) const { return row * columns_ + column; }
    void dropMergesOutside();
    void indexMerges();

    int rows_ = 0;
    int columns_ = 0;
    QList<SheetCell> cells_;
    QList<int> rowHeights_;
    QList<int> columnWidths_;
    QList<QRect> merges_;
    // For each cell the place in merges_ of its block, or -1: drawing and
    // printing look a block up for every cell, however many blocks there are.
    QList<int> mergeOfCell_;
    QColor gridLine_ = QColor(0xc0, 0xc0, 0xc0);
};

} // namespace shopdesk
