/*
 * Checks which files the picture box accepts, how it bounds what it stores, and how its buttons
 * stand with and without a camera. Generated bytes are written to a temporary directory and sent
 * through the upload button, then compared with picture(), the shown pixmap and the recorded
 * message. MessageRecorder supplies the chosen file name in place of a dialog, and CameraCheck
 * replaces the search for a device. That check is static state of PhotoBox, so each test sets it
 * before it builds its box.
 */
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

// At 40x30 the picture is far below the storage bound, so the box keeps these very bytes and tests
// can compare them directly.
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

// Returns the full path. qFatal is used because QVERIFY returns without a value and so does not
// fit a function that returns a string. Comparing the byte count also catches a short write.
QString writeFile(const test::TempRunDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(f.fileName()));
    return f.fileName();
}

// Replaces the camera query for every PhotoBox while it lives. The destructor puts an empty
// function back, also when a failed QVERIFY leaves the test early, so the answer does not leak
// into the next test.
struct CameraCheck {
    explicit CameraCheck(bool present) { PhotoBox::setCameraCheck([present] { return present; }); }
    ~CameraCheck() { PhotoBox::setCameraCheck({}); }
};

#ifdef SHOPDESK_HAVE_CAMERA
// A constant instead of #ifdef inside the tests, so both branches are compiled in either build.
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
    void onlyPicturesAreStored_data();
    void onlyPicturesAreStored();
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
    // The tip separates two reasons for the disabled button: a build without camera support and a
    // machine without a device.
    QCOMPARE(box.cameraButton()->toolTip(), cameraBuild ? PhotoBox::noCameraTip() : PhotoBox::noCameraSupportTip());
    QCOMPARE(PhotoBox::noCameraTip(), u"本机没有找到摄像头"_s);
    // Asked anyway, nothing starts.
    box.toggleCamera();
    QVERIFY(!box.cameraRunning());
    QCOMPARE(box.cameraButton()->text(), u"摄像头"_s);
    QVERIFY(!box.shootButton()->isEnabled());
    QVERIFY(box.uploadButton()->isEnabled());
    // Shooting with no camera running leaves the picture empty.
    box.takePicture();
    QVERIFY(box.picture().isEmpty());
}

