#pragma once
#include "platform/Image.h"

// What the text and sticker tools show around a blank picture in simple mode, decoded by
// whoever opens the editor before it opens (off the user-interface thread): the design
// flattened ("flatImage.png") and the frame overlay ("Border.png"). Either may be null.
struct PXEditorBackdrop {
    Image design;
    Image frame;
};
