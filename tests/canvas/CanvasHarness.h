#pragma once
#include "canvas/WBDrawingViewController.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QStringList>

// A canvas screen loaded headless, with helpers that touch it the way the
// window does (points in screen-view coordinates).
struct CanvasHarness {
    TestEnv env;
    std::unique_ptr<WBDrawingViewController> canvas;

    explicit CanvasHarness(QSizeF screen = QSizeF(1024, 768), double scale = 1.0) : env(scale) {
        WBDrawingViewController::infoOverlayState = 1;
        canvas = std::make_unique<WBDrawingViewController>(screen);
        canvas->viewDidLoad();
        basePushes = canvas->undoPushCount;
    }

    // Undo steps pushed since the design was loaded.
    int pushes() const { return canvas->undoPushCount - basePushes; }

    void begin(QPointF p) {
        canvas->touchesBegan({Touch(p, p)});
        last = p;
    }
    void move(QPointF p) {
        canvas->touchesMoved({Touch(p, last)});
        last = p;
    }
    void end(QPointF p) {
        canvas->touchesEnded({Touch(p, last)});
        last = p;
    }
    // A stroke through the given points: begin, moves, end.
    void stroke(std::initializer_list<QPointF> points) {
        auto it = points.begin();
        begin(*it);
        for (++it; it != points.end() - 1; ++it)
            move(*it);
        end(*(points.end() - 1));
    }
    void useTool(const QString& name) {
        canvas->toolSettings->drawingTool = name;
        canvas->updateDrawingToolTitle();
    }

    // A line of text per layer, top first: name, visibility, transparency,
    // pixel size and a short pixel hash.
    QStringList stack() const {
        QStringList out;
        for (const auto& l : canvas->layers) {
            auto v = l->imageView.lock();
            const Image img = v ? v->image() : Image();
            out << QString("%1 %2 %3 %4x%5 %6")
                       .arg(l->layerName, l->visible ? "shown" : "hidden")
                       .arg(l->transparency)
                       .arg(img.pixelSize().width())
                       .arg(img.pixelSize().height())
                       .arg(pixelHash(img));
        }
        return out;
    }
    Image layerImage(std::size_t i) const {
        auto v = canvas->layers.at(i)->imageView.lock();
        return v ? v->image() : Image();
    }
    // Container subviews in back-to-front order must be the layers bottom-up.
    bool viewStackMatchesList() const {
        const auto& views = canvas->layerContainerView->subviews();
        std::vector<View*> expected;
        for (auto it = canvas->layers.rbegin(); it != canvas->layers.rend(); ++it)
            expected.push_back((*it)->imageView.lock().get());
        std::vector<View*> actual;
        for (const auto& v : views)
            actual.push_back(v.get());
        return actual == expected;
    }

    QPointF last;
    int basePushes = 0;
};

// A point of the screen view in layer pixels (scale 1).
inline QPoint layerPixel(const WBDrawingViewController& c, QPointF screenPoint) {
    const QPointF p = c.layerContainerView->convertFromRoot(screenPoint);
    return QPoint(int(p.x()), int(p.y()));
}
