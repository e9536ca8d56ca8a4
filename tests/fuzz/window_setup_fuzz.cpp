// Window setups are text in a preferences file anybody may edit: whatever it holds, reading
// must not overrun, leak or hang, and every view it gives must be bounded as a view needs it
// (a zoom in range, a finite centre within the layer's limit, a tool status in range).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/canvas_element.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "editor/window_setup.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovStartRuntime();
    char* text = static_cast<char*>(std::malloc(size + 1));
    if (size) std::memcpy(text, data, size);
    text[size] = 0;
    WindowSetup setup;
    windowSetupRead(&setup, text);
    std::free(text);
    check(setup.count == 0 || setup.views);
    // A new view's status, as toolStatusCreate makes it without preferences.
    ToolStatus base = {{2, 1, 6, 3, 4}, {0, 20, 22, 24, 26}, 0, 0, 2, 3, TOOL_DRAW, 1u << 6};
    for (uint64_t i = 0; i < setup.count; i++) {
        const ViewSetup& view = setup.views[i];
        double zoom = viewSetupBoundZoom(view.zoom);
        check(zoom >= DOCUMENT_VIEW_ZOOM_MIN && zoom <= DOCUMENT_VIEW_ZOOM_MAX);
        OvPos center = viewSetupBoundCenter(view.center);
        check(std::isfinite(center.x) && std::fabs(center.x) <= ELEMENT_COORDINATE_LIMIT);
        check(std::isfinite(center.y) && std::fabs(center.y) <= ELEMENT_COORDINATE_LIMIT);
        if (viewSetupIsRectUsable(view.windowPosition))
            check(view.windowPosition.size.width > 0 && view.windowPosition.size.height > 0);
        if (!view.toolStatus) continue;
        ToolStatus status = base;
        toolStatusTakeStored(&status, view.toolStatus);
        check(status.quickSymbolIndex < TOOL_STATUS_QUICK_COUNT);
        check(status.quickColorIndex < TOOL_STATUS_QUICK_COUNT);
        check(status.tool >= 0 && status.tool < TOOL_COUNT);
        check(status.lineThickness >= 0 && status.lineThickness <= 4);
        check(status.arrowHead >= 1 && status.arrowHead <= 5);
        for (int q = 0; q < TOOL_STATUS_QUICK_COUNT; q++)
            check(status.quickSymbolIds[q] < 50);
    }
    // What was read writes out again as a setup that reads back with as many views.
    if (setup.count > 0 && setup.count < 64) {
        OvString* again = windowSetupNewText(&setup);
        WindowSetup back;
        windowSetupRead(&back, ovGetStringUTF8Pointer(again));
        check(back.count == setup.count);
        windowSetupFree(&back);
        ovDelete(again);
    }
    windowSetupFree(&setup);
    ovCollectGarbage();
    return 0;
}
