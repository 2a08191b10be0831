/*
 * Runs a model through a list of changes under Qt's model tester, and separately reads a model
 * from inside its own signals. The two can watch the same model, since the reader only connects to
 * it and gathers its findings as text. The test has to look at those findings itself, as they do
 * not fail it.
 */
#include "modelcheck.h"

#include "db/recordtablemodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopdesk::test {

QStringList columnTexts(const RecordTableModel *model, int column)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->text(r, column);
    return out;
}

void runModelSteps(QAbstractItemModel &model, const QList<ModelStep> &steps)
{
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The tester already checks the model while it is constructed, so a fault here comes before
    // any step.
    if (QTest::currentTestFailed()) {
        qWarning("the model check failed on the model as it was handed over");
        return;
    }
    for (const ModelStep &step : steps) {
        const QByteArray name = step.name.toUtf8();
        step.change();
        // Waiting runs the event loop, so rows fetched in later slices can arrive.
        QTRY_VERIFY2(!model.canFetchMore({}), name.constData());
        QCOMPARE(model.rowCount(), step.rowsAfter);
        // The two macros above return by themselves on failure. This catches a fault reported by
        // the tester, which does not.
        if (QTest::currentTestFailed()) {
            qWarning("the model check failed at the step \"%s\"", name.constData());
            return;
        }
    }
}

ReentrantReader::ReentrantReader(QAbstractItemModel &model) : model_(model)
{
    connections_ << QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                                     [this](const QModelIndex &, int, int last) { answer(u"rowsInserted"_s, last); });
    connections_ << QObject::connect(&model, &QAbstractItemModel::modelReset, &model,
                                     [this] { answer(u"modelReset"_s, -1); });
    connections_ << QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                                     [this](const QModelIndex &, const QModelIndex &bottomRight) {
                                         answer(u"dataChanged"_s, bottomRight.row());
                                     });
}

ReentrantReader::~ReentrantReader()
{
    // The lambdas hold this object, so they must not outlive it.
    for (const QMetaObject::Connection &c : std::as_const(connections_))
        QObject::disconnect(c);
}

void ReentrantReader::answer(const QString &signal, int lastRowTold)
{
    ++answered_;
    const auto check = [&](const QString &when) {
        const int rows = model_.rowCount();
        // Rows count from 0: being told of row 9 with 9 rows held is a fault. A reset passes -1
        // and never trips this.
        if (lastRowTold >= rows)
            faults_ << u"%1 %2: row %3 told of, %4 rows held"_s.arg(signal, when).arg(lastRowTold).arg(rows);
        if (rows > 0 && !model_.index(rows - 1, 0).isValid())
            faults_ << u"%1 %2: no index for the last of %3 rows"_s.arg(signal, when).arg(rows);
    };
    check(u"on arrival"_s);
    if (!model_.canFetchMore({}))
        return;
    ++foundMore_;
    // This may emit rowsInserted before it returns, so answer() can run nested.
    model_.fetchMore({});
    check(u"after fetchMore"_s);
}

} // namespace shopdesk::test
