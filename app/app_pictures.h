// Building and releasing the App's picture sets. Each renders its shape lists through the
// run's shared off-screen painter (document/symbol_image.h) at the image scale (pixels per
// point; the program always passes 2) and composes them for the palette's appearance.
// Frames must be built before anything that is composed over them.
#pragma once
#include <cstdint>

struct OvFloatImage;
struct OvImageSet;

// Source rectangles in symbol units: icons and cursors are 36 units square around the
// centre; button frames cover their size's icon edge.
inline constexpr double PICTURE_ICON_ORIGIN = -17.5;
inline constexpr double PICTURE_CURSOR_ORIGIN = -18.5;
inline constexpr double PICTURE_SOURCE_EDGE = 36;

void appCreateButtonFrames(OvFloatImage* frames[5], uint32_t size, double scale);
void appDestroyButtonFrames(OvFloatImage* frames[5]);
// Kinds 1-4 get platform cursors (hot spot at the centre, the I-beam's 3 points lower).
void appCreateCursors(OvImageSet* images[5], void* cursors[5], double scale);
void appDestroyCursors(OvImageSet* images[5], void* cursors[5]);
void appCreateColorSwatches(OvImageSet* plain[50], OvImageSet* selected[50], double scale);
void appDestroyColorSwatches(OvImageSet* plain[50], OvImageSet* selected[50]);
void appCreateGridTypeIcons(OvImageSet* normal[14], OvImageSet* selected[14], double scale);
void appDestroyGridTypeIcons(OvImageSet* normal[14], OvImageSet* selected[14]);
void appCreateExportIcons(OvImageSet* normal[5], OvImageSet* selected[5], double scale);
void appDestroyExportIcons(OvImageSet* normal[5], OvImageSet* selected[5]);
void appCreateToolIcons(OvImageSet* normal[49], OvImageSet* highlighted[49], double scale);
void appDestroyToolIcons(OvImageSet* normal[49], OvImageSet* highlighted[49]);

// Single pictures, rendered but not composed (new images, ovRelease; null without a
// painter); nothing in the program calls them.
OvFloatImage* exportIconRender(int32_t picture, double scale);
OvFloatImage* gridTypeIconRender(int32_t picture, double scale);
OvFloatImage* toolIconRender(int32_t picture, double scale);
OvImageSet* cursorRenderImage(int32_t kind, double scale); // a 36 x 36 set
// One tool picture into its two slots: tinted with an empty highlighted slot, tinted and
// highlighted, or plain with an empty highlighted slot.
void toolIconAddTinted(OvImageSet* normal[49], OvImageSet* highlighted[49], int32_t picture,
                       double scale);
void toolIconAddPair(OvImageSet* normal[49], OvImageSet* highlighted[49], int32_t picture,
                     double scale);
void toolIconAddPlain(OvImageSet* normal[49], OvImageSet* highlighted[49], int32_t picture,
                      double scale);
