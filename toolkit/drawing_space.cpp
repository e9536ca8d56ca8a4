/*
 * Fills the records of the two drawing spaces, passes visibility and size on to their native
 * views, and does the arithmetic on the 3 x 3 matrix that each record carries. The matrix
 * functions take a plain element and find the matrix by element type, so null or an element of
 * another type changes nothing. A matrix starts as the identity, and translations and scales add
 * up in it until a reset.
 */
#include "toolkit/drawing_space.h"

#include <cstring>

#include "toolkit/native_view.h"

OvTypeInfo ovVulkanSpaceType = OV_TYPE_INFO(OvVulkanSpace, ovDestructPlainElement, 0);
OvTypeInfo ovOpenGLSpaceType = OV_TYPE_INFO(OvOpenGLSpace, ovDestructPlainElement, 0);

namespace {

constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

/*
 * Both records keep the matrix right after the head.
 */
double* matrixOf(Ov_UIElement* element) {
    if (!element) return nullptr;
    if (element->type == OV_UI_VULKAN_SPACE)
        return reinterpret_cast<OvVulkanSpace*>(element)->transformation;
    if (element->type == OV_UI_OPENGL_SPACE)
        return reinterpret_cast<OvOpenGLSpace*>(element)->transformation;
    return nullptr;
}

/*
 * A new scale or size of the Vulkan space needs a picture of the new pixel size.
 */
void refreshVulkanResolution(Ov_UIElement* element) {
    ovAdjustVulkanSpaceLayer(reinterpret_cast<OvVulkanSpace*>(element));
}

const OvUIElementOps vulkanSpaceOps = {
    .getNativeRect = nullptr,
    .setNativeRect = nullptr,
    .refreshResolution = refreshVulkanResolution,
    .isSizeFree = nullptr,
    .isBordered = nullptr,
};

} // namespace

void ovInitVulkanSpaceRecord(OvVulkanSpace* space, void* nativeView) {
    ovSetUIElementTypeOps(OV_UI_VULKAN_SPACE, &vulkanSpaceOps);
    ovInitUIElement(&space->head, OV_UI_VULKAN_SPACE, nativeView);
    std::memcpy(space->transformation, identity, sizeof identity);
}

void ovInitOpenGLSpaceRecord(OvOpenGLSpace* space, void* nativeView) {
    ovInitUIElement(&space->head, OV_UI_OPENGL_SPACE, nativeView);
    std::memcpy(space->transformation, identity, sizeof identity);
}

void ovAdjustVulkanSpaceLayer(OvVulkanSpace* space) {
    if (space) ovSetUIElementNeedsDisplay(&space->head);
}

void ovSetVulkanSpaceVisible(OvVulkanSpace* space, bool visible) {
    if (space) ovSetNativeViewVisible(space->head.native, visible);
}

void ovSetVulkanSpaceSize(OvVulkanSpace* space, double width, double height) {
    if (space) ovSetUIElementNativeRect(&space->head, {{0, 0}, {width, height}});
}

void ovSetOpenGLSpaceVisible(OvOpenGLSpace* space, bool visible) {
    if (space) ovSetNativeViewVisible(space->head.native, visible);
}

// ---------------------------------------------------------------------------------------
// Transformation.

const double* ovGetSpaceTransformation(const Ov_UIElement* space) {
    // The cast only serves the shared lookup, which writes nothing; the caller gets the matrix
    // back as const.
    return matrixOf(const_cast<Ov_UIElement*>(space));
}

void ovTranslateSpaceTransformation(Ov_UIElement* space, double dx, double dy) {
    double* m = matrixOf(space);
    if (!m) return;
    for (int row = 0; row < 3; row++)
        m[6 + row] += dx * m[row] + dy * m[3 + row];
}

void ovScaleSpaceTransformation(Ov_UIElement* space, double factor) {
    double* m = matrixOf(space);
    if (!m) return;
    // Stops before m[6], so the translation stays as it is: one of 10 and 14 is still 10 and 14
    // after a scale by 3.
    for (int i = 0; i < 6; i++)
        m[i] *= factor;
}

void ovResetSpaceTransformation(Ov_UIElement* space) {
    if (double* m = matrixOf(space)) std::memcpy(m, identity, sizeof identity);
}

void ovResetVulkanSpaceTransformation(OvVulkanSpace* space) {
    if (space) ovResetSpaceTransformation(&space->head);
}

void ovResetOpenGLSpaceTransformation(OvOpenGLSpace* space) {
    if (space) ovResetSpaceTransformation(&space->head);
}
