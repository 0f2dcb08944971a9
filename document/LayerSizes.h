#pragma once
#include "document/DrawingFolder.h"

namespace DrawingFolder {
// Reads a folder as read() does without touching the disk (Recovery::ReadOnly), but of the layer
// pictures only their sizes, from the file headers: the images stay null, and the cost follows the
// files' bytes, not their pixels. A picture with a sound header and a damaged rest still gives its
// size, with a warning.
ReadResult readSizes(const QString& folder);
} // namespace DrawingFolder
