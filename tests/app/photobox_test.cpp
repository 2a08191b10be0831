#include "testregistry.h"
#include "testsupport.h"

#include "common/messages.h"
#include "common/ui/photobox.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

QByteArray pngBytes(const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString writeFile(const test::TempRunDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
    return f.fileName();
}

struct CameraCheck {
    explicit CameraCheck(bool present) { PhotoBox::setCameraCheck([present] { return present; }); }
    ~CameraCheck() { PhotoBox::setCameraCheck({}); }
};

#ifdef SHOPDESK_HAVE_CAMERA
constexpr bool cameraBuild = true;
#else
constexpr bool cameraBuild = false;
#endif

} // namespace

class PhotoBoxTest : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void noCameraDevice();
    void cameraDevicePresent();
    void fileLoad();
    void fileLoadLeavesPictureOnCancel_data();
    void fileLoadLeavesPictureOnCancel();
    void ownNames();
};

void PhotoBoxTest::controls()
{
    CameraCheck none(false);
    PhotoBox box;
    auto *picture = box.findChild<QLabel *>(u"图片框_图片"_s);
    QCOMPARE(picture, box.pictureLabel());
    QCOMPARE(picture->size(), QSize(160, 160));
    QCOMPARE(box.findChild<QPushButton *>(u"按钮_上传"_s)->text(), u"上  传"_s);
    QCOMPARE(box.findChild<QPushButton *>(u"按钮_摄像头"_s)->text(), u"摄像头"_s);
    QCOMPARE(box.findChild<QPushButton *>(u"按钮_拍照"_s)->text(), u"拍  照"_s);
    QVERIFY(box.uploadButton()->isEnabled());
    QVERIFY(!box.shootButton()->isEnabled());
    QVERIFY(box.picture().isEmpty());
    QVERIFY(!box.cameraRunning());
}

void PhotoBoxTest::noCameraDevice()
{
    CameraCheck none(false);
    PhotoBox box;
    QVERIFY(!box.cameraButton()->isEnabled());
    QCOMPARE(box.cameraButton()->toolTip(), cameraBuild ? PhotoBox::noCameraTip() : PhotoBox::noCameraSupportTip());
    QCOMPARE(PhotoBox::noCameraTip(), u"本机没有找到摄像头"_s);
    // Asked anyway, nothing starts.
    box.toggleCamera();
    QVERIFY(!box.cameraRunning());
    QCOMPARE(box.cameraButton()->text(), u"摄像头"_s);
    QVERIFY(!box.shootButton()->isEnabled());
    QVERIFY(box.uploadButton()->isEnabled());
    box.takePicture();
    QVERIFY(box.picture().isEmpty());
}

void PhotoBoxTest::cameraDevicePresent()
{
    if (!cameraBuild)
        QSKIP("built without Qt Multimedia");
    CameraCheck present(true);
    PhotoBox box;
    QVERIFY(box.cameraButton()->isEnabled());
    QVERIFY(box.cameraButton()->toolTip().isEmpty());
    QVERIFY(!box.shootButton()->isEnabled());
}

void PhotoBoxTest::fileLoad()
{
    CameraCheck none(false);
    test::TempRunDir dir;
    MessageRecorder rec;
    const QByteArray bytes = pngBytes(Qt::blue);
    rec.fileNames << writeFile(dir, u"照片.png"_s, bytes);
    PhotoBox box;
    QSignalSpy changed(&box, &PhotoBox::pictureChanged);
    box.uploadButton()->click();
    QCOMPARE(rec.dialogTitles.size(), 1);
    QVERIFY(rec.lastFilter.startsWith(u"图片文件(*.JPEG,*.gif,*.png,*.bmp)"_s));
    QVERIFY(rec.lastFilter.contains(u"*.png"_s) && rec.lastFilter.contains(u"*.JPG"_s));
    QCOMPARE(box.picture(), bytes);
    QCOMPARE(changed.size(), 1);
    const QPixmap shown = box.pictureLabel()->pixmap();
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= 160 && shown.height() <= 160);
    QCOMPARE(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    QVERIFY(rec.entries.isEmpty());

    // A file that is no picture: its bytes are kept, the box shows nothing.
    rec.fileNames << writeFile(dir, u"说明.png"_s, "not a picture");
    box.uploadButton()->click();
    QCOMPARE(box.picture(), QByteArray("not a picture"));
    QVERIFY(box.pictureLabel()->pixmap().isNull());

    // Set and cleared by the window.
    box.setPicture(bytes);
    QVERIFY(!box.pictureLabel()->pixmap().isNull());
    box.clearPicture();
    QVERIFY(box.picture().isEmpty());
    QVERIFY(box.pictureLabel()->pixmap().isNull());
}

void PhotoBoxTest::fileLoadLeavesPictureOnCancel_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled dialog") << true;
    QTest::newRow("missing file") << false;
}

void PhotoBoxTest::fileLoadLeavesPictureOnCancel()
{
    QFETCH(bool, cancelled);
    CameraCheck none(false);
    test::TempRunDir dir;
    MessageRecorder rec;
    const QByteArray bytes = pngBytes(Qt::red);
    PhotoBox box;
    box.setPicture(bytes);
    QSignalSpy changed(&box, &PhotoBox::pictureChanged);
    if (!cancelled)
        rec.fileNames << dir.file(u"不存在.png"_s);
    box.uploadButton()->click();
    QCOMPARE(rec.dialogTitles.size(), 1);
    QCOMPARE(box.picture(), bytes);
    QVERIFY(!box.pictureLabel()->pixmap().isNull());
    QVERIFY(changed.isEmpty());
    QVERIFY(rec.entries.isEmpty());
}

void PhotoBoxTest::ownNames()
{
    CameraCheck none(false);
    PhotoBoxSetup setup;
    setup.pictureName = u"图片框_照片"_s;
    setup.uploadName = u"按钮1_上传照片"_s;
    setup.uploadCaption = u"上传照片"_s;
    setup.pictureSize = QSize(120, 150);
    PhotoBox box(nullptr, setup);
    QCOMPARE(box.pictureLabel()->objectName(), u"图片框_照片"_s);
    QCOMPARE(box.pictureLabel()->size(), QSize(120, 150));
    QCOMPARE(box.findChild<QPushButton *>(u"按钮1_上传照片"_s)->text(), u"上传照片"_s);
    QCOMPARE(box.uploadButton()->width(), 120);
    QVERIFY(box.findChild<QPushButton *>(u"按钮_摄像头"_s));
}

SHOPDESK_TEST(PhotoBoxTest)
#include "photobox_test.moc"
