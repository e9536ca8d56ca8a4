// Interface pictures made when they are first shown, or in the idle time after the start:
// image sets that render and compose their picture only then, with the same pixels as at
// once. Most of the program's pictures (every tool, swatch and symbol button) wait in
// panels nobody has opened yet, and drawing them all before the first window cost most of
// its start.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct OvFloatImage;
struct OvImageSet;
struct Symbol;

// A picture to render once for the sets composed from it; counted by its sets and by its
// creator's reference.
struct DeferredPicture;

// Composes a rendered picture (null when it could not be rendered) at an interface size
// into a new set, or null; the picture is left alone.
using DeferredPictureComposer = OvImageSet* (*)(OvFloatImage* picture, uint32_t size);
// Composes a set from a number alone (a colour's swatch) at an interface size.
using DeferredNumberComposer = OvImageSet* (*)(int32_t number, uint32_t size);

// The picture of a copy of the shapes, taken as they are now, with symbolRenderImage's
// arguments; release it with deferredPictureRelease once its sets are made.
DeferredPicture* deferredPictureCreate(const Symbol* shapes, uint32_t sizeIndex, double zoom,
                                       OvRect visible);
void deferredPictureRelease(DeferredPicture* picture);

// A set of `edge` points square composed from the picture at `size` when first used. With
// a null group it is queued for the idle-time making; the sets of a group (a work's symbol
// buttons) wait until one of them is used, and then their pictures are drawn together.
// Null when there is no painter to render with, as the picture would be.
OvImageSet* deferredPictureNewSet(DeferredPicture* picture, DeferredPictureComposer compose,
                                  uint32_t size, uint64_t edge, const void* group = nullptr);
// The same for a composer of a number.
OvImageSet* deferredNumberNewSet(DeferredNumberComposer compose, int32_t number, uint32_t size,
                                 uint64_t edge);

// Makes up to `most` of the queued sets, oldest first, rendering their pictures as one run;
// true while more are queued. A set leaves the queue when it is made or freed.
bool deferredPicturesMakeSome(int32_t most);
// Called when a set joins an empty queue, so that the program can plan the making (null:
// nothing is planned; the sets are made when used).
void deferredPicturesOnQueued(void (*queued)());
// Sets still queued.
int32_t deferredPicturesQueued();
// Drops the queue and the groups without making anything (the end of the run, a test's
// tear-down).
void deferredPicturesClear();
