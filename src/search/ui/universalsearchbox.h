#pragma once
// The main window's search box: what the clerk types is looked up in every
// kind of record (customers, service and sales orders, goods, debt accounts)
// a moment after the last key, on a thread of its own, and the results drop
// down under the box grouped by kind. Enter or a double-click opens one.
#include "db/dbconnection.h"
#include "search/universalsearch.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <atomic>
#include <functional>

class QLineEdit;
class QMenu;
class QTreeWidgetItem;

namespace shopdesk {

class UniversalSearchBox : public QWidget {
    Q_OBJECT
public:
    // The results list is laid over `overlayParent` (the main window's
    // central area), under the box. `source` tells the connection to search
    // through at the moment of each search.
    UniversalSearchBox(std::function<ConnectionSource()> source, QWidget *overlayParent, QWidget *parent = nullptr);
    ~UniversalSearchBox() override;

    QLineEdit *edit() const { return edit_; }
    QTreeWidget *results() const { return results_.data(); }
    // Puts the cursor into the box with its text selected (Ctrl+F).
    void focusBox();
    // Runs the pending search now instead of after the pause.
    void searchNow();
    // Records shown per kind before "更多".
    static constexpr int pageSize = 10;
    static constexpr int debounceMs = 250;
    // Runs a context menu instead of exec() (tests pick its action).
    std::function<void(QMenu &)> menuHook;

signals:
    void openRequested(shopdesk::FoundKind kind, const shopdesk::FoundRecord &record);
    // The history of the device a service order names (its context menu).
    void deviceHistoryRequested(const QString &serial);
    // Emitted when a search's result was shown (tests wait for it).
    void resultsShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited();
    void startSearch(int perKind);
    void showOutcome(int sequence, const QString &typed, const SearchOutcome &outcome);
    void openItem(QTreeWidgetItem *item);
    void placeResults();
    void hideResults();

    std::function<ConnectionSource()> source_;
    QWidget *overlayParent_;
    QLineEdit *edit_ = nullptr;
    QPointer<QTreeWidget> results_;
    QTimer debounce_;
    int perKind_ = pageSize;
    std::atomic_int latest_{0};
    QThread thread_;
    QObject *worker_ = nullptr; // lives on thread_
    DbConnection *workerDb_ = nullptr; // used on thread_ only
};

} // namespace shopdesk
