#pragma once
// SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) as a Qt
// signal on the thread that made the object: the handler only writes a byte
// to a socket pair, the event loop reads it.
#include <QObject>

class QSocketNotifier;

namespace shopdesk {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // One per process.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    // name: "SIGTERM" or "SIGHUP".
    void received(const QString &name);

private:
    void readSignal();
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace shopdesk
