#pragma once
// Builds the search index of a database made by an older version on a
// worker thread with a connection of its own, telling its progress; the
// plain search works meanwhile.
#include <QFutureWatcher>
#include <QObject>
#include <QString>

namespace shopdesk {

class DbConnection;

class SearchIndexBuilder : public QObject {
    Q_OBJECT
public:
    explicit SearchIndexBuilder(QObject *parent = nullptr);
    ~SearchIndexBuilder() override;

    // Starts the build when the database lacks part of its index; false
    // when there was nothing to build.
    bool startIfNeeded(DbConnection &db);
    bool running() const { return watcher_.isRunning(); }
    // Blocks until a running build has ended (the program ends, a test).
    void wait();

signals:
    void progressed(int done, int total);
    // error is empty when the index is complete.
    void finished(const QString &error);

private:
    QFutureWatcher<QString> watcher_;
};

} // namespace shopdesk
