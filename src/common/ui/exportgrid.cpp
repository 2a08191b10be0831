/*
 * Turns a model into a workbook: ask for a name, have the model read its whole list, copy header
 * and rows as text, write them and report the outcome. A caller that already has a path enters at
 * the second step. Both ways end in the same success or failure message, except that a cancelled
 * save dialog returns false silently.
 */
#include "common/ui/exportgrid.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/wholelist.h"
#include "common/ui/overridecursor.h"
#include "common/xlsxexport.h"

#include <QAbstractItemModel>
#include <QApplication>

namespace shopdesk {
namespace {

// Row 0 is the header, then the model's rows.
QList<QStringList> gridCells(const QAbstractItemModel &model)
{
    const int columns = model.columnCount();
    QList<QStringList> cells;
    cells.reserve(model.rowCount() + 1);
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header << model.headerData(c, Qt::Horizontal).toString();
    cells << header;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << model.index(r, c).data().toString();
        cells << row;
    }
    return cells;
}

} // namespace

QString proposedExcelName(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QStringLiteral("%1%2%3%4%5.xlsx").arg(d.year()).arg(d.month()).arg(d.day()).arg(t.minute()).arg(t.second());
}

bool exportGridToExcel(const QAbstractItemModel &model, QWidget *parent)
{
    const QString path = Messages::saveFileName(QStringLiteral("导出Excel"), proposedExcelName(Clock::now()),
                                                QStringLiteral("Excel 工作簿 (*.xlsx);;所有文件 (*)"), parent);
    return !path.isEmpty() && exportGridToWorkbook(model, path, parent);
}

bool exportGridToWorkbook(const QAbstractItemModel &model, const QString &path, QWidget *parent)
{
    // Has to come before the rows are counted and before readFailed is asked, as both describe the
    // list after reading.
    readWholeList(model);
    bool written = false;
    {
        // The block ends the wait cursor before either message box opens.
        const OverrideCursor wait;
        // A list whose read failed is not the table: never export it as such.
        // Right-aligned cells are the amounts and quantities: they go in as numbers.
        const auto numberCell = [&model](qsizetype r, qsizetype c) {
            // Sheet row 0 is the header and stays text, so sheet row 3 asks the model's row 2 for
            // its alignment.
            return r > 0
                && (model.index(int(r - 1), int(c)).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        };
        // The property is tested first, so after a failed read no file is written at all; a model
        // without that property counts as read.
        written = !model.property("readFailed").toBool() && writeXlsx(path, gridCells(model), numberCell);
    }
    if (!written) {
        Messages::show(QStringLiteral("Excel 程序创建失败！可能没有安装 Excel 程序"), QStringLiteral("错误"),
                       MsgIcon::Critical, parent);
        return false;
    }
    confirmExport(path, parent);
    return true;
}

void confirmExport(const QString &path, QWidget *parent)
{
    Messages::show(QStringLiteral("保存转换文件到：\r\n") + path, QStringLiteral("转换完成"), MsgIcon::Information,
                   parent);
}

} // namespace shopdesk
