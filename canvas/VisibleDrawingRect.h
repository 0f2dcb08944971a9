#pragma once

// The part of the layer area the screen shows between the toolbars, in layer
// coordinates, and the touch centre offset. Process-wide, like the screen.
namespace VisibleDrawingRect {
inline float saveViewOriginX = 0;
inline float saveViewOriginY = 0;
inline float saveViewWidth = 0;
inline float saveViewHeight = 0;
inline double touchCenterOffset = 0;
} // namespace VisibleDrawingRect
