#pragma once
#include "document/WBDrawingLayer.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

// "layers.txt": the layer list as the platform's keyed archive, a root NSMutableArray of
// WBDrawingLayer objects with the keys "layerID", "layerName" (objects), "visible" (boolean) and
// "transparency" (32-bit integer).
namespace LayerListArchive {

// A list of more layers than this is refused whole (never read in part, so a part can never be
// saved back over the rest). Far above any real design, and within what the file checks allow
// anyway: a layer takes at least three objects and eleven references of the file, which may hold
// 100,000 objects and 250,000 references (BinaryPlistCheck::Limits).
constexpr qsizetype kMaxLayers = 10000;

// The bytes of "layers.txt" for these layers (top layer first, as in the list).
QByteArray encode(const WBDrawingLayerList& layers);

struct DecodeResult {
    bool ok = false;           // the layer list itself could be read
    WBDrawingLayerList layers; // the layers that are sound, in file order (no image views)
    QStringList warnings;      // one line per skipped layer or damaged element, for the user
    QString error;             // why nothing could be read, when !ok
};

// Reads any legal encoding of the list. A layer whose id is not a UUID (it names the layer's image
// file) or that cannot be read is skipped with a warning; damaged names, visibility or transparency
// fall back to a new layer's values (no name, visible, opaque), also with a warning.
DecodeResult decode(const QByteArray& data);

} // namespace LayerListArchive
