#include "common/picturefile.h"

#include "common/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace shopdesk {

std::optional<QByteArray> pictureToStore(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Qt refuses to decode more than its allocation limit (a PNG that claims
    // 60000 × 60000 pixels); such a file counts as no picture.
    QImage image;
    if (bytes.isEmpty() || !reader.read(&image) || image.isNull())
        return std::nullopt;
    // The byte bound and both side bounds must hold; the original bytes are then kept, so no
    // quality is lost to another encoding.
    const bool fits = bytes.size() <= storedPictureBytes && image.width() <= storedPictureSide
        && image.height() <= storedPictureSide;
    if (fits)
        return bytes;
    // Only the sides call for scaling: 3200 × 2400 becomes 1600 × 1200, while a 1200 × 900 picture
    // of 3 MB keeps its pixels and is just encoded anew.
    if (image.width() > storedPictureSide || image.height() > storedPictureSide)
        image = image.scaled(storedPictureSide, storedPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer outBuffer(&out);
    outBuffer.open(QIODevice::WriteOnly);
    const bool transparent = image.hasAlphaChannel();
    if (!image.save(&outBuffer, transparent ? "PNG" : "JPEG", transparent ? -1 : 85))
        return std::nullopt;
    return out;
}

std::optional<QByteArray> pictureFileToStore(const QString &path, QString *problem)
{
    if (const QString reason = notRegularFileReason(path); !reason.isEmpty()) {
        *problem = reason + QStringLiteral("请选择图片文件！");
        return std::nullopt;
    }
    QFile file;
    if (!openRegularFile(file, path)) {
        *problem = QStringLiteral("图片文件无法打开！");
        return std::nullopt;
    }
    if (file.size() > pictureFileLimit) {
        *problem = QStringLiteral("图片文件太大（最大%1MB），请选择其他图片！").arg(pictureFileLimit / (1024 * 1024));
        return std::nullopt;
    }
    const std::optional<QByteArray> stored = pictureToStore(file.readAll());
    if (!stored)
        *problem = QStringLiteral("图片文件无效，请选择其他图片！");
    return stored;
}

} // namespace shopdesk
