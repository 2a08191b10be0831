#pragma once
// "图片放大": the goods picture of the inventory preview, enlarged.
#include <QDialog>
#include <QImage>

class QLabel;

namespace shopdesk {

class PictureZoomWindow : public QDialog {
    Q_OBJECT
public:
    explicit PictureZoomWindow(QWidget *parent = nullptr);
    void setImage(const QImage &image);
    QImage image() const { return image_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showScaled();
    QLabel *box_ = nullptr;
    QImage image_;
};

} // namespace shopdesk
