#pragma once
#include <QtCore/QString>
#include <QtGui/QImage>

// Writes one generated image as PNG into the output folder; false (with a
// message on stderr) when it cannot be written.
bool savePng(const QImage& image, const QString& folder, const QString& name);

// A transparent premultiplied canvas of the given pixel size.
QImage transparentImage(int width, int height);
