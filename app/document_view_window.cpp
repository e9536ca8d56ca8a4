// The document view window: reactions, subscriptions, the canvas space and its redraw.
#include "app/document_view_window.h"

#include <cstdlib>

#include "app/app.h"
#include "app/app_menu.h"
#include "app/app_shell.h"
#include "app/app_shell_startup.h"
#include "document/document.h"
#include "document/painter_settings.h"
#include "drawing/painter.h"
#include "editor/canvas_draw.h"
#include "editor/document_view.h"
#include "editor/document_view_input.h"
#include "editor/tool_status.h"
#include "editor/undo_work.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/app_topic.h"
#include "toolkit/application.h"
#include "toolkit/drawing_space.h"
#include "toolkit/mouse_status.h"
#include "toolkit/space.h"
#include "toolkit/ui_element.h"
#include "toolkit/window.h"

namespace {

// Joins one document view to its platform window. Toolkit reactions arrive with the window record
// as controller and become calls on the view; messages from the document, tool status, work, view
// and application arrive with the same record as receiver. Most of both end in
// documentViewWindowRefresh, which asks for a redraw that onRedraw then carries out through the
// painter. At most one of the two space pointers is set, and it tells which engine the canvas
// uses. Creation makes the window, reactions and subscriptions before the canvas space;
// destruction ends the subscriptions first.
constexpr uint32_t kEngineVulkan = 1;

// The pointer of each tool in force (ToolKind 0-10); outside the canvas the arrow.
constexpr int32_t kToolCursor[] = {2, 2, 2, 3, 1, 2, 2, 3, 2, 2, 4};

// The controller is the last argument given to ovAddUIReaction, so this cast holds only while each
// reaction here is registered with a DocumentViewWindow.
DocumentViewWindow* windowOf(OvReaction reaction) {
    return static_cast<DocumentViewWindow*>(reaction.controller);
}

DocumentViewWindow* windowOf(OvMessage message) {
    return static_cast<DocumentViewWindow*>(message.receiver);
}

// Null while neither space exists, which is the state documentViewWindowReleaseSpace leaves
// behind.
Ov_UIElement* canvasSpace(const DocumentViewWindow* window) {
    if (window->vulkanSpace) return &window->vulkanSpace->head;
    if (window->openGLSpace) return &window->openGLSpace->head;
    return nullptr;
}

OvSpace* contentSpace(const DocumentViewWindow* window) {
    return ovGetWindowContentSpace(window->window);
}

// In any other state of the mode object the mouse handlers still report the pointer to the view,
// but no tool is applied.
bool editingAllowed(const DocumentView* view) {
    int32_t state = documentViewGetModeObject(view)->state;
    return state == WORK_STATUS_COLLAPSED || state == WORK_STATUS_TOOLS;
}

void setToolCursor(DocumentViewWindow* window) {
    int32_t tool = documentViewGetTool(window->view);
    // The range test comes before the table lookup, so a tool outside the table gets the arrow.
    // Tool 3 gives pointer 3 over the canvas and 0 as soon as pointerInside is cleared.
    int32_t kind = window->pointerInside && tool >= 0 && tool <= TOOL_TEXT ? kToolCursor[tool] : 0;
    appSetCursor(kind);
}

/*
 * The mouse in the window, the canvas's rectangle and whether the pointer is over it.
 * A mouse event of the canvas also tells where the pointer is: a Vulkan canvas is a window
 * of its own, whose parent sees no entering or leaving while the pointer crosses it.
 */
void updatePointer(DocumentViewWindow* window, bool canvasEvent) {
    OvMouseStatus* status = ovGetMouseStatus();
    // Without a mouse status, pointerInside and the view's pointer stay as they were.
    if (!status) return;
    OvPos mouse = ovGetMouseStatusPos(status);
    OvPos delta = ovGetMouseStatusDelta(status);
    OvRect frame = ovGetWindowContentRect(window->window);
    OvRect space = ovGetUIElementRect(&contentSpace(window)->head);
    // From the mouse's position to one relative to the window's content: a mouse at x 350 over
    // content starting at 300 gives 50.
    double x = mouse.x - frame.pos.x, y = mouse.y - frame.pos.y;
    // The far edges are outside: with a width of 800, 799.5 is inside and 800 is not. Callers
    // passing false have the flag set by the entered and exited reactions, and it must not be
    // computed anew here.
    if (canvasEvent)
        window->pointerInside = x >= 0 && y >= 0 && x < space.size.width && y < space.size.height;
    documentViewMouseMoved(window->view, window->pointerInside != 0, x, y, delta.x, delta.y, space);
}

// The cell comes from the view, so the mouse handlers call updatePointer before this.
void setPasteAnchorToPointer(DocumentViewWindow* window) {
    OvPos cell = documentViewGetPointerCell(window->view);
    workSetPasteAnchor(window->view->work, cell.x, cell.y);
}

// Without a mouse status no button counts as down, and a move is then treated as a hover.
bool anyButtonDown() {
    OvMouseStatus* status = ovGetMouseStatus();
    return status && (ovIsMouseStatusButton(status, 0) || ovIsMouseStatusButton(status, 1) ||
                      ovIsMouseStatusButton(status, 2));
}

// ---------------------------------------------------------------------------------------
// Reactions.

/*
 * A key the canvas does not use goes on to the platform.
 */
void onKeyDown(OvReaction reaction) {
    if (!documentViewKeyDown(windowOf(reaction)->view)) ovDeclineUICommand();
}

void onKeyUp(OvReaction reaction) {
    documentViewKeyUp(windowOf(reaction)->view);
}

void onBecameMain(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    // Cleared before the view becomes the active one, so that no temporary tool from an earlier
    // use of this window is still in force.
    ToolStatus* tools = window->view->toolStatus;
    toolStatusClearTemporaryHand(tools);
    toolStatusClearTemporaryEraser(tools);
    appSetActiveView(appShellGetApp(), window->view);
    appShellSetReady();
}

/*
 * The content space fills the window again; a space of the wrong engine (the preference
 * changed while the window could not follow) is made anew, and the canvas fills the content.
 */
void onReshape(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    OvSpace* content = contentSpace(window);
    ovSetUIElementRect(&content->head, ovGetUIElementRect(&content->head));
    bool vulkan = prefsGetGraphicsEngine() == kEngineVulkan;
    // Example: the preference names Vulkan (1) while only openGLSpace is set, so the first half is
    // true and the space is replaced. With a matching space nothing is rebuilt and only the size
    // changes.
    if ((vulkan && !window->vulkanSpace) || (!vulkan && !window->openGLSpace))
        documentViewWindowCreateSpace(window);
    OvRect rect = ovGetUIElementRect(&content->head);
    // The canvas is placed relative to its parent, hence the origin 0, 0 with the content's size.
    if (Ov_UIElement* canvas = canvasSpace(window)) ovSetUIElementRect(canvas, {{0, 0}, rect.size});
}

/*
 * Closing one of several views of a work asks nothing; closing its last one asks to save,
 * and a cancelled question keeps the window.
 */
void onCloses(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    DocumentView* view = window->view;
    VexoWork* work = view->work;
    // The order of the test matters: with two views the count alone decides and workAskToSave is
    // not called. After appShellCloseView neither window nor view may be used; only the other
    // branch, where nothing was closed, still reaches the window.
    if (ovGetListCount(&work->views) > 1 || workAskToSave(work))
        appShellCloseView(view); // destroys this record
    else
        ovPreventWindowFromClosing(window->window, true);
}

void onMouseMoved(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    DocumentView* view = window->view;
    updatePointer(window, true);
    // The pointer is reported before this test, so the view knows its position even while editing
    // is not allowed.
    if (!editingAllowed(view)) return;
    // Three cases: no button down hovers, a drag over the canvas applies the tool, and a drag
    // outside it returns early, which leaves the paste anchor at the last cell it was given.
    if (!anyButtonDown())
        documentViewHover(view);
    else if (documentViewIsPointerInside(view))
        documentViewApplyTool(view);
    else
        return;
    setPasteAnchorToPointer(window);
}

void onMouseDown(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    DocumentView* view = window->view;
    updatePointer(window, true);
    if (!editingAllowed(view) || !documentViewIsPointerInside(view)) return;
    // The collapsed state is one that editingAllowed accepts, so the same click closes the tools
    // and still goes on to press.
    if (prefsGetAutoCloseTools()) documentViewSetMode(view, WORK_STATUS_COLLAPSED);
    OvMouseStatus* status = ovGetMouseStatus();
    // Button 0 wins: if it is down together with another button, no button tool is set. Between
    // the others, button 2 (hand) is tested before button 1 (eraser). The tool is set ahead of
    // documentViewPress so that the press already finds it in force.
    if (status && !ovIsMouseStatusButton(status, 0)) {
        if (ovIsMouseStatusButton(status, 2))
            toolStatusSetButtonHand(view->toolStatus, true);
        else if (ovIsMouseStatusButton(status, 1))
            toolStatusSetButtonEraser(view->toolStatus, true);
    }
    documentViewPress(view);
    setPasteAnchorToPointer(window);
    documentViewWindowRefresh(window);
}

void onMouseUp(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    DocumentView* view = window->view;
    updatePointer(window, true);
    if (editingAllowed(view)) {
        // The release comes before the button tools are cleared, so a stroke made with the hand or
        // eraser ends under that same tool. Text gets no release.
        if (documentViewGetTool(view) != TOOL_TEXT) documentViewRelease(view);
        documentViewClearButtonTools(view);
        setPasteAnchorToPointer(window);
        documentViewWindowRefresh(window);
    }
    // Runs even when editing is not allowed, and gives the view the pointer again after the button
    // tools are cleared.
    updatePointer(window, true);
}

void onTransformed(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    updatePointer(window, true);
    // A null transformation leaves the view's own unchanged; the redraw is asked for either way.
    if (const double* transformation = ovGetSpaceTransformation(canvasSpace(window)))
        documentViewApplyTransformation(window->view, transformation);
    documentViewWindowRefresh(window);
}

void onMouseEntered(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    // Set before the update, which passes the flag on to the view without testing the rectangle.
    window->pointerInside = 1;
    updatePointer(window, false);
}

void onMouseExited(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    window->pointerInside = 0;
    updatePointer(window, false);
}

/*
 * In device pixels: the painter draws at the screen's full resolution.
 */
void onRedraw(OvReaction reaction) {
    DocumentViewWindow* window = windowOf(reaction);
    Ov_UIElement* canvas = canvasSpace(window);
    // Between the release of one space and the setup of the next there is no painter, and a redraw
    // then does nothing.
    if (!window->painter || !canvas) return;
    OvRect rect = ovGetUIElementRect(canvas);
    double factor = documentViewWindowGetResolutionFactor(window);
    Document* document = window->view->work->document;
    // The settings are handed over for each frame, which is why a grid message needs no more than
    // a refresh.
    painterApplyDocumentSettings(window->painter, documentGetGridSettings(document),
                                 documentGetExportSettings(document));
    // A canvas of 800 x 600 points at factor 2 is drawn as 1600 x 1200 pixels.
    canvasDraw(window->view, window->painter, rect.size.width * factor, rect.size.height * factor);
    // Only the OpenGL space needs its finished frame swapped to the screen here.
    if (window->openGLSpace) ovSwapOpenGLSpaceBuffer(window->openGLSpace);
}

// ---------------------------------------------------------------------------------------
// Subscriptions.

void onPathChanged(OvMessage message) {
    DocumentViewWindow* window = windowOf(message);
    Document* document = window->view->work->document;
    ovSetWindowTitle(window->window, documentGetName(document));
    const char* path = documentGetPath(document);
    // A null path and an empty one both mean that the window represents no file.
    ovSetWindowRepresentedPath(window->window, path && *path ? path : nullptr);
}

void onRefresh(OvMessage message) {
    documentViewWindowRefresh(windowOf(message));
}

/*
 * Presenting a canvas frame is most of what a keystroke in the symbol editor costs, so a
 * slot that no cell in or near the visible area uses leaves the canvas as it is; a later
 * frame draws the slot as it is then.
 */
void onSymbolSlot(OvMessage message) {
    DocumentViewWindow* window = windowOf(message);
    Ov_UIElement* canvas = canvasSpace(window);
    // Nothing is lost without a canvas: documentViewWindowCreateSpace asks for a full redraw when
    // it finishes.
    if (!canvas) return;
    OvRect rect = ovGetUIElementRect(canvas);
    double factor = documentViewWindowGetResolutionFactor(window);
    // The size is computed as in onRedraw, so the visible area tested is the one that gets drawn.
    if (canvasShowsSymbol(window->view, rect.size.width * factor, rect.size.height * factor,
                          documentSymbolSlotOf(message.data)))
        documentViewWindowRefresh(window);
}

/*
 * A tool changed in the middle of a drag takes over the drag at once (not for Text).
 */
void onToolChanged(OvMessage message) {
    DocumentViewWindow* window = windowOf(message);
    DocumentView* view = window->view;
    if (editingAllowed(view) && documentViewIsButtonDown(view) &&
        documentViewGetTool(view) != TOOL_TEXT)
        documentViewApplyTool(view);
    // Also needed outside a drag, because the refresh sets the pointer of the new tool.
    documentViewWindowRefresh(window);
}

void onEngineChanged(OvMessage message) {
    documentViewWindowCreateSpace(windowOf(message));
}

// The window is the receiver of each subscription, which lets documentViewWindowDestroy end them
// all with one call. The senders are looked up once, here: the subscriptions stay with the
// document the work has at creation.
void subscribe(DocumentViewWindow* window) {
    DocumentView* view = window->view;
    Document* document = view->work->document;
    App* app = appShellGetApp();
    uint64_t documents = documentTopic(), tools = toolStatusTopic(), apps = appTopic();
    ovSubscribe(document, documents, DOCUMENT_MESSAGE_PATH, window, onPathChanged);
    ovSubscribe(document, documents, DOCUMENT_MESSAGE_GRID, window, onRefresh);
    ovSubscribe(document, documents, DOCUMENT_MESSAGE_SYMBOL_SLOT, window, onSymbolSlot);
    ovSubscribe(view->toolStatus, tools, TOOL_STATUS_MESSAGE_QUICK_COLOR, window, onToolChanged);
    ovSubscribe(view->toolStatus, tools, TOOL_STATUS_MESSAGE_TOOL, window, onToolChanged);
    ovSubscribe(view->toolStatus, tools, TOOL_STATUS_MESSAGE_VIEW_TOGGLES, window, onRefresh);
    ovSubscribe(app, apps, APP_MESSAGE_GRAPHICS_ENGINE, window, onEngineChanged);
    ovSubscribe(app, apps, APP_MESSAGE_CANVAS_LOOK, window, onRefresh);
    ovSubscribe(view->work, workTopic(), WORK_MESSAGE_CONTENT, window, onRefresh);
    ovSubscribe(view->work, workTopic(), WORK_MESSAGE_POINTER_MARKS, window, onRefresh);
    ovSubscribe(view, documentViewTopic(), DOCUMENT_VIEW_MESSAGE_CENTER, window, onRefresh);
    ovSubscribe(view, documentViewTopic(), DOCUMENT_VIEW_MESSAGE_CURSOR, window, onRefresh);
}

} // namespace

