#pragma once
#include "canvas/WBDrawingViewController.h"
#include "document/DrawingFolder.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

// Small designs with known content, and a canvas opened on one, for the
// drawing-folder, undo and command-line tests.
namespace storage_fixtures {

// A layer-sized picture: transparent with one filled rectangle whose place
// and colour depend on `seed`, plus a half-transparent strip.
inline Image picture(int seed, QSize size = QSize(64, 48)) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(QRect(2 + seed % 7, 3 + seed % 5, 20, 10), QColor::fromHsv((seed * 47) % 360, 200, 220));
    p.fillRect(QRect(0, size.height() - 6, size.width(), 3), QColor(10, 20, 200, 128));
    p.end();
    return Image(std::move(img));
}

inline std::shared_ptr<WBDrawingLayer> layer(const QString& id, const QString& name, bool visible = true,
                                             int transparency = 0) {
    auto l = std::make_shared<WBDrawingLayer>();
    l->layerID = id;
    l->layerName = name;
    l->visible = visible;
    l->transparency = transparency;
    return l;
}

// Three layers, top first: a picture, an empty hidden one, a picture.
inline DrawingSnapshot designA() {
    DrawingSnapshot d;
    d.layers = {layer("0B6F3C7E-1D2A-4E55-9A41-6F0C2B7D8E10", "Brush Layer #2"),
                layer("5A1E9D22-7C3B-4F80-8E6D-2B4C6A8E0F11", "Ébauche 層", false, 40),
                layer("C3D4E5F6-0718-4293-A4B5-C6D7E8F90A12", "Brush Layer #1", true, 25)};
    d.images = {picture(1), Image(), picture(2)};
    d.title = QString::fromUtf8("Plakát — 夏祭り");
    return d;
}

// Another design over the same folder: one layer kept with new pixels, one
// new layer, the others gone; another title.
inline DrawingSnapshot designB() {
    DrawingSnapshot d;
    d.layers = {layer("9E8D7C6B-5A49-4382-9170-6F5E4D3C2B13", "Text Layer #1"),
                layer("0B6F3C7E-1D2A-4E55-9A41-6F0C2B7D8E10", "Brush Layer #2", true, 10)};
    d.images = {picture(3), picture(4)};
    d.title = QString("Flyer");
    return d;
}

// Same records, same title, same pixels.
inline ::testing::AssertionResult sameDesign(const DrawingSnapshot& actual, const DrawingSnapshot& expected) {
    if (actual.title != expected.title)
        return ::testing::AssertionFailure()
               << "title " << actual.title.value_or("<none>").toStdString() << " instead of "
               << expected.title.value_or("<none>").toStdString();
    if (actual.layers.size() != expected.layers.size())
        return ::testing::AssertionFailure()
               << actual.layers.size() << " layers instead of " << expected.layers.size();
    for (std::size_t i = 0; i < expected.layers.size(); ++i) {
        const auto &a = *actual.layers[i], &e = *expected.layers[i];
        if (a.layerID != e.layerID || a.layerName != e.layerName || a.visible != e.visible ||
            a.transparency != e.transparency)
            return ::testing::AssertionFailure()
                   << "layer " << i << " record differs (" << a.layerID.toStdString() << " "
                   << a.layerName.toStdString() << ")";
        const Image& ai = i < actual.images.size() ? actual.images[i] : Image();
        const Image& ei = i < expected.images.size() ? expected.images[i] : Image();
        if (ai.isNull() != ei.isNull())
            return ::testing::AssertionFailure() << "layer " << i << " image presence differs";
        if (!ei.isNull() && ai.qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied) !=
                                ei.qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            return ::testing::AssertionFailure() << "layer " << i << " pixels differ";
    }
    return ::testing::AssertionSuccess();
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Sorted names in a folder (files and folders).
inline QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// A canvas opened on the design with this id (none: a new design), with the
// pen drawing straight strokes and no resize mode after them.
inline std::unique_ptr<WBDrawingViewController> openCanvas(const QString& drawingID = {}) {
    WBDrawingViewController::infoOverlayState = 1;
    auto canvas = std::make_unique<WBDrawingViewController>(QSizeF(1024, 768));
    canvas->drawingID = drawingID;
    canvas->viewDidLoad();
    canvas->toolSettings->drawingTool = "Pen";
    canvas->toolSettings->lineWidth = 6;
    for (auto& t : canvas->drawingTools)
        if (t->toolName == "Pen")
            t->completion = nullptr;
    return canvas;
}

// A horizontal stroke at height y (screen points) with the current tool.
inline void stroke(WBDrawingViewController& c, double y, double x0 = 300, double x1 = 500) {
    c.touchesBegan({Touch({x0, y}, {x0, y})});
    c.touchesMoved({Touch({(x0 + x1) / 2, y}, {x0, y})});
    c.touchesEnded({Touch({x1, y}, {(x0 + x1) / 2, y})});
}

// One line per layer, top first: name, visibility, transparency, pixel hash.
inline QStringList stackText(const WBDrawingViewController& c) {
    QStringList out;
    for (const auto& l : c.layers) {
        auto v = l->imageView.lock();
        out << QString("%1 %2 %3 %4")
                   .arg(l->layerName, l->visible ? "shown" : "hidden")
                   .arg(l->transparency)
                   .arg(v ? pixelHash(v->image()) : QString("no-view"));
    }
    return out;
}

} // namespace storage_fixtures
