#include "canvas/LayerNaming.h"

namespace {
int g_brushCount = 0;
}

void LayerNaming::reset() { g_brushCount = 0; }

QString LayerNaming::nextName() { return QString::asprintf("Brush Layer #%d", ++g_brushCount); }
