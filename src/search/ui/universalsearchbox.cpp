/*
 * Turns typing into searches on a worker thread and lays the grouped answers over the window. Each
 * search takes a new number from latest_; the worker compares it before and after reading, and
 * showOutcome compares it again on the GUI thread, so an outdated answer is dropped wherever it
 * has got to. The worker's connection is created, used and deleted on thread_, while the widgets
 * are touched on the GUI thread. Result rows carry their record in item data, which openItem turns
 * back into a record for openRequested.
 */
#include "search/ui/universalsearchbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

namespace shopdesk {

namespace {

// Record rows have KindRole and the 更多 rows have MoreRole; headings and notes have neither, which
// is how openItem knows to ignore them.
enum Role { KindRole = Qt::UserRole, IdRole, KeyRole, MoreRole, SerialRole };

constexpr int resultsWidth = 560;
constexpr int resultsMaxHeight = 380;

// What is searched for: control characters (a pasted tab or NUL) are no
// part of any stored number or name.
QString searchedText(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    // A control character becomes a space instead of vanishing, so numbers on either side of it
    // stay apart: "138", a tab and "001" are searched as "138 001".
    for (const QChar c : typed)
        out += c.category() == QChar::Other_Control ? QChar(u' ') : c;
    return out.simplified();
}

} // namespace

UniversalSearchBox::UniversalSearchBox(std::function<ConnectionSource()> source, QWidget *overlayParent,
                                       QWidget *parent)
    : QWidget(parent), source_(std::move(source)), overlayParent_(overlayParent)
{
    setObjectName(QStringLiteral("全局搜索"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("文本框_全局搜索"));
    edit_->setPlaceholderText(QStringLiteral("搜索电话/机号/单据 Ctrl+F"));
    edit_->setToolTip(QStringLiteral("按姓名、手机、电话、机号、机芯、型号、条码或单据号查找客户、业务单、销售单、商品和欠款账户"));
    edit_->setClearButtonEnabled(true);
    edit_->setMaxLength(100);
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(edit_->placeholderText()) + 36);
    edit_->installEventFilter(this);
    layout->addWidget(edit_);

    // A child of the overlay, so the list can reach beyond the box's own edges. The overlay may
    // therefore delete it first, in which case the QPointer turns null.
    results_ = new QTreeWidget(overlayParent_);
    results_->setObjectName(QStringLiteral("列表_全局搜索结果"));
    results_->setColumnCount(3);
    results_->setHeaderHidden(true);
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->header()->setStretchLastSection(false);
    results_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    results_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    results_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    results_->setFrameShape(QFrame::Box);
    results_->installEventFilter(this);
    results_->hide();
    connect(results_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { openItem(item); });
    // A service order's device: its earlier repairs and sales.
    results_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(results_, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QTreeWidgetItem *item = results_->itemAt(at);
        // A position that hits no row, as can happen when the menu is asked for by keyboard, falls
        // back to the current row.
        if (!item)
            item = results_->currentItem();
        const QString serial = item ? item->data(0, SerialRole).toString() : QString();
        if (serial.isEmpty())
            return;
        QMenu menu(results_);
        QAction *history = menu.addAction(QStringLiteral("设备记录（机号 %1）").arg(serial));
        history->setObjectName(QStringLiteral("动作_设备记录"));
        connect(history, &QAction::triggered, this, [this, serial] {
            hideResults();
            emit deviceHistoryRequested(serial);
        });
        if (menuHook)
            menuHook(menu);
        else
            menu.exec(results_->viewport()->mapToGlobal(at));
    });

    debounce_.setSingleShot(true);
    debounce_.setInterval(debounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { startSearch(perKind_); });
    connect(edit_, &QLineEdit::textEdited, this, &UniversalSearchBox::textEdited);
    // The clear button does not emit textEdited.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Emptying the text by key runs textEdited twice, which does no more than raise latest_
        // again and hide a hidden list.
        if (text.isEmpty())
            textEdited();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // now is null when the whole application loses the focus; the list then stays open for the
        // clerk's return.
        if (results_->isVisible() && now && now != edit_ && now != results_ && !results_->isAncestorOf(now))
            hideResults();
    });

    // Has no parent because Qt refuses to move an object with a parent to another thread; the
    // finished connection below deletes it instead.
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("search"));
    thread_.start();
}

