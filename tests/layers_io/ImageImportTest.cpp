#include "layers_io/ImageImport.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageWriter>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, format);
    return bytes;
}

// 32 x 16, green with a red top-left quarter (large enough to survive JPEG).
QImage sample() {
    QImage q(32, 16, QImage::Format_ARGB32);
    q.fill(qRgb(10, 200, 30));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            q.setPixel(x, y, qRgb(255, 0, 0));
    return q;
}

quint32 crc32(const QByteArray& data) {
    quint32 c = 0xffffffffu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG whose header announces the given size, with no pixel data behind it.
QByteArray pngHeaderOnly(quint32 w, quint32 h) {
    QByteArray png = encoded(sample(), "png");
    auto put = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, w);
    put(20, h);
    put(29, crc32(png.mid(12, 17))); // the chunk's type and data
    return png.left(33);             // signature and IHDR only
}

// A minimal JPEG of the sample with an EXIF orientation tag (6: rotate 90°
// clockwise to show upright).
QByteArray jpegWithOrientation(quint16 orientation) {
    QByteArray jpeg = encoded(sample(), "jpeg");
    QByteArray exif("Exif\0\0", 6);
    // Big-endian TIFF header, one IFD with one entry: Orientation (0x0112), SHORT, 1.
    const char tiff[] = {'M',
                         'M',
                         0,
                         42,
                         0,
                         0,
                         0,
                         8,
                         0,
                         1,
                         0x01,
                         0x12,
                         0,
                         3,
                         0,
                         0,
                         0,
                         1,
                         char(orientation >> 8),
                         char(orientation & 0xff),
                         0,
                         0,
                         0,
                         0,
                         0,
                         0};
    exif.append(tiff, sizeof tiff);
    QByteArray app1("\xff\xe1", 2);
    const int len = exif.size() + 2;
    app1.append(char(len >> 8)).append(char(len & 0xff)).append(exif);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// The sample as JPEG with the frame header claiming another size: decoding
// would allocate for the claimed size, so only a check of the header stops it.
QByteArray jpegClaiming(quint16 w, quint16 h) {
    QByteArray jpeg = encoded(sample(), "jpeg");
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    jpeg[sof + 5] = char(h >> 8);
    jpeg[sof + 6] = char(h & 0xff);
    jpeg[sof + 7] = char(w >> 8);
    jpeg[sof + 8] = char(w & 0xff);
    return jpeg;
}

struct BadCase {
    const char* name;
    QByteArray bytes;
    const char* messagePart;
};

// Every bad picture gives a message for the user and no image.
TEST(ImageImport, BadFilesAreRefusedWithAMessage) {
    ImageImport::installAllocationLimit();
    const QByteArray png = encoded(sample(), "png");
    const BadCase cases[] = {
        {"empty.png", QByteArray(), "not a picture"},
        {"text.png", QByteArray("hello, not a picture"), "not a picture"},
        {"truncated.png", png.left(png.size() / 2), "damaged"},
        {"truncated.jpg", encoded(sample(), "jpeg").left(40), "damaged"},
        {"zero.png", pngHeaderOnly(0, 10), ""},
        {"huge.png", pngHeaderOnly(20000, 20000), ""},
        {"huge.jpg", jpegClaiming(12000, 12000), "megapixels"},
        {"wide.jpg", jpegClaiming(65000, 1600), "megapixels"},
    };
    QTemporaryDir dir;
    for (const BadCase& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const ImageImport::Result r = ImageImport::readFile(path);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_TRUE(r.error.contains(QString("\"%1\"").arg(c.name)))
            << c.name << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(c.messagePart)) << c.name << ": " << r.error.toStdString();
    }
    const ImageImport::Result missing = ImageImport::readFile(dir.filePath("missing.png"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains("could not be opened"));
    EXPECT_FALSE(ImageImport::fromImage(QImage()).ok());
}

TEST(ImageImport, GoodPicturesComeInUprightAtScaleOne) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
        QPoint red; // where the marked corner lands
    } cases[] = {
        {"plain.png", encoded(sample(), "png"), QSize(32, 16), QPoint(4, 4)},
        {"plain.bmp", encoded(sample(), "bmp"), QSize(32, 16), QPoint(4, 4)},
        // Turned a quarter clockwise: the red quarter is now top right.
        {"rotated.jpg", jpegWithOrientation(6), QSize(16, 32), QPoint(12, 4)},
        {"upright.jpg", jpegWithOrientation(1), QSize(32, 16), QPoint(4, 4)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const ImageImport::Result r = ImageImport::readFile(path);
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.image.pixelSize(), c.size) << c.name;
        EXPECT_EQ(r.image.scale(), 1.0);
        EXPECT_GT(qRed(r.image.qimage().pixel(c.red)), 180) << c.name;
        EXPECT_LT(qGreen(r.image.qimage().pixel(c.red)), 120) << c.name;
    }
    EXPECT_TRUE(ImageImport::readableSuffixes().contains("png"));
    EXPECT_TRUE(ImageImport::readableSuffixes().contains("jpg"));
    EXPECT_TRUE(ImageImport::hasReadableSuffix("/x/Photo.JPG"));
    EXPECT_FALSE(ImageImport::hasReadableSuffix("/x/notes.txt"));
}

} // namespace
