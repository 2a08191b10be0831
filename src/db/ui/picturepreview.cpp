/*
 * Drives a floating picture panel from a one-second timer and a loader that answers later through
 * signals. showRow records the wanted row ID, restarts the count and requests the bytes;
 * showLoaded checks the answer against that ID before drawing it. While a zoom window is open, it
 * takes the answers instead of the panel. end() stops the timer and abandons the load, whereas the
 * "×" button only hides the panel and leaves the timer running.
 */
#include "db/ui/picturepreview.h"

#include "common/numbertext.h"
#include "common/ui/picturezoomwindow.h"
#include "config/settings.h"
#include "db/binaryloader.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace shopdesk {

namespace {
const QString previewSection = QStringLiteral("库存预览");
const QString previewKey = QStringLiteral("预览");

QToolButton *cornerButton(const QString &name, const QString &text, int fromRight, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    // fromRight reaches from the parent's right edge to the button's left edge: in a panel 200
    // wide, 44 gives x = 156 and 22 gives x = 178, so two 20-pixel buttons stand 2 pixels apart.
    b->setGeometry(parent->width() - fromRight, 2, 20, 20);
    return b;
}
} // namespace

PicturePreview::PicturePreview(const DbConnection &db, const Settings &settings, const QString &table,
                               const PicturePreviewLook &look, QWidget *list, QWidget *parent)
    : QFrame(parent), settings_(settings), list_(list), loadingPicture_(look.loadingPicture)
{
    setObjectName(look.frameName);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // Sized before the children are placed, because the label and the corner buttons take their
    // positions from width().
    resize(look.size);
    box_ = new QLabel(this);
    box_->setObjectName(look.pictureName);
    box_->setAlignment(Qt::AlignCenter);
    box_->setGeometry(1, 1, width() - 2, height() - 2);
    if (!look.zoomName.isEmpty())
        connect(cornerButton(look.zoomName, QStringLiteral("＋"), 44, this), &QToolButton::clicked, this,
                &PicturePreview::openZoomWindow);
    if (!look.closeName.isEmpty())
        connect(cornerButton(look.closeName, QStringLiteral("×"), 22, this), &QToolButton::clicked, this,
                &QWidget::hide);
    hide();
    timer_ = new QTimer(this);
    timer_->setObjectName(look.timerName);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &PicturePreview::tick);

    pictures_ = new BinaryLoader(db, table, QStringLiteral("img"), this);
    connect(pictures_, &BinaryLoader::loaded, this,
            [this](qint64 id, const QByteArray &bytes) { showLoaded(id, QImage::fromData(bytes)); });
    // A failed load is handled like a row without a picture: the null image closes the panel.
    connect(pictures_, &BinaryLoader::failed, this, [this](qint64 id) { showLoaded(id, QImage()); });
    connect(pictures_, &BinaryLoader::dropped, this, [this](qint64 id) { emit loadEnded(id, false); });
    // Stays over the list's corner as the window is resized.
    list_->installEventFilter(this);
}

// The loader is a child object, destroyed only after this body, so its load is given up while the
// members its handlers use still exist.
PicturePreview::~PicturePreview() { pictures_->abandon(); }

qint64 PicturePreview::seconds() const
{
    // A negative setting would never end the preview; it counts as 0.
    return qMax<qint64>(0, wholeNumber(parseNumber(settings_.read(previewSection, previewKey))));
}

void PicturePreview::showRow(qint64 id)
{
    if (settings_.read(previewSection, previewKey).isEmpty())
        return;
    // Set before request(), which reads it, and before an answer can arrive to be compared with
    // it.
    id_ = id;
    counter_ = 0;
    timer_->start();
    place();
    box_->setText(loadingPicture_.isNull() ? QStringLiteral("图片读取中...") : QString());
    box_->setPixmap(loadingPicture_);
    show();
    raise();
    request();
}

void PicturePreview::request()
{
    // Loads only while the window is on screen.
    if (parentWidget()->isVisible())
        pictures_->request(id_);
}

void PicturePreview::end()
{
    hide();
    timer_->stop();
    counter_ = 0;
    pictures_->abandon();
}

bool PicturePreview::isLoading() const { return pictures_->isLoading(); }

PictureZoomWindow *PicturePreview::zoomWindow() const { return zoomWindow_; }

void PicturePreview::tick()
{
    // With a setting of 3, three ticks raise the count from 0 to 3 and the fourth ends the
    // preview; with 0 the first tick does. The setting is read anew on each tick.
    if (counter_ != seconds()) {
        ++counter_;
        return;
    }
    end();
}

void PicturePreview::openZoomWindow()
{
    if (!zoomWindow_) {
        zoomWindow_ = new PictureZoomWindow(this);
        // Closing destroys the window and the QPointer turns null, so a later click builds a new
        // one and pictures go to the panel again.
        zoomWindow_->setAttribute(Qt::WA_DeleteOnClose);
        zoomWindow_->open();
    }
    // Loaded again because the panel keeps only a scaled copy. The ID is -1 until the first
    // showRow.
    if (id_ >= 0)
        request();
}

void PicturePreview::showLoaded(qint64 id, const QImage &image)
{
    // Tested before the panel's visibility, so the enlarged picture is set even when the panel has
    // been hidden meanwhile.
    if (zoomWindow_) {
        zoomWindow_->setImage(image);
        emit loadEnded(id, !image.isNull());
        return;
    }
    if (id != id_ || !isVisible()) {
        emit loadEnded(id, false);
        return;
    }
    box_->setText(QString());
    if (image.isNull()) {
        // A row without a picture shows no empty panel.
        box_->setPixmap(QPixmap());
        hide();
        timer_->stop();
        counter_ = 0;
        emit loadEnded(id, false);
        return;
    }
    box_->setPixmap(QPixmap::fromImage(image).scaled(box_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    emit loadEnded(id, true);
}

void PicturePreview::place()
{
    // mapTo needs parentWidget() to be an ancestor of the list. A 600 by 400 list at (0, 0) has
    // right() 599 and bottom() 399, so a 200 by 180 panel moves to (379, 199).
    const QRect r(list_->mapTo(parentWidget(), QPoint(0, 0)), list_->size());
    move(r.right() - width() - 20, r.bottom() - height() - 20);
}

bool PicturePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QFrame::eventFilter(watched, event);
}

} // namespace shopdesk
