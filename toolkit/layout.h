// The layout builder: a panel describes its arrangement in one pass of calls (blocks whose
// children stack, groups whose children stand side by side, items with margins, paddings,
// fixed and requested sizes and alignments), and ending the outermost block measures every
// node, sets every element's frame, sizes the outermost space (and its window, when it is the
// window's content) and frees the nodes. One layout is built at a time, on the main thread.
#pragma once
#include <cstdint>

#include "foundation/list.h"
#include "foundation/rect.h"
#include "toolkit/space.h"
#include "toolkit/ui_element.h"

// A plain allocation, owned by its parent; the outermost one by the builder until the end.
struct OvLayoutNode {
    OvLayoutNode* parent;   // null for the outermost block
    OvList children;        // OvLayoutNode*, in the order added
    Ov_UIElement* element;  // framed by this node, or null (a gap, a bare block or group)
    uint8_t axis;           // 0 block (stacked along the height axis), 1 group (side by side)
    double requestedWidth;  // < 0 natural size, 0 fill the parent's rect, > 0 content size
    double requestedHeight; //
    double fixedWidth;      // > 0 content size above all; 0 stretchable; < 0 not stretchable
    double fixedHeight;     //
    double measuredWidth;   // content plus paddings, without margins
    double measuredHeight;  //
    int32_t hAlignment;     // 0 start, 1 centre, 2 end
    int32_t vAlignment;     //
    bool isControl;         // natural height: framed with insets, placed in a 24-point band
    double margins[4];      // outside: width axis leading, trailing, height axis top, bottom
    double paddings[4];     // inside, same order
    bool measured;          // measured at least once
};

// What the builder asks of elements, nothing else: children of spaces, the size-free test,
// both rectangle pairs, direction flags, and windows with their content spaces. Tests plug in
// a back end of their own; null restores the toolkit's.
struct OvLayoutBackend {
    void (*removeAllSpaceChildren)(Ov_UIElement* space);
    void (*addSpaceChildUnplaced)(Ov_UIElement* space, Ov_UIElement* child);
    bool (*isSizeFree)(const Ov_UIElement* element);
    OvRect (*getRect)(Ov_UIElement* element);
    void (*setRect)(Ov_UIElement* element, OvRect rect);
    OvRect (*getNativeRect)(Ov_UIElement* element);
    void (*setNativeRect)(Ov_UIElement* element, OvRect rect);
    int32_t (*getDirectionFlags)(Ov_UIElement* space); // effective OvSpaceDirection bits
    Ov_UIElement* (*getWindow)(Ov_UIElement* element); // nearest window, or null
    Ov_UIElement* (*getWindowContentSpace)(Ov_UIElement* window);
};
void ovSetLayoutBackend(const OvLayoutBackend* backend);

// Building. The per-item setters act on the last child of the current node. Calls must be
// balanced and the outermost block begun with a space; a broken sequence stops a debug build
// and changes nothing in a release build.
void ovBeginLayoutBlock(OvSpace* space, double padding0, double padding1, double padding2,
                        double padding3);
void ovBeginLayoutBlockWithMargins(OvSpace* space, double leadingMargin, double fixedWidth,
                                   double padding0, double padding1, double padding2,
                                   double padding3);
// Closes an open group first: consecutive groups are rows of their block.
void ovBeginLayoutGroup(double fixedHeight, double padding0, double padding1, double padding2,
                        double padding3);
// A null element makes an empty gap.
void ovAddLayoutElement(Ov_UIElement* element, double leadingMargin, double fixedWidth);
void ovSetLayoutItemSize(double width, double height);
void ovSetLayoutItemHAlignment(int32_t alignment);
void ovSetLayoutItemVAlignment(int32_t alignment);
void ovSetLayoutItemIsControl(bool isControl);
// Gives the open block or group an element; a space becomes the governing space of its items.
void ovSetLayoutItemElement(Ov_UIElement* element);
void ovEndLayoutBlock();

// The single steps.
OvLayoutNode* ovNewLayoutNode(OvLayoutNode* parent, Ov_UIElement* element, uint8_t axis,
                              double padding0, double padding1, double padding2,
                              double padding3); // appended to the parent's children
// The first element from the node up that is a space, or null.
Ov_UIElement* ovGetLayoutNodeSpace(const OvLayoutNode* node);
void ovMeasureLayoutNode(Ov_UIElement* space, OvLayoutNode* node);
void ovPlaceLayoutNode(Ov_UIElement* space, OvLayoutNode* node, OvRect rect);
void ovMeasureCurrentLayout();
void ovFreeLayoutChildren(OvList* children);
void ovFreeLayoutNode(OvLayoutNode* node);
OvLayoutNode* ovGetCurrentLayoutNode(); // null while no layout is built
