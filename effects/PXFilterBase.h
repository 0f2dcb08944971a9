#pragma once
#include "effects/PXImageToolInfo.h"

// The filter catalogue's work: an entry's filter applied to an image.
namespace PXFilterBase {
// "PXDefaultEmptyFilter" gives the image itself. The vignette is centred on
// the image with half its shorter side as radius and intensity 0.9; every
// other filter keeps its default inputs. No image for an unknown name.
Image filteredImageWithFilterName(const Image& image, const QString& name);
// The entry's type must be a catalogue entry; otherwise no image.
Image filteredImageWithToolInfo(const Image& image, const PXImageToolInfo& entry);
} // namespace PXFilterBase