UniversalSearchBox::~UniversalSearchBox()
{
    ++latest_; // whatever is still queued gives up
    // The worker's connection belongs to its thread and closes there.
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            delete workerDb_;
            workerDb_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    // The blocking call was queued behind all earlier searches, so by now each has ended or given
    // up and none can still use this object's members.
    thread_.quit();
    thread_.wait();
    // Laid over the window, not a child of the box; the window may be
    // deleting its children right now.
    if (results_)
        results_->deleteLater();
}

void UniversalSearchBox::focusBox()
{
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void UniversalSearchBox::searchNow()
{
    debounce_.stop();
    startSearch(perKind_);
}

// A new text starts again at one page per kind. An emptied one also raises latest_, or a search
// still running could bring the list back after it was hidden.
void UniversalSearchBox::textEdited()
{
    perKind_ = pageSize;
    if (searchedText(edit_->text()).isEmpty()) {
        debounce_.stop();
        ++latest_;
        hideResults();
        return;
    }
    // Starting a running timer restarts it, so the 250 ms count from the last key.
    debounce_.start();
}

void UniversalSearchBox::startSearch(int perKind)
{
    const QString typed = searchedText(edit_->text());
    if (typed.isEmpty())
        return;
    // Taken before the call is queued: from here on every earlier search is out of date, whether
    // it is waiting, reading or about to be shown.
    const int sequence = ++latest_;
    const ConnectionSource source = source_ ? source_() : ConnectionSource();
    QMetaObject::invokeMethod(worker_, [this, sequence, typed, source, perKind] {
        if (sequence != latest_.load())
            return; // the clerk typed on: only the newest text is searched
        SearchOutcome outcome;
        // The connection is kept from one search to the next and replaced when the source names
        // another file or connection. After a failed open workerDb_ is null again, so the next
        // search tries afresh.
        if (!workerDb_ || workerDb_->source().sqliteFile != source.sqliteFile
            || workerDb_->source().connectionName != source.connectionName) {
            delete workerDb_;
            workerDb_ = new DbConnection;
            if (!source.isValid() || !workerDb_->openLike(source)) {
                outcome.failed = true;
                outcome.error = workerDb_->errorText();
                delete workerDb_;
                workerDb_ = nullptr;
            }
        }
        if (workerDb_) {
            workerDb_->ensureOpen();
            outcome = searchEverything(*workerDb_, typed, perKind);
        }
        // The read may have outlasted the text it was for; an outdated outcome is not even sent
        // back.
        if (sequence != latest_.load())
            return;
        // Runs on the GUI thread, queued there because this object lives on it; the captures are
        // copies, so the worker can go on to its next search.
        QMetaObject::invokeMethod(this, [this, sequence, typed, outcome] { showOutcome(sequence, typed, outcome); });
    });
}

void UniversalSearchBox::showOutcome(int sequence, const QString &typed, const SearchOutcome &outcome)
{
    // The text may have changed while this call waited in the GUI thread's queue.
    if (sequence != latest_.load())
        return;
    results_->clear();
    QFont bold = results_->font();
    bold.setBold(true);
    const auto addNote = [this](const QString &text) {
        auto *note = new QTreeWidgetItem(results_, {text});
        note->setFlags(Qt::ItemIsEnabled);
        note->setFirstColumnSpanned(true);
    };
    if (outcome.failed) {
        addNote(QStringLiteral("搜索失败：%1").arg(outcome.error.isEmpty() ? QStringLiteral("读取数据失败") : outcome.error));
    } else if (outcome.empty()) {
        addNote(QStringLiteral("没有找到包含“%1”的记录").arg(typed));
    }
    QTreeWidgetItem *first = nullptr;
    for (const FoundGroup &group : outcome.groups) {
        // Ten customers shown with more to be had read "客户（10+）", exactly ten read "客户（10）".
        auto *heading = new QTreeWidgetItem(
            results_, {QStringLiteral("%1（%2%3）")
                           .arg(foundKindCaption(group.kind))
                           .arg(group.records.size())
                           .arg(group.more ? QStringLiteral("+") : QString())});
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setFont(0, bold);
        heading->setFirstColumnSpanned(true);
        for (const FoundRecord &r : group.records) {
            auto *item = new QTreeWidgetItem(results_, {QStringLiteral("  ") + r.title, r.detail, r.when});
            item->setData(0, KindRole, int(group.kind));
            item->setData(0, IdRole, r.id);
            item->setData(0, KeyRole, r.key);
            item->setData(0, SerialRole, r.serial);
            item->setToolTip(1, r.detail);
            if (!first)
                first = item;
        }
        if (group.more) {
            auto *more = new QTreeWidgetItem(results_, {QStringLiteral("  更多…")});
            more->setData(0, MoreRole, true);
            more->setForeground(0, results_->palette().brush(QPalette::Link));
        }
    }
    // The first record and not the first row, which is a heading, so that Enter in the box opens a
    // record straight away.
    if (first)
        results_->setCurrentItem(first);
    // Needs the finished rows, as the height is worked out from their number.
    placeResults();
    results_->show();
    results_->raise();
    emit resultsShown();
}

void UniversalSearchBox::openItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The first use goes from 10 to 60 records per kind, the next to 110, until an edit sets 10
    // again. The search starts over from the newest record, so the new list replaces the old one.
    if (item->data(0, MoreRole).toBool()) {
        // More of every kind, the same text.
        perKind_ += 5 * pageSize;
        startSearch(perKind_);
        return;
    }
    if (!item->data(0, KindRole).isValid())
        return;
    // Carries id, key and title only; detail, when and serial stay empty for whoever receives
    // openRequested.
    FoundRecord record;
    record.id = item->data(0, IdRole).toLongLong();
    record.key = item->data(0, KeyRole).toString();
    // Takes off the two spaces that indent a record under its heading.
    record.title = item->text(0).trimmed();
    const auto kind = FoundKind(item->data(0, KindRole).toInt());
    hideResults();
    emit openRequested(kind, record);
}

