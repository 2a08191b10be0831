#pragma once
// The box a USB barcode scanner types into: "扫码" with 编辑框_扫码, and a
// red line under it (标签_扫码结果) for a scan that added nothing. A scanner
// types the code and Enter; Enter hands the code on and empties the box for
// the next scan. A refusal beeps and shows in the line, never in a modal
// box, which would swallow the next scan.
#include <QWidget>

class QLabel;
class QLineEdit;

namespace shopdesk {

class ScanBox : public QWidget {
    Q_OBJECT
public:
    explicit ScanBox(QWidget *parent = nullptr);

    QLineEdit *edit() const { return edit_; }
    // The scan added nothing: the text in the red line, and a beep.
    void refuse(const QString &text);
    // The scan went through: the red line is emptied.
    void accepted();
    // Takes the focus for the next scan.
    void takeFocus();

signals:
    void scanned(const QString &typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *edit_ = nullptr;
    QLabel *note_ = nullptr;
};

} // namespace shopdesk
