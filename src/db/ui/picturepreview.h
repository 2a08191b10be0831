#pragma once
// The picture of the row a list selects, floating over the list's lower right
// corner: loaded away from the interface thread, shown for as many seconds
// as the [库存预览] 预览 setting says (no preview when it is empty), with
// "＋" for the enlarged picture and "×" to close it.
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

class QLabel;
class QTimer;

namespace shopdesk {

class BinaryLoader;
class DbConnection;
class PictureZoomWindow;
class Settings;

// What a window calls the preview's parts, and how it looks.
struct PicturePreviewLook {
    PicturePreviewLook(QString frame, QString picture, QString timer, QString zoom = {}, QString close = {})
        : frameName(std::move(frame)), pictureName(std::move(picture)), timerName(std::move(timer)),
          zoomName(std::move(zoom)), closeName(std::move(close))
    {
    }
    QString frameName;
    QString pictureName;
    QString timerName;
    QString zoomName;  // the "＋" button; empty: none
    QString closeName; // the "×" button; empty: none
    QSize size{200, 180};
    QPixmap loadingPicture; // shown while loading; none: "图片读取中..."
};

class PicturePreview : public QFrame {
    Q_OBJECT
public:
    // Reads the picture column "img" of `table`; floats over `list`, a
    // widget inside `parent`.
    PicturePreview(const DbConnection &db, const Settings &settings, const QString &table,
                   const PicturePreviewLook &look, QWidget *list, QWidget *parent);
    ~PicturePreview() override;

    // Shows the picture of the row with that ID, when previews are on; it
    // loads only while the window is on screen.
    void showRow(qint64 id);
    // Hides the preview and drops its load.
    void end();
    bool isLoading() const;
    PictureZoomWindow *zoomWindow() const;
    // One second of the preview: it ends when the count reaches the setting.
    void tick();

signals:
    // A load of that row ended; shown tells whether its picture went into
    // the preview or the enlarged window.
    void loadEnded(qint64 id, bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openZoomWindow();
    void showLoaded(qint64 id, const QImage &image);
    void request();
    void place();
    qint64 seconds() const;

    const Settings &settings_;
    QWidget *list_;
    QLabel *box_ = nullptr;
    QTimer *timer_ = nullptr;
    BinaryLoader *pictures_ = nullptr;
    QPointer<PictureZoomWindow> zoomWindow_;
    QPixmap loadingPicture_;
    int counter_ = 0;
    qint64 id_ = -1;
};

} // namespace shopdesk
