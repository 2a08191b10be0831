#pragma once
// "迁移数据": a standalone shop moves its data file into the server database
// named in version.ini (which must hold no shop data yet); a shop in
// network mode copies the server database into a new standalone file. The
// copy runs on a worker thread with connections of its own and is compared
// with the source before it counts (startup/migration.h).
#include "startup/migration.h"
#include "transfer/copyrelay.h"

#include <QDialog>
#include <QFutureWatcher>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace shopdesk {

struct Session;

class MigrationWindow : public QDialog {
    Q_OBJECT
public:
    explicit MigrationWindow(Session &session, QWidget *parent = nullptr);
    ~MigrationWindow() override;

    bool isRunning() const { return watcher_.isRunning(); }

public slots:
    void start();
    // Stops the running copy between two steps; the target stays as it was.
    void cancel();
    void reject() override;

signals:
    // The copy ended and its result was shown.
    void finished(bool ok);

private:
    void showOutcome();
    void listComparison(const QList<TableComparison> &tables);

    Session &session_;
    bool toServer_ = true;
    QLabel *target_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QTreeWidget *comparison_ = nullptr; // the tables compared, once the copy ran
    QPushButton *start_ = nullptr;
    QPushButton *close_ = nullptr;
    QPushButton *cancel_ = nullptr;
    CopyRelay relay_;
    QFutureWatcher<MigrationOutcome> watcher_;
};

} // namespace shopdesk
