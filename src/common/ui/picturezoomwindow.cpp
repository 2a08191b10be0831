/*
 * Shows an image as large as the dialog allows, rescaling on each resize from the full image kept
 * in image_, so repeated resizing does not add blur.
 */
#include "common/ui/picturezoomwindow.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace shopdesk {

PictureZoomWindow::PictureZoomWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("图片放大"));
    setWindowTitle(QStringLiteral("图片放大"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(599, 545);
    box_ = new QLabel(this);
    box_->setObjectName(QStringLiteral("图片框1"));
    box_->setAlignment(Qt::AlignCenter);
    // A label's minimum size otherwise follows its pixmap, and the window could grow but not be
    // made smaller again.
    box_->setMinimumSize(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_);
}

void PictureZoomWindow::setImage(const QImage &image)
{
    image_ = image;
    showScaled();
}

void PictureZoomWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showScaled();
}

void PictureZoomWindow::showScaled()
{
    if (image_.isNull()) {
        box_->clear();
        return;
    }
    box_->setPixmap(QPixmap::fromImage(image_).scaled(box_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace shopdesk
