#pragma once
// A picture box with its buttons: a picture from a file (上传) or from the
// camera (摄像头 starts and stops the preview inside the box, 拍照 takes the
// shot). Goods, customer, service-order and registration windows use it.
// Without a camera device, or in a build without Qt Multimedia, the camera
// button is disabled and its tip says why.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace shopdesk {

struct PhotoBoxSetup {
    QString pictureName = QStringLiteral("图片框_图片");
    QString uploadName = QStringLiteral("按钮_上传");
    QString uploadCaption = QStringLiteral("上  传");
    QString cameraName = QStringLiteral("按钮_摄像头");
    QString shootName = QStringLiteral("按钮_拍照");
    QString shootCaption = QStringLiteral("拍  照");
    // Open-file dialog filter; Linux names are case-sensitive, so both
    // spellings are offered.
    QString fileFilter = QStringLiteral(
        "图片文件(*.JPEG,*.gif,*.png,*.bmp) (*.JPG *.jpg *.JPEG *.jpeg *.gif *.GIF *.png *.PNG *.bmp *.BMP)");
    QSize pictureSize = QSize(160, 160);
};

class PhotoBox : public QWidget {
    Q_OBJECT
public:
    static QString cameraCaption() { return QStringLiteral("摄像头"); }
    static QString closeCameraCaption() { return QStringLiteral("关摄像"); }
    static QString noCameraTip() { return QStringLiteral("本机没有找到摄像头"); }
    static QString noCameraSupportTip() { return QStringLiteral("本机未安装摄像头支持"); }

    explicit PhotoBox(QWidget *parent = nullptr, const PhotoBoxSetup &setup = {});
    ~PhotoBox() override;

    // The picture's bytes as stored: a file's bytes as read (re-encoded when
    // large), or a shot as BMP.
    QByteArray picture() const { return picture_; }
    // Shows the bytes (an empty box when they are no picture) and keeps them.
    void setPicture(const QByteArray &bytes);
    void clearPicture() { setPicture({}); }

    QLabel *pictureLabel() const { return pictureLabel_; }
    QPushButton *uploadButton() const { return upload_; }
    QPushButton *cameraButton() const { return camera_; }
    QPushButton *shootButton() const { return shoot_; }
    bool cameraRunning() const { return running_; }

    // Whether a camera device is present, asked when a box is made; by
    // default whether Qt Multimedia lists a video input. Tests replace it;
    // an empty function restores the default.
    static void setCameraCheck(std::function<bool()> check);

    // 上传: the open-file dialog; the chosen file becomes the picture, scaled
    // down past the stored bound. A cancelled dialog leaves the picture as it
    // was; so does a file that cannot be read or is no picture, with a message.
    void uploadPicture();
    // 摄像头 / 关摄像: starts or stops the preview inside the picture box.
    void toggleCamera();
    // 拍照: the preview's current frame, scaled to the box, becomes the
    // picture (BMP bytes); the camera stops.
    void takePicture();

signals:
    void pictureChanged();

private:
    void startCamera();
    void stopCamera();
    void showCameraState();

    struct Camera;
    std::unique_ptr<Camera> cam_;
    PhotoBoxSetup setup_;
    QByteArray picture_;
    QLabel *pictureLabel_ = nullptr;
    QPushButton *upload_ = nullptr;
    QPushButton *camera_ = nullptr;
    QPushButton *shoot_ = nullptr;
    bool running_ = false;
};

} // namespace shopdesk
