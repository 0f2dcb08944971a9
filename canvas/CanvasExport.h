#pragma once
#include "layers_io/ExportFiles.h"
#include "layers_io/ExportImage.h"

class WBDrawingViewController;

// The export pieces of a canvas that the export menu and the headless
// `posterly export` command share.
namespace CanvasExport {
// The PDF page: the visible drawing rectangle with the layers as shown, or
// the export image on a page of the custom size.
ExportFiles::PdfPage pdfPage(const WBDrawingViewController& canvas, const ExportImage::CustomSize& custom);
// The PDF's title: the design's title, or "Drawing".
QString pdfTitle(const WBDrawingViewController& canvas);
} // namespace CanvasExport
