#pragma once
#include "platform/Image.h"
#include "platform/View.h"

// A view that shows an image stretched over its bounds.
class ImageView : public View {
public:
    ImageView() = default;
    explicit ImageView(QRectF frame) : View(frame) {}

    const Image& image() const { return image_; }
    void setImage(Image image);
    // In-place access for tools that repaint part of the image; call
    // imageChanged() after writing.
    Image& mutableImage() { return image_; }
    void imageChanged() { setNeedsDisplay(); }
    // Only `area` (in the view's points) was written.
    void imageChanged(const QRectF& area) { setNeedsDisplayInRect(area); }

    void drawContent(QPainter& painter) const override;

private:
    Image image_;
};
