/*
 * Builds the flat lists and grids that show report models, and adds helpers for selecting a row,
 * keeping date columns readable, noting an empty list and covering a combo box with a clickable
 * label. The date and empty-list helpers hook into the signals of the model the view has at that
 * moment, so the model must be set first, and one set later is not followed.
 */
#include "common/ui/reportlist.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

QTreeView *makeReportList(const QString &objectName, QAbstractItemModel *model, const QList<int> &widths,
                          QWidget *parent)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(objectName);
    view->setModel(model);
    view->setRootIsDecorated(false);
    // Lets the tree take one row's height for all of them instead of measuring each, which matters
    // for long lists.
    view->setUniformRowHeights(true);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsMovable(false);
    // Columns beyond the end of widths keep the default width. The widths go in before
    // keepDatesWhole, which may still enlarge a date column.
    for (int c = 0; c < widths.size(); ++c)
        view->setColumnWidth(c, widths[c]);
    keepDatesWhole(view, view->header());
    return view;
}

QTableView *makeGrid(const QString &objectName, QAbstractItemModel *model, const QList<int> &widths, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setStretchLastSection(false);
    // The row height follows the font, with 6 pixels of air: a font 17 high gives rows of 23.
    // Fixed then stops the user from dragging them.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < widths.size(); ++c)
        view->setColumnWidth(c, widths[c]);
    keepDatesWhole(view, view->horizontalHeader());
    return view;
}

bool selectListRow(QAbstractItemView *view, int row)
{
    // A -1 from a failed search ends here, with the old selection kept.
    if (row < 0 || row >= view->model()->rowCount())
        return false;
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
    return true;
}

// Only ever widens: if a whole date needs 110 pixels, a date column of 80 grows to 110 and one of
// 150 stays.
void widenDateColumns(QAbstractItemView *view, QHeaderView *header)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const int whole = view->fontMetrics().horizontalAdvance(QStringLiteral("2026年12月31日")) + 12;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString caption = model->headerData(c, Qt::Horizontal).toString();
        const bool dated = caption.contains(QStringLiteral("日期")) || caption.contains(QStringLiteral("时间"));
        if (dated && header->sectionSize(c) < whole)
            header->resizeSection(c, whole);
    }
}

// Call it once for a view, after its model is set: the note's layout is installed on the viewport,
// and a widget takes only one layout.
void sayWhenEmpty(QAbstractItemView *view, const QString &text)
{
    auto *note = new QLabel(text, view->viewport());
    note->setObjectName(QStringLiteral("标签_空列表"));
    // Clicks and wheel turns pass through the note to the list.
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setForegroundRole(QPalette::PlaceholderText);
    auto *place = new QVBoxLayout(view->viewport());
    // The note never sets the list's minimum size.
    place->setSizeConstraint(QLayout::SetNoConstraint);
    place->setContentsMargins(8, 24, 8, 8);
    place->addWidget(note, 0, Qt::AlignHCenter | Qt::AlignTop);
    QAbstractItemModel *model = view->model();
    // A model that never sets readFailed counts as read. The property is looked at only when one
    // of the signals below arrives, so a model must set it before it announces its reset.
    const auto follow = [model, note] {
        note->setVisible(model->rowCount() == 0 && !model->property("readFailed").toBool());
    };
    // With the note as context, the connections end when it is destroyed, and follow never touches
    // a dead label.
    QObject::connect(model, &QAbstractItemModel::modelReset, note, follow);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, note, follow);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, note, follow);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, note, follow);
    // No signal tells of the state the model is already in, so it is applied once here.
    follow();
}

// A reset or a changed caption widens again, undoing a date column the user had narrowed; inserted
// rows alone do not.
void keepDatesWhole(QAbstractItemView *view, QHeaderView *header)
{
    widenDateColumns(view, header);
    if (QAbstractItemModel *model = view->model()) {
        const auto widen = [view, header] { widenDateColumns(view, header); };
        QObject::connect(model, &QAbstractItemModel::modelReset, view, widen);
        QObject::connect(model, &QAbstractItemModel::headerDataChanged, view, widen);
    }
}

ClickLabel::ClickLabel(const QString &objectName, QWidget *parent) : QLabel(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

// Emits on the press, not the release. Accepting the event keeps it from travelling on to the
// parent; other buttons get the label's usual handling.
void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mousePressEvent(event);
}

// Both widgets share grid cell 0,0. The combo is added first, which makes it a child of the cell,
// so the label created after it lies on top and gets the clicks. The cell owns both; overlay must
// point to a valid pointer, which receives the label.
QWidget *categoryPickerCell(QComboBox *combo, QWidget *parent, ClickLabel **overlay)
{
    auto *cell = new QWidget(parent);
    auto *grid = new QGridLayout(cell);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(combo, 0, 0);
    *overlay = new ClickLabel(QStringLiteral("透明标签1"), cell);
    (*overlay)->setToolTip(QStringLiteral("点击选择商品分类"));
    grid->addWidget(*overlay, 0, 0);
    return cell;
}

} // namespace shopdesk
