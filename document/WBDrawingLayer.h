#pragma once
#include <QtCore/QString>
#include <memory>
#include <vector>

class ImageView;

// One layer of a design. The image view holds the pixels; the record only
// refers to it (the canvas owns the views).
class WBDrawingLayer {
public:
    bool visible = true;
    int transparency = 0; // percent; 0 opaque, 100 invisible
    QString layerID;      // upper-case UUID, also the base name of its image file
    QString layerName;
    std::weak_ptr<ImageView> imageView;

    // Alpha the layer is shown with: 1 - transparency/100, kept within 0..1.
    double displayAlpha() const;
};

using WBDrawingLayerList = std::vector<std::shared_ptr<WBDrawingLayer>>;
