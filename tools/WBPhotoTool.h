#pragma once
#include "tools/WBDrawingTool.h"

// Places a waiting photo into the rectangle the user drags.
class WBPhotoTool : public WBDrawingTool {
public:
    using WBDrawingTool::WBDrawingTool;
    Image photo; // the picture waiting to be placed; none when nothing waits
};
