/*
 * Applies a filter catalogue entry to an image through FilterService, giving the vignette inputs
 * sized to the image and returning the image itself for the empty filter or the base class.
 */
#include "effects/PXFilterBase.h"

#include "effects/FilterService.h"
#include "effects/PXToolRegistry.h"

#include <QtCore/QPointF>

Image PXFilterBase::filteredImageWithFilterName(const Image& image, const QString& name) {
    if (name == QLatin1String("PXDefaultEmptyFilter"))
        return image;
    FilterService::Inputs inputs;
    if (name == QLatin1String("CIVignetteEffect")) {
        const QSizeF pt = image.size();
        const double s = image.scale();
        // The centre and radius are in pixels: point size times scale.
        inputs.insert("inputCenter", QPointF(pt.width() * s / 2, pt.height() * s / 2));
        inputs.insert("inputIntensity", 0.9);
        inputs.insert("inputRadius", s * std::min(pt.width(), pt.height()) / 2);
    }
    return FilterService::apply(name, image, inputs);
}

Image PXFilterBase::filteredImageWithToolInfo(const Image& image, const PXImageToolInfo& entry) {
    if (!PXToolRegistry::isKindOfClass(entry.toolName, "PXFilterBase"))
        return {};
    if (entry.toolName == QLatin1String("PXFilterBase"))
        return image;
    // A subclass of the catalogue base is mapped to its filter name by the registry.
    return filteredImageWithFilterName(image, PXToolRegistry::filterNameOf(entry.toolName));
}
