#pragma once
// The small "please wait" window shown while a list is exported.
#include <QFrame>

class QLabel;

namespace shopdesk {

class ExportProgressWindow : public QFrame {
    Q_OBJECT
public:
    // Centred on parent (on the screen without one); deletes itself when closed.
    explicit ExportProgressWindow(QWidget *parent = nullptr);

    // Shows percent done; at 100 or more it says so and closes shortly after.
    void setPercent(int percent);
    int percent() const { return percent_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFrame *panel_ = nullptr;
    QLabel *bar_ = nullptr;
    int percent_ = -1;
};

} // namespace shopdesk
