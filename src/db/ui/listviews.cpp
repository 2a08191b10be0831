#include "db/ui/listviews.h"

#include "common/ui/reportlist.h"
#include "common/wholelist.h"
#include "db/appendrows.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace shopdesk {

namespace {
QList<int> widthsOf(const RecordTableModel &model)
{
    QList<int> widths;
    for (const ListColumn &c : model.columns())
        widths << c.width;
    return widths;
}
} // namespace

QTreeView *makeReportList(const QString &objectName, RecordTableModel *model, QWidget *parent)
{
    return makeReportList(objectName, model, widthsOf(*model), parent);
}

QTableView *makeGrid(const QString &objectName, RecordTableModel *model, QWidget *parent)
{
    return makeGrid(objectName, model, widthsOf(*model), parent);
}

namespace {
// The rows a list has read, without asking for the rest.
class RowsReadSoFar : public QIdentityProxyModel {
public:
    RowsReadSoFar(QAbstractItemModel *source, QObject *parent) : QIdentityProxyModel(parent) { setSourceModel(source); }
    bool canFetchMore(const QModelIndex &) const override { return false; }
    void fetchMore(const QModelIndex &) override {}
};
} // namespace

void listInCombo(QComboBox *combo, RecordTableModel *list, int column)
{
    combo->setModel(list);
    combo->setModelColumn(column);
    if (auto *rows = qobject_cast<QListView *>(combo->view()))
        rows->setUniformItemSizes(true);
    if (QCompleter *completer = combo->completer()) {
        completer->setModel(new RowsReadSoFar(list, combo));
        completer->setCompletionColumn(column);
    }
}

bool selectListRowWhere(QAbstractItemView *view, const RecordTableModel &model, int column, const QString &text)
{
    if (selectAmongRowsRead(view, model, column, text))
        return true;
    // Not among the rows read so far: among the rest, if any are to come.
    if (!model.filling())
        return false;
    readWholeList(model);
    return selectListRowWhere(view, model, column, text);
}

namespace {

// The row of a list still filling selected when its slice comes; when the
// fill ends without it, `absent` runs. Given up when the list is filled
// again or another row is selected meanwhile.
class PendingSelection : public QObject {
public:
    // Its name among the view's children.
    static QString name() { return QStringLiteral("pendingSelection"); }

    PendingSelection(QAbstractItemView *view, RecordTableModel &model, int column, QString text,
                     std::function<void()> absent)
        : QObject(view), view_(view), model_(&model), column_(column), text_(std::move(text)),
          absent_(std::move(absent))
    {
        setObjectName(name());
        connect(&model, &QAbstractItemModel::rowsInserted, this, &PendingSelection::rowsCame);
        connect(&model, &RecordTableModel::fillEnded, this, &PendingSelection::fillEnded);
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, &PendingSelection::giveUp);
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PendingSelection::giveUp);
    }

private:
    // The list's slots are no place to select (the page reads on selecting):
    // that comes from the event loop.
    void rowsCame(const QModelIndex &, int first, int last)
    {
        for (int r = first; r <= last && !done_; ++r) {
            if (model_->text(r, column_) == text_) {
                done_ = true;
                QTimer::singleShot(0, this, [this, r] {
                    if (!givenUp_ && view_ && model_ && model_->text(r, column_) == text_)
                        selectListRow(view_, r);
                    deleteLater();
                });
            }
        }
    }
    void fillEnded(bool whole)
    {
        if (done_)
            return;
        done_ = true;
        QTimer::singleShot(0, this, [this, whole] {
            if (!givenUp_ && whole && absent_)
                absent_();
            deleteLater();
        });
    }
    void giveUp()
    {
        givenUp_ = true;
        if (!done_) {
            done_ = true;
            deleteLater();
        }
    }

    QPointer<QAbstractItemView> view_;
    QPointer<RecordTableModel> model_;
    const int column_;
    const QString text_;
    const std::function<void()> absent_;
    bool done_ = false;
    bool givenUp_ = false;
};

} // namespace

bool selectAmongRowsRead(QAbstractItemView *view, const RecordTableModel &model, int column, const QString &text)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.text(r, column) == text)
            return selectListRow(view, r);
    }
    return false;
}

namespace {
// One row waiting to be selected a view at a time: the latest.
void selectLater(QAbstractItemView *view, RecordTableModel &model, int column, const QString &text,
                 std::function<void()> absent)
{
    delete view->findChild<QObject *>(PendingSelection::name(), Qt::FindDirectChildrenOnly);
    new PendingSelection(view, model, column, text, std::move(absent));
}
} // namespace

void selectWhenRead(QAbstractItemView *view, RecordTableModel &model, int column, const QString &text)
{
    if (!selectAmongRowsRead(view, model, column, text) && model.filling())
        selectLater(view, model, column, text, {});
}

bool selectOrAppendRow(QAbstractItemView *view, RecordTableModel &model, DbConnection &db, const Statement &record,
                       int column, const QString &text)
{
    const auto append = [view, &model, &db, record, column, text] {
        return appendRowsOf(model, db, record) && selectAmongRowsRead(view, model, column, text);
    };
    if (selectAmongRowsRead(view, model, column, text))
        return true;
    if (!model.filling())
        return append();
    // Not read yet: selected when it comes, without reading the rest now.
    selectLater(view, model, column, text, append);
    return true;
}

} // namespace shopdesk
