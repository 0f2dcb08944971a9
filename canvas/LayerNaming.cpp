/*
 * Keeps the kind of the next layer and a counter for each named kind in file-scope globals.
 * nextName reads and advances them, and reset returns all of them to their starting values.
 */
#include "canvas/LayerNaming.h"

namespace {
LayerNaming::Kind g_kind = LayerNaming::Ordinary;
int g_brush = 0, g_text = 0, g_premade = 0, g_design = 0, g_map = 0;
} // namespace

void LayerNaming::reset() {
    g_kind = Ordinary;
    g_brush = g_text = g_premade = g_design = g_map = 0;
}

LayerNaming::Kind LayerNaming::newLayerKind() {
    return g_kind;
}
void LayerNaming::setNewLayerKind(Kind kind) {
    g_kind = kind;
}

QString LayerNaming::nextName(const QString& tool) {
    // Sticker and text tools give their names only while the kind is Ordinary, each tool with its
    // own counter.
    if (g_kind == Ordinary && (tool == "Icons-Advanced Mode" || tool == "Icons-Easy Mode"))
        return QString::asprintf("Brush Layer #%d", ++g_brush);
    if (g_kind == Ordinary && tool == "Type Text")
        return QString::asprintf("Text Layer #%d", ++g_text);
    // An import kind is used once: it falls back to Ordinary before its name is returned. Ordinary
    // with any other tool gives "Effect Layer" without counting.
    const Kind k = g_kind;
    if (k == Map || k == PremadeDesign || k == PhotoDesign)
        g_kind = Ordinary;
    switch (k) {
    case Map:
        return QString::asprintf("Map Layer #%d", ++g_map);
    case PremadeDesign:
        return QString::asprintf("Premaid Design Layer #%d", ++g_premade);
    case PhotoDesign:
        return QString::asprintf("Design Layer #%d", ++g_design);
    default:
        return QStringLiteral("Effect Layer");
    }
}
