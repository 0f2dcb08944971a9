#pragma once
#include "document/DrawingSnapshot.h"
#include "layers_io/ExportFiles.h"
#include "layers_io/ExportImage.h"

class WBDrawingViewController;

// The export pieces of a canvas that the export menu and the headless
// `posterly export` command share.
namespace CanvasExport {
// What a PDF page is made from, taken from the canvas at once (the pictures shared, not copied)
// so that the page can be made on another thread.
struct PdfSource {
    ExportImage::CustomSize custom;
    DrawingSnapshot design;
    FlattenGeometry geometry;
    std::vector<ExportFiles::PdfLayer> shown; // the visible layers as shown, bottom first
    QSizeF containerSize;
    QRectF visible; // the visible drawing rectangle of the layer container
};
PdfSource pdfSource(const WBDrawingViewController& canvas, const ExportImage::CustomSize& custom);
// Runs on any thread.
ExportFiles::PdfPage pdfPage(const PdfSource& source);
// The PDF page: the visible drawing rectangle with the layers as shown, or
// the export image on a page of the custom size.
ExportFiles::PdfPage pdfPage(const WBDrawingViewController& canvas, const ExportImage::CustomSize& custom);
// The PDF's title: the design's title, or "Drawing".
QString pdfTitle(const WBDrawingViewController& canvas);
} // namespace CanvasExport
