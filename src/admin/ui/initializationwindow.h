#pragma once
// "系统初始化": ticks the kinds of data to erase and empties their tables,
// showing on each box whether its table was emptied.
#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;

namespace shopdesk {

struct Session;

class InitializationWindow : public QDialog {
    Q_OBJECT
public:
    explicit InitializationWindow(Session &session, QWidget *parent = nullptr);

    // The pause before each table, so that the clerk can follow the run on
    // the boxes; events are processed meanwhile. Tests set it to 0.
    int pauseMs = 500;
    bool isRunning() const { return running_; }

public slots:
    void run();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void pause();

    Session &session_;
    QList<QCheckBox *> ticks_; // in the order of initializationTicks()
    QGroupBox *group_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *start_ = nullptr;
    QPushButton *close_ = nullptr;
    bool running_ = false;
};

} // namespace shopdesk
