/*
 * Sets up and clears an image space's record, holding a retained image set in between; a null set
 * is accepted, and destruct releases only what is there.
 */
#include "toolkit/image_space.h"

OvTypeInfo ovImageSpaceType = OV_TYPE_INFO(OvImageSpace, ovDestructImageSpace, 0);

void ovInitImageSpaceRecord(OvImageSpace* space, void* native, OvImageSet* set) {
    ovInitUIElement(&space->head, OV_UI_IMAGE_SPACE, native);
    space->imageSet = set ? static_cast<OvImageSet*>(ovRetain(set)) : nullptr;
}

void ovDestructImageSpace(void* record) {
    auto* space = static_cast<OvImageSpace*>(record);
    if (space->imageSet) ovRelease(space->imageSet);
    space->imageSet = nullptr;
    ovClearUIElement(&space->head);
}
