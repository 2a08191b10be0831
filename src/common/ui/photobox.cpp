/*
 * Keeps one picture as bytes and shows a scaled copy of it, fed either by a chosen file or by a
 * camera frame. Both routes end in setPicture, which stores, draws and signals. The camera is a
 * small state machine around running_: startCamera and stopCamera change it, and showCameraState
 * must follow to bring the buttons into line. While the preview runs, uploading is disabled and
 * shooting enabled. Without camera support in the build, the camera methods are empty and their
 * buttons stay disabled.
 */
#include "common/ui/photobox.h"

#include "common/messages.h"
#include "common/picturefile.h"
#include "common/ui/formkit.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#ifdef SHOPDESK_HAVE_CAMERA
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#endif

namespace shopdesk {

namespace {
// A function-local static is built on first use, so a check can be set before any box exists.
std::function<bool()> &cameraCheck()
{
    static std::function<bool()> check;
    return check;
}

[[maybe_unused]] bool cameraPresent()
{
    if (cameraCheck())
        return cameraCheck()();
#ifdef SHOPDESK_HAVE_CAMERA
    return !QMediaDevices::videoInputs().isEmpty();
#else
    return false;
#endif
}
} // namespace

#ifdef SHOPDESK_HAVE_CAMERA
// Members are destroyed in reverse order, so the device goes before the session. The view belongs
// to the picture label, not to this struct.
struct PhotoBox::Camera {
    QMediaCaptureSession session;
    std::unique_ptr<QCamera> device;
    QVideoWidget *view = nullptr;
};
#else
struct PhotoBox::Camera {};
#endif

void PhotoBox::setCameraCheck(std::function<bool()> check) { cameraCheck() = std::move(check); }

PhotoBox::PhotoBox(QWidget *parent, const PhotoBoxSetup &setup)
    : QWidget(parent), setup_(setup)
{
    pictureLabel_ = named<QLabel>(setup_.pictureName, this);
    pictureLabel_->setFixedSize(setup_.pictureSize);
    pictureLabel_->setFrameShape(QFrame::StyledPanel);
    pictureLabel_->setAlignment(Qt::AlignCenter);
    upload_ = named<QPushButton>(setup_.uploadName, setup_.uploadCaption, this);
    camera_ = named<QPushButton>(setup_.cameraName, cameraCaption(), this);
    shoot_ = named<QPushButton>(setup_.shootName, setup_.shootCaption, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pictureLabel_);
    for (QPushButton *b : {upload_, camera_, shoot_}) {
        // In a dialog, push buttons are auto-default and Enter could press one of them.
        b->setAutoDefault(false);
        b->setFixedWidth(setup_.pictureSize.width());
        column->addWidget(b);
    }
    column->addStretch(1);

    connect(upload_, &QPushButton::clicked, this, &PhotoBox::uploadPicture);
    connect(camera_, &QPushButton::clicked, this, &PhotoBox::toggleCamera);
    connect(shoot_, &QPushButton::clicked, this, &PhotoBox::takePicture);

#ifdef SHOPDESK_HAVE_CAMERA
    const bool present = cameraPresent();
    camera_->setEnabled(present);
    if (!present)
        camera_->setToolTip(noCameraTip());
#else
    camera_->setEnabled(false);
    camera_->setToolTip(noCameraSupportTip());
#endif
    shoot_->setEnabled(false);
}

// Runs while the label and its video view still exist, since child widgets are deleted later, in
// the QWidget destructor. It also has to be defined where Camera is a complete type, for cam_ to
// delete it.
PhotoBox::~PhotoBox() { stopCamera(); }

// The bytes are kept even when they do not decode, so picture() can be non-empty while the box is
// blank. The signal goes out on every call, also for unchanged or empty bytes.
void PhotoBox::setPicture(const QByteArray &bytes)
{
    picture_ = bytes;
    QPixmap pixmap;
    if (!bytes.isEmpty() && pixmap.loadFromData(bytes))
        pictureLabel_->setPixmap(
            pixmap.scaled(pictureLabel_->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        pictureLabel_->clear();
    emit pictureChanged();
}

void PhotoBox::uploadPicture()
{
    const QString path = Messages::openFileName(QString(), QString(), setup_.fileFilter, this);
    if (path.isEmpty())
        return;
    QString problem;
    const std::optional<QByteArray> picture = pictureFileToStore(path, &problem);
    if (!picture) {
        // The picture stays as it was.
        Messages::show(problem, QStringLiteral("NO"), MsgIcon::Warning, this);
        return;
    }
    setPicture(*picture);
}

void PhotoBox::toggleCamera()
{
    if (running_)
        stopCamera();
    else
        startCamera();
    // Reads running_ again rather than assuming success: startCamera can return without starting,
    // and the caption then stays as it was.
    showCameraState();
}

void PhotoBox::showCameraState()
{
    camera_->setText(running_ ? closeCameraCaption() : cameraCaption());
    shoot_->setEnabled(running_);
    upload_->setEnabled(!running_);
}

#ifdef SHOPDESK_HAVE_CAMERA

void PhotoBox::startCamera()
{
    if (running_ || !camera_->isEnabled())
        return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return;
    // The capture session is made only now: making one starts the media
    // back end, which a window that never films does not need.
    if (!cam_)
        cam_ = std::make_unique<Camera>();
    if (!cam_->view) {
        // The preview lies inside the picture box, as large as the box.
        cam_->view = new QVideoWidget(pictureLabel_);
        auto *fill = new QVBoxLayout(pictureLabel_);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(cam_->view);
        cam_->session.setVideoOutput(cam_->view);
    }
    cam_->device = std::make_unique<QCamera>(device);
    connect(cam_->device.get(), &QCamera::errorOccurred, this, [this] {
        stopCamera();
        showCameraState();
    });
    cam_->session.setCamera(cam_->device.get());
    cam_->view->show();
    cam_->device->start();
    running_ = true;
}

void PhotoBox::stopCamera()
{
    // Lets the destructor, the error handler and takePicture call this in any state. The session
    // and view are kept for the next start; only the device is made anew.
    if (!cam_ || !cam_->device)
        return;
    cam_->device->stop();
    cam_->session.setCamera(nullptr);
    cam_->device.reset();
    if (cam_->view)
        cam_->view->hide();
    running_ = false;
}

void PhotoBox::takePicture()
{
    if (!running_)
        return;
    // Taken before stopCamera, which ends the stream and hides the view.
    const QImage frame = cam_->view->videoSink()->videoFrame().toImage();
    stopCamera();
    showCameraState();
    // No frame yet: the picture stays as it was.
    if (frame.isNull())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Keeps the proportions: in a 160 by 160 area, a 640 by 480 frame becomes 160 by 120.
    frame.scaled(pictureLabel_->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(&buffer, "BMP");
    // If pictureToStore yields nothing, the empty array clears the previous picture.
    setPicture(pictureToStore(bytes).value_or(QByteArray()));
}

#else

void PhotoBox::startCamera() {}
void PhotoBox::stopCamera() {}
void PhotoBox::takePicture() {}

#endif

} // namespace shopdesk
