#pragma once
#include "tools/WBDrawingTool.h"

// Places a waiting photo into the rectangle the user drags: while the finger
// moves the photo is shown stretched over the rectangle spanned by the start
// and the finger (in any direction); at the end it goes into the layer at
// the stroke's opacity and the tool forgets it, placed or not.
class WBPhotoTool : public WBDrawingTool {
public:
    using WBDrawingTool::WBDrawingTool;

    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

    void drawPhotoFromPointToPoint(QPointF from, QPointF to);

    Image photo; // the picture waiting to be placed; none when nothing waits
};