DocumentViewWindow* documentViewWindowCreate(DocumentView* view, const char* title, OvRect rect) {
    auto* window = static_cast<DocumentViewWindow*>(ovMallocOrFail(sizeof(DocumentViewWindow)));
    window->view = view;
    // The cascade gives the frame, title bar included: all of it lies on the usable area.
    window->window = ovNewWindow(title, OV_WINDOW_CREATE_RESIZEABLE, rect);
    ovSetWindowFrame(window->window, rect);
    window->pointerInside = 0;
    // These pointers must be null before documentViewWindowCreateSpace runs, since it starts with
    // a release that would destroy whatever they point to.
    window->openGLSpace = nullptr;
    window->vulkanSpace = nullptr;
    window->painter = nullptr;
    appMenuAttach(window->window);
    Ov_UIElement* head = &window->window->head;
    ovAddUIReaction(head, OV_UI_KEY_DOWN, onKeyDown, window);
    ovAddUIReaction(head, OV_UI_KEY_UP, onKeyUp, window);
    ovAddUIReaction(head, OV_UI_PRESSED, onBecameMain, window);
    ovAddUIReaction(head, OV_UI_RESHAPE, onReshape, window);
    ovAddUIReaction(head, OV_UI_CLOSES, onCloses, window);
    // The mouse reactions sit on the content space, which outlives a change of engine. Only the
    // redraw reaction belongs to the canvas and is added anew with each one.
    Ov_UIElement* content = &contentSpace(window)->head;
    ovAddUIReaction(content, OV_UI_MOUSE_MOVED, onMouseMoved, window);
    ovAddUIReaction(content, OV_UI_MOUSE_DOWN, onMouseDown, window);
    ovAddUIReaction(content, OV_UI_MOUSE_UP, onMouseUp, window);
    ovAddUIReaction(content, OV_UI_TRANSFORMED, onTransformed, window);
    ovAddUIReaction(content, OV_UI_MOUSE_ENTERED, onMouseEntered, window);
    ovAddUIReaction(content, OV_UI_MOUSE_EXITED, onMouseExited, window);
    subscribe(window);
    documentViewWindowCreateSpace(window);
    return window;
}

