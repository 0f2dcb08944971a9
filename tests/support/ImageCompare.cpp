/*
 * Compares test images pixel by pixel and reads single pixels or a short pixel hash. imagesMatch
 * converts both images to premultiplied ARGB32, marks each pixel whose largest channel difference
 * exceeds the tolerance, and on failure saves the actual image, the expected image and a
 * red-on-black difference image under the test output folder. pixelAt and alphaAt give transparent
 * or 0 for a null image or a point outside it. pixelHash folds the raw scanlines into eight hex
 * digits.
 */
#include "tests/support/ImageCompare.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <cstdlib>

namespace {
// Creates the folder on each call; mkpath also succeeds when the folder already exists.
QString outputDir() {
    QString dir = QString::fromUtf8(POSTERLY_TEST_OUTPUT);
    QDir().mkpath(dir);
    return dir;
}
} // namespace

::testing::AssertionResult imagesMatch(const QImage& actualIn, const QImage& expectedIn, int tolerance,
                                       const char* name) {
    // Both sides go to the same format, so raw QRgb words compare like for like whatever formats
    // the callers passed.
    const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = expectedIn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A size mismatch fails before any pixel is read, and no files are written for it.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << name << ": size " << actual.width() << "x" << actual.height() << " != expected "
               << expected.width() << "x" << expected.height();
    QImage diff(actual.size(), QImage::Format_ARGB32);
    diff.fill(Qt::black);
    int bad = 0, firstX = -1, firstY = -1, worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // d is the worst single channel: for actual (10,20,30,255) against expected
            // (12,20,25,255), d is 5, which fails at tolerance 4 and passes at 5.
            const int d =
                std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                          std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            if (d > tolerance) {
                // The post-increment records the position only for the first bad pixel in
                // row-major order, while the later ones still raise the count.
                if (bad++ == 0) {
                    firstX = x;
                    firstY = y;
                }
                worst = std::max(worst, d);
                diff.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    if (bad == 0)
        return ::testing::AssertionSuccess();
    // The name becomes the file prefix, e.g. "brush-tap" gives brush-tap-actual.png,
    // brush-tap-expected.png and brush-tap-diff.png.
    const QString base = outputDir() + "/" + QString::fromUtf8(name);
    actual.save(base + "-actual.png");
    expected.save(base + "-expected.png");
    diff.save(base + "-diff.png");
    return ::testing::AssertionFailure()
           << name << ": " << bad << " pixels differ (worst " << worst << ", first at " << firstX << ","
           << firstY << "); see " << base.toStdString() << "-*.png";
}

QColor pixelAt(const QImage& image, int x, int y) {
    if (image.isNull() || !image.valid(x, y))
        return QColor(0, 0, 0, 0);
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

int alphaAt(const Image& image, int x, int y) {
    if (image.isNull() || !image.qimage().valid(x, y))
        return 0;
    return qAlpha(image.qimage().pixel(x, y));
}

QString pixelHash(const Image& image) {
    if (image.isNull())
        return "none";
    const QImage& q = image.qimage();
    QCryptographicHash h(QCryptographicHash::Md5);
    // Only width*4 bytes of each scanline are hashed, so row padding never changes the result;
    // this counts on four bytes per pixel.
    for (int y = 0; y < q.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(q.constScanLine(y)), q.width() * 4));
    // Keeps the first 8 hex digits of the MD5 digest, short enough to read in a text snapshot.
    return QString::fromLatin1(h.result().toHex().left(8));
}
