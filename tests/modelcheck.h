#pragma once
// Qt's own item-model checker over the program's lists while a test changes
// them the way a window, a view or a proxy does.
#include <QAbstractItemModel>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace shopdesk {
class RecordTableModel;
}

namespace shopdesk::test {

// The texts a list holds in one column, row by row (those read so far).
QStringList columnTexts(const RecordTableModel *model, int column);

// One change of a model, and the rows it holds once the change and the
// slices it started are done.
struct ModelStep {
    QString name;
    std::function<void()> change;
    int rowsAfter = 0;
};

// Attaches QAbstractItemModelTester (a fault it finds fails the running
// test) before the first step, then makes each change in turn and waits
// until the model holds that step's rows and has none left to fetch. Call
// it from a test function: it returns early, the test failed, at the first
// step that goes wrong, and names that step.
void runModelSteps(QAbstractItemModel &model, const QList<ModelStep> &steps);

// Asks the model for its rows from slots of its own rowsInserted,
// modelReset and dataChanged, as a proxy or view may: rowCount(),
// canFetchMore() and then fetchMore(). Counts the answers and notes what
// does not add up in a slot (rows told of that the model does not hold).
class ReentrantReader {
public:
    explicit ReentrantReader(QAbstractItemModel &model);
    ~ReentrantReader();
    ReentrantReader(const ReentrantReader &) = delete;
    ReentrantReader &operator=(const ReentrantReader &) = delete;

    // Slots run, and of those how many found more to fetch.
    int answered() const { return answered_; }
    int foundMore() const { return foundMore_; }
    const QStringList &faults() const { return faults_; }

private:
    void answer(const QString &signal, int lastRowTold);

    QAbstractItemModel &model_;
    QList<QMetaObject::Connection> connections_;
    int answered_ = 0;
    int foundMore_ = 0;
    QStringList faults_;
};

} // namespace shopdesk::test