void documentViewWindowDestroy(DocumentViewWindow* window) {
    if (!window) return;
    // First, so that no message reaches the record while its parts are being taken down. The space
    // goes next, because its release still needs the window's content space.
    ovUnsubscribeReceiver(window);
    documentViewWindowReleaseSpace(window);
    // Deleting hides the window; closing it would ask the view to close once more.
    ovDelete(window->window);
    std::free(window);
}

/*
 * The painter goes before its space: it draws into the space's window or view.
 */
void documentViewWindowReleaseSpace(DocumentViewWindow* window) {
    // Looked up before the pointers are cleared. With no space and no painter the whole function
    // does nothing, so it may be called twice or before the first creation.
    Ov_UIElement* canvas = canvasSpace(window);
    if (window->painter) painterDestroy(window->painter);
    window->painter = nullptr;
    if (!canvas) return;
    // Taken out of its parent before deletion, so that the content space does not keep a deleted
    // child.
    ovRemoveSpaceChild(contentSpace(window), canvas);
    ovDelete(canvas);
    window->vulkanSpace = nullptr;
    window->openGLSpace = nullptr;
}

void documentViewWindowCreateSpace(DocumentViewWindow* window) {
    documentViewWindowReleaseSpace(window);
    OvSpace* content = contentSpace(window);
    OvRect rect = ovGetUIElementRect(&content->head);
    Ov_UIElement* canvas;
    // Any preference other than 1 leads to OpenGL.
    if (prefsGetGraphicsEngine() == kEngineVulkan) {
        OvVulkanSpace* space = ovNewVulkanSpace(rect.size.width, rect.size.height);
        // The painter needs the layer, so this is tested before painterCreate. The exit does not
        // return, and it stores OpenGL as the engine for the next start.
        if (!ovHasVulkanSpaceLayer(space)) appShellExitOnGraphicsFailure();
        window->vulkanSpace = space;
        canvas = &space->head;
        window->painter = painterCreate(PAINTER_KIND_VULKAN, ovGetVulkanSpaceLayer(space), false);
    } else {
        OvOpenGLSpace* space =
            ovNewOpenGLSpace(rect.size.width, rect.size.height, nullptr, nullptr);
        window->openGLSpace = space;
        canvas = &space->head;
        window->painter = painterCreate(PAINTER_KIND_OPENGL, ovGetOpenGLSpaceContext(space), false);
    }
    if (!window->painter) appShellExitOnGraphicsFailure();
    // Added once the painter exists, so the first redraw of this canvas can already draw.
    ovAddUIReaction(canvas, OV_UI_REDRAW, onRedraw, window);
    ovAddSpaceChild(content, canvas, 0, 0);
    ovRefreshUIElement(&content->head, 0);
    ovRefreshUIElement(canvas, 0);
}

