#pragma once
// A printed form laid out as a grid: fixed columns, rows of given heights,
// cells that may span several columns, each with its own font size,
// alignment, weight, underline and ruling. Sales orders and repair sheets
// are built as such a grid and rendered by common/ui/formprint.
//
// Lengths (column widths, row heights, margins) are tenths of a millimetre.
// A font size is the height of the font's em in tenths of a millimetre, so
// the sizes of the order forms keep their proportions (title 65, banner 40,
// item rows 30). Rows and columns are numbered from 1, as on the paper.
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace shopdesk {

struct FormCell {
    int column = 1; // first column covered, from 1
    int span = 1;   // number of columns covered
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int fontSize = 40;
    bool bold = false;
    bool underline = false;
    bool ruled = false; // a border on all four sides
};

// A cell over columns column to column + span - 1.
FormCell formCell(int column, int span, const QString &text, int fontSize,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool ruled = false);

struct FormRow {
    int height = 0;
    QList<FormCell> cells;
};

// The print job: paper, margins, copies and the page mark.
struct FormPageSetup {
    QString paper;           // a paper name of the print settings; "" or "默认纸" keeps the printer's paper
    int topMargin = 0;       // tenths of a millimetre, never negative
    int leftMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    int copies = 1;
    int pageMarkPosition = 0; // 0 none; 1–3 top left, centre, right; 4–6 bottom left, centre, right
    QString pageMarkText;
};

struct PrintedForm {
    QList<int> columnWidths;
    QList<FormRow> rows;
    FormPageSetup page;

    int rowCount() const { return int(rows.size()); }
    // The cell covering that row and column, or nothing.
    const FormCell *cellAt(int row, int column) const;
    // Its text; "" when no cell covers the place.
    QString textAt(int row, int column) const;
};

// The page-mark text of every document print.
QString documentPageMark();

// The document print settings of [打印配置], read each time a form is built.
// Numbers are truncated to whole numbers; missing keys read as "" and 0.
struct DocumentPrintSettings {
    FormPageSetup page;     // margins (negative ones count as 0), copies, paper, page mark (clamped to 0–6)
    int fontSize = 0;       // 字体大小: the body rows
    int lineHeight = 0;     // 字体高度: the header and footer rows
    int tableRowHeight = 0; // 表格高度: the item and total rows
    QString banner;         // 表头顶栏
    QString shopName;       // 表头名称
    QString location;       // 表头货位
    QString footer;         // 打印页脚
    QString signatureCorner; // 打印右角
};

// The size in millimetres named by a paper text of the print settings
// ("A5纸(148x210毫米)" gives 148 × 210); nothing for "默认纸" and any text
// without such a size.
std::optional<QSizeF> paperSizeMillimetres(const QString &paper);

} // namespace shopdesk
