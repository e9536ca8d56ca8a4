// Image spaces: an image set shown centred, scaled down to fit; mouse moves over it send
// command 6. The native view is made in toolkit/qt/.
#pragma once

#include "foundation/runtime.h"
#include "toolkit/image_set.h"
#include "toolkit/ui_element.h"

// Pooled, uncounted (ovDelete); element type 3.
struct OvImageSpace {
    Ov_UIElement head;    //
    OvImageSet* imageSet; // retained, or null
};

extern OvTypeInfo ovImageSpaceType;

void ovInitImageSpaceRecord(OvImageSpace* space, void* native, OvImageSet* set);
void ovDestructImageSpace(void* space); // releases the set, clears the head

// toolkit/qt/: frame {0, 0, width, height}.
OvImageSpace* ovNewImageSpace(OvImageSet* set, double width, double height);
void ovSetImageSpaceImage(OvImageSpace* space, OvImageSet* set); // retained; null shows nothing