// The content's rectangle, without the title bar, unlike the one given to
// documentViewWindowCreate, which is the whole frame. It pairs with documentViewWindowSetRect.
OvRect documentViewWindowGetRect(const DocumentViewWindow* window) {
    return ovGetWindowContentRect(window->window);
}

void documentViewWindowSetRect(DocumentViewWindow* window, OvRect rect) {
    ovSetWindowContentRect(window->window, rect);
}

OvSize documentViewWindowGetCanvasSize(const DocumentViewWindow* window) {
    return ovGetUIElementRect(&contentSpace(window)->head).size;
}

// Asked for at each use and not stored, so a window moved to a screen of another scale is drawn
// with the new factor at its next frame.
double documentViewWindowGetResolutionFactor(const DocumentViewWindow* window) {
    return ovGetUIElementResolutionFactor(&window->window->head);
}

void documentViewWindowShow(DocumentViewWindow* window) {
    ovShowWindow(window->window);
}

void documentViewWindowSetModified(DocumentViewWindow* window, bool modified) {
    ovMarkWindowChanged(window->window, modified);
}

// The tool's pointer is set even when there is no canvas to redraw.
void documentViewWindowRefresh(DocumentViewWindow* window) {
    if (Ov_UIElement* canvas = canvasSpace(window)) ovRefreshUIElement(canvas, 0);
    setToolCursor(window);
}

void documentViewWindowRefreshTwin(DocumentViewWindow* window) {
    documentViewWindowRefresh(window);
}

// Keeps the present pointerInside and does not test the position against the canvas.
void documentViewWindowUpdatePointer(DocumentViewWindow* window) {
    updatePointer(window, false);
}