void PhotoBoxTest::cameraDevicePresent()
{
    if (!cameraBuild)
        SHOPDESK_SKIP_MISSING("built without Qt Multimedia");
    // Only the answer to the query is faked and there may be no real device, so the test looks at
    // the buttons and does not start the camera.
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
    // One upload gives one signal.
    QCOMPARE(changed.size(), 1);
    const QPixmap shown = box.pictureLabel()->pixmap();
    QVERIFY(!shown.isNull());
    QVERIFY(shown.width() <= 160 && shown.height() <= 160);
    // The centre is compared because it stays clear of edges that scaling could blend.
    QCOMPARE(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    QVERIFY(rec.entries.isEmpty());

    // A file that is no picture is refused; the picture stays.
    rec.fileNames << writeFile(dir, u"说明.png"_s, "not a picture");
    box.uploadButton()->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"图片文件无效，请选择其他图片！"_s, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(box.picture(), bytes);
    QVERIFY(!box.pictureLabel()->pixmap().isNull());

    // Set and cleared by the window.
    box.setPicture(bytes);
    QVERIFY(!box.pictureLabel()->pixmap().isNull());
    // Clearing has to drop both the stored bytes and the pixmap on the label.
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
    // Created after setPicture, so that call cannot be counted as a change made by the upload.
    QSignalSpy changed(&box, &PhotoBox::pictureChanged);
    // With no file name queued, the recorder behaves like a cancelled dialog.
    if (!cancelled)
        rec.fileNames << dir.file(u"不存在.png"_s);
    box.uploadButton()->click();
    QCOMPARE(rec.dialogTitles.size(), 1);
    QCOMPARE(box.picture(), bytes);
    QVERIFY(!box.pictureLabel()->pixmap().isNull());
    QVERIFY(changed.isEmpty());
    // Cancelling is silent, while a chosen file that does not exist is reported. The old picture
    // survives both.
    if (cancelled)
        QVERIFY(rec.entries.isEmpty());
    else
        SHOPDESK_VERIFY_MESSAGE(rec, u"图片文件无法打开！"_s, u"NO"_s, MsgIcon::Warning);
}

namespace {
// The bitwise CRC-32 that PNG chunks carry. For empty data it gives 0, the complement of the start
// value.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (char byte : data) {
        // The cast keeps a negative char from being sign-extended into the upper 24 bits.
        crc ^= quint8(byte);
        // With the lowest bit set, 0 - 1 wraps to all ones and the polynomial is mixed in; with it
        // clear the mask is 0 and only the shift remains.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header declares that size (with a valid checksum) over the
// pixel data of a small picture.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray png = test::pngBytes(Qt::green);
    // PNG numbers are big-endian: 60000 is 0x0000EA60 and is written as 00 00 EA 60.
    const auto put = [&png](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    // The checksum covers the chunk type at 12 and the 13 header bytes after it, 17 in all, and is
    // stored at 29. It must be computed after width and height are in place, or the header would
    // be rejected for its checksum and not for its size.
    put(29, crc32(png.mid(12, 17)));
    return png;
}

// Both sides exceed the bound of 1600, and the varied pixels compress less well than a flat fill.
QByteArray largePng()
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x * y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

void PhotoBoxTest::onlyPicturesAreStored_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("stored");
    QTest::newRow("text renamed .jpg") << QByteArray("这不是图片") << false;
    // The signature and header chunk take 33 bytes, so 60 keep a readable header but not the whole
    // image data.
    QTest::newRow("truncated PNG") << test::pngBytes(Qt::red).left(60) << false;
    // At four bytes a pixel this would need 14.4 GB, declared by a tiny file.
    QTest::newRow("PNG declaring 60000x60000") << pngDeclaring(60000, 60000) << false;
    QTest::newRow("small PNG kept as it is") << test::pngBytes(Qt::red) << true;
    QTest::newRow("large PNG scaled down") << largePng() << true;
}

// Goods, customers and service orders take their pictures through this box:
// only what decodes is stored, and never larger than the bound.
void PhotoBoxTest::onlyPicturesAreStored()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, stored);
    CameraCheck none(false);
    test::TempRunDir dir;
    MessageRecorder rec;
    PhotoBox box;
    // The name says .jpg for every row, although the accepted rows hold PNG data: the content
    // decides, not the suffix.
    rec.fileNames << writeFile(dir, u"图片.jpg"_s, bytes);
    box.uploadButton()->click();
    if (!stored) {
        SHOPDESK_VERIFY_MESSAGE(rec, u"图片文件无效，请选择其他图片！"_s, u"NO"_s, MsgIcon::Warning);
        QVERIFY(box.picture().isEmpty());
        return;
    }
    QVERIFY(rec.entries.isEmpty());
    const QImage image = QImage::fromData(box.picture());
    QVERIFY(!image.isNull());
    QVERIFY(qMax(image.width(), image.height()) <= 1600);
    QVERIFY(box.picture().size() <= 1024 * 1024);
    // Only input within both bounds must be kept byte for byte. The 3000x2000 row is too wide, so
    // it has to meet the limits above but not equal its source.
    if (bytes.size() <= 1024 * 1024 && qMax(QImage::fromData(bytes).width(), QImage::fromData(bytes).height()) <= 1600)
        QCOMPARE(box.picture(), bytes);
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
    // The upload button takes the width of the picture, 120 here.
    QCOMPARE(box.uploadButton()->width(), 120);
    // A name not set in the setup keeps its default.
    QVERIFY(box.findChild<QPushButton *>(u"按钮_摄像头"_s));
}

SHOPDESK_TEST(PhotoBoxTest)
#include "photobox_test.moc"
