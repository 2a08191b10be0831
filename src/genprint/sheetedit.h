#pragma once
// Commands of the general printing window on a selection of the table: the
// lines of the border panel, formats, and copying as tab-separated text.
// A selection is a rectangle of cells (x = column, y = row) whose top-left
// cell is the cursor cell.
#include "genprint/sheettable.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace shopdesk {

enum class SheetLine { Left, Top, Right, Bottom, InnerHorizontal, InnerVertical, Single, Double, Cross, All };

// The selection cut to the table; empty when it lies outside.
QRect clippedSelection(const SheetTable &table, const QRect &selection);

// Whether the selection already has that kind of line at its cursor cell
// (the right and bottom lines: on the cursor's row and column).
bool cursorHasLine(const SheetTable &table, const QRect &selection, SheetLine line);
// Removes the line from the selection when the cursor cell has it, else adds it.
void toggleLine(SheetTable &table, const QRect &selection, SheetLine line);

void setAlignment(SheetTable &table, const QRect &selection, Qt::Alignment alignment);
void setBackground(SheetTable &table, const QRect &selection, const QColor &colour);
void setInputType(SheetTable &table, const QRect &selection, InputType type);

struct FontChoice {
    QString name;
    int size = 36; // quarter points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor colour;
};
void setFont(SheetTable &table, const QRect &selection, const FontChoice &font);

// Sets the heights of the selection's rows / widths of its columns.
void setRowHeights(SheetTable &table, const QRect &selection, int height);
void setColumnWidths(SheetTable &table, const QRect &selection, int width);
// Every column gets an equal share of the width (at least 1 pixel).
void fitColumns(SheetTable &table, int width);

// The texts of the selection as tab-separated lines, each line ending in "\n".
QString selectionText(const SheetTable &table, const QRect &selection);
// Writes tab-separated text from the cell on; the table grows within its
// limits when the text reaches beyond it, and what still lies beyond is left
// out. Returns the rectangle written.
QRect pasteText(SheetTable &table, QPoint at, const QString &text);

// The next cell after `from` (row by row, wrapping) whose text contains the
// words, without regard to case; nothing when no cell does.
std::optional<QPoint> findText(const SheetTable &table, QPoint from, const QString &words);

} // namespace shopdesk
