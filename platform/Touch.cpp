#include "platform/Touch.h"

#include "platform/View.h"

QPointF Touch::locationInView(const View* view) const {
    // With no view, the stored root-view point is returned unchanged.
    return view ? view->convertFromRoot(location_) : location_;
}

QPointF Touch::previousLocationInView(const View* view) const {
    return view ? view->convertFromRoot(previous_) : previous_;
}