void UniversalSearchBox::placeResults()
{
    const QPoint below = edit_->mapTo(overlayParent_, QPoint(0, edit_->height()));
    // At least 560 wide but no wider than the overlay: a 300 wide box at x 700 in a 1000 wide
    // window gets 560. As 700 + 560 passes the edge, x becomes 700 + 300 - 560 = 440, which lines
    // up the right edges.
    const int width = qMin(qMax(resultsWidth, edit_->width()), overlayParent_->width());
    // As tall as its rows, up to a limit (then it scrolls).
    const int rowHeight = qMax(results_->sizeHintForRow(0), fontMetrics().height() + 4);
    const int content = results_->topLevelItemCount() * rowHeight + 2 * results_->frameWidth() + 6;
    const int height = qMax(qMin(resultsMaxHeight, content), fontMetrics().height() + 8);
    // Right-aligned with the box when it would leave the window.
    int x = below.x();
    if (x + width > overlayParent_->width())
        x = qMax(0, below.x() + edit_->width() - width);
    // The height is cut once more at the overlay's bottom edge, whatever the rows ask for.
    results_->setGeometry(x, below.y(), width, qMin(height, overlayParent_->height() - below.y()));
}

void UniversalSearchBox::hideResults() { results_->hide(); }

// Sees the keys of both the box and the list before they do; returning true keeps the key from the
// widget itself.
bool UniversalSearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == edit_) {
        switch (key->key()) {
        case Qt::Key_Down:
            if (results_->isVisible()) {
                results_->setFocus(Qt::TabFocusReason);
                return true;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // While the pause is running the list still belongs to an earlier text, so Enter
            // searches the new text instead of opening a row found for the old one.
            if (results_->isVisible() && !debounce_.isActive()) {
                openItem(results_->currentItem());
            } else {
                searchNow();
            }
            return true;
        case Qt::Key_Escape:
            // Two steps: the first Escape closes the list, the next empties the box.
            if (results_->isVisible())
                hideResults();
            else
                edit_->clear();
            return true;
        default: break;
        }
    } else if (watched == results_ && key->key() == Qt::Key_Escape) {
        hideResults();
        edit_->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace shopdesk
