#include "resources/generator/Output.h"

#include <QtGui/QImageWriter>
#include <cstdio>

bool savePng(const QImage& image, const QString& folder, const QString& name) {
    const QString path = folder + "/" + name;
    // Straight alpha is what PNG stores; converting first keeps the encoder
    // from doing it with its own rounding.
    QImageWriter writer(path, "png");
    // A light compression level: the files stay small and the build fast.
    writer.setQuality(70);
    if (writer.write(image.convertToFormat(QImage::Format_ARGB32)))
        return true;
    std::fprintf(stderr, "posterly_resgen: cannot write %s\n", qPrintable(path));
    return false;
}

QImage transparentImage(int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}
