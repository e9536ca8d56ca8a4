// The device table of each painter kind. A device that is built puts its table here; a
// kind without one cannot be created (painterCreate returns null), so that nothing
// pretends to draw for an output that does not exist yet.
#include "drawing/eps/eps_device.h"
#include "drawing/opengl/opengl_device.h"
#include "drawing/painter.h"
#include "drawing/pdf/pdf_device.h"
#include "drawing/svg/svg_device.h"
#include "drawing/text/text_device.h"
#include "drawing/vulkan/vulkan_device.h"

// Indexed by PainterKind.
static const PainterOps* const kindOps[PAINTER_KIND_COUNT] = {
    &openglDeviceOps, // PAINTER_KIND_OPENGL
    &vulkanDeviceOps, // PAINTER_KIND_VULKAN
    &pdfDeviceOps,    // PAINTER_KIND_PDF
    &epsDeviceOps,    // PAINTER_KIND_EPS
    &svgDeviceOps,    // PAINTER_KIND_SVG
    &textDeviceOps,   // PAINTER_KIND_TEXT
};

const PainterOps* painterGetKindOps(int32_t kind) {
    if (kind < 0 || kind >= PAINTER_KIND_COUNT) return nullptr;
    return kindOps[kind];
}
