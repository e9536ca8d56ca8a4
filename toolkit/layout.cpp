/*
 * Collects blocks, groups and items into a tree while the caller builds, then writes frames from
 * the root down through the backend table. The building calls share one open node, `current`: a
 * block stacks its children along the height axis, a group along the width axis, and new items go
 * into whichever is open. A child is normally measured when its next sibling arrives or its holder
 * closes, which leaves the setters time to change it. Ending the outermost block measures the
 * root, places everything, frees the tree and leaves `current` null for the next layout.
 */
#include "toolkit/layout.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/assert.h"
#include "foundation/runtime.h"
#include "toolkit/window.h"

namespace {

// ---------------------------------------------------------------------------------------
// The toolkit's elements.

void removeAllChildren(Ov_UIElement* space) {
    ovRemoveAllSpaceChildren(reinterpret_cast<OvSpace*>(space));
}

void addChildUnplaced(Ov_UIElement* space, Ov_UIElement* child) {
    ovAddSpaceChildUnplaced(reinterpret_cast<OvSpace*>(space), child);
}

int32_t directionFlagsOf(Ov_UIElement* space) {
    return ovGetSpaceDirectionFlags(reinterpret_cast<OvSpace*>(space));
}

Ov_UIElement* contentSpaceOf(Ov_UIElement* window) {
    OvSpace* space = ovGetWindowContentSpace(reinterpret_cast<OvWindow*>(window));
    return space ? &space->head : nullptr;
}

const OvLayoutBackend toolkitBackend = {
    .removeAllSpaceChildren = removeAllChildren,
    .addSpaceChildUnplaced = addChildUnplaced,
    .isSizeFree = ovIsUIElementSizeFree,
    .getRect = ovGetUIElementRect,
    .setRect = ovSetUIElementRect,
    .getNativeRect = ovGetUIElementNativeRect,
    .setNativeRect = ovSetUIElementNativeRect,
    .getDirectionFlags = directionFlagsOf,
    .getWindow = ovGetUIElementWindow,
    .getWindowContentSpace = contentSpaceOf,
};

const OvLayoutBackend* backend = &toolkitBackend;
// The innermost open block or group; null while no layout is being built.
OvLayoutNode* current = nullptr;

// The height of the band a control is placed in, whatever its own height.
constexpr double controlBand = 24;

struct Direction {
    bool rtl;     // screen x runs from the right
    bool up;      // stacking starts at the bottom
    bool swapped; // the width axis lies along screen y
};

// Without a space the flags count as 0: left to right, stacking from the top, width along screen
// x.
Direction directionOf(Ov_UIElement* space) {
    int32_t flags = space ? backend->getDirectionFlags(space) : 0;
    return {(flags & OV_SPACE_RIGHT_TO_LEFT) != 0, (flags & OV_SPACE_VERTICAL_REVERSED) != 0,
            (flags & OV_SPACE_AXES_SWAPPED) != 0};
}

bool isSpace(const Ov_UIElement* element) {
    return element && element->type == OV_UI_SPACE;
}

// The newest child, which the setters change and which may still be unmeasured; null for a node
// without children.
OvLayoutNode* lastChild(const OvLayoutNode* node) {
    if (!node || ovGetListCount(&node->children) == 0) return nullptr;
    return static_cast<OvLayoutNode*>(ovGetListLast(&node->children));
}

/*
 * A child is measured with the governing space of the node that holds it.
 */
void measureChild(OvLayoutNode* child) {
    ovMeasureLayoutNode(ovGetLayoutNodeSpace(child->parent), child);
}

void measureLastChild(OvLayoutNode* node) {
    if (OvLayoutNode* last = lastChild(node)) measureChild(last);
}

void addToGoverningSpace(OvLayoutNode* node, Ov_UIElement* element) {
    if (Ov_UIElement* space = ovGetLayoutNodeSpace(node))
        backend->addSpaceChildUnplaced(space, element);
}

// The group is measured while it is still `current`, because that is how ovMeasureLayoutNode knows
// to measure its last item first. Stepping to the parent before that would leave the item out.
void closeGroup() {
    measureChild(current);
    current = current->parent;
}

OvLayoutNode* lastChildForSetter() {
    OvLayoutNode* last = lastChild(current);
    OV_ASSERT(last && "a layout item setter needs an item added before it");
    return last;
}

/*
 * Along screen x, start is the left unless right to left.
 */
double xOffsetOf(int32_t alignment, double room, bool rtl) {
    switch (alignment) {
    case 0:
        return rtl ? room : 0;
    case 2:
        return rtl ? 0 : room;
    default:
        // Rounding down keeps offsets whole: a room of 15 gives 7. The room is negative when the
        // frame is larger than its slot, and -3 then gives -2.
        return std::floor(room / 2);
    }
}

/*
 * Along screen y (up), start is the top unless stacking starts at the bottom.
 */
double yOffsetOf(int32_t alignment, double room, bool up) {
    switch (alignment) {
    case 0:
        return up ? 0 : room;
    case 2:
        return up ? room : 0;
    default:
        return std::floor(room / 2);
    }
}

/*
 * The extent of a frame along one of the node's axes.
 */
double frameExtent(double requested, double measured, double rectExtent, double paddings) {
    // Negative keeps the measured extent, 0 fills the rectangle, and a positive request is for the
    // content alone: 80 with paddings of 5 and 5 gives a frame of 90.
    if (requested < 0) return measured;
    if (requested == 0) return rectExtent;
    return requested + paddings;
}

} // namespace

// The pointer is kept, not the table's contents, so the table must live as long as it is in use.
// Null goes back to the toolkit's own functions.
void ovSetLayoutBackend(const OvLayoutBackend* table) {
    backend = table ? table : &toolkitBackend;
}

OvLayoutNode* ovGetCurrentLayoutNode() {
    return current;
}

// ---------------------------------------------------------------------------------------
// Nodes.

/*
 * Every creator starts here: centred, nothing requested, fixed or measured, a control until
 * the creator says otherwise.
 */
OvLayoutNode* ovNewLayoutNode(OvLayoutNode* parent, Ov_UIElement* element, uint8_t axis,
                              double padding0, double padding1, double padding2, double padding3) {
    // The zeros have a meaning later: a requested extent of 0 fills the slot, and a fixed extent
    // of 0 lets the node take a share of leftover room.
    auto* node = static_cast<OvLayoutNode*>(ovCallocOrFail(1, sizeof(OvLayoutNode)));
    node->parent = parent;
    ovInitList(&node->children);
    node->element = element;
    node->axis = axis;
    node->hAlignment = 1;
    node->vAlignment = 1;
    node->isControl = true;
    node->paddings[0] = padding0;
    node->paddings[1] = padding1;
    node->paddings[2] = padding2;
    node->paddings[3] = padding3;
    if (parent) ovAddListLast(&parent->children, node);
    return node;
}

/*
 * Only spaces hold children: an element of another type given to a block or group is framed
 * by its node, and its items go to the space above.
 */
Ov_UIElement* ovGetLayoutNodeSpace(const OvLayoutNode* node) {
    for (const OvLayoutNode* n = node; n; n = n->parent)
        if (isSpace(n->element)) return n->element;
    return nullptr;
}

// Frees the nodes below, depth first, and empties the list. The elements they point to are left
// alone, as they belong to their spaces and outlive the layout.
void ovFreeLayoutChildren(OvList* children) {
    OvListIterator it;
    ovInitListIterator(&it, children);
    while (ovIterateListForward(&it))
        ovFreeLayoutNode(static_cast<OvLayoutNode*>(ovGetListCurrent(&it)));
    ovClearList(children);
}

void ovFreeLayoutNode(OvLayoutNode* node) {
    if (!node) return;
    ovFreeLayoutChildren(&node->children);
    std::free(node);
}

// ---------------------------------------------------------------------------------------
// Building.

void ovBeginLayoutBlock(OvSpace* space, double padding0, double padding1, double padding2,
                        double padding3) {
    OV_ASSERT((current || space) && "the outermost layout block needs a space");
    if (!current && !space) return;
    Ov_UIElement* element = space ? &space->head : nullptr;
    if (element) {
        // Emptying the space first lets the same space be laid out again without keeping children
        // from the time before.
        backend->removeAllSpaceChildren(element);
        if (current) addToGoverningSpace(current, element);
    }
    // This must come before the new node joins the list, or the new node would be the last child
    // and the one before it would stay unmeasured.
    if (current) measureLastChild(current);
    OvLayoutNode* node =
        ovNewLayoutNode(current, element, 0, padding0, padding1, padding2, padding3);
    node->isControl = false;
    current = node;
}

void ovBeginLayoutBlockWithMargins(OvSpace* space, double leadingMargin, double fixedWidth,
                                   double padding0, double padding1, double padding2,
                                   double padding3) {
    OvLayoutNode* before = current;
    ovBeginLayoutBlock(space, padding0, padding1, padding2, padding3);
    // An unchanged `current` means that no block was opened, so the margin and width must not land
    // on the node that was open before.
    if (current == before) return;
    current->margins[0] = leadingMargin;
    current->fixedWidth = fixedWidth;
}

void ovBeginLayoutGroup(double fixedHeight, double padding0, double padding1, double padding2,
                        double padding3) {
    OV_ASSERT(current && "a layout group needs an open block");
    if (!current) return;
    // A group begun inside a group ends that one and becomes its sibling, so rows follow each
    // other without an explicit end. A row inside a row needs a block between them.
    if (current->axis == 1)
        closeGroup();
    else
        measureLastChild(current);
    OvLayoutNode* group =
        ovNewLayoutNode(current, nullptr, 1, padding0, padding1, padding2, padding3);
    group->fixedHeight = fixedHeight;
    current = group;
}

void ovAddLayoutElement(Ov_UIElement* element, double leadingMargin, double fixedWidth) {
    OV_ASSERT(current && "a layout item needs an open block or group");
    if (!current) return;
    measureLastChild(current);
    if (element) addToGoverningSpace(current, element);
    OvLayoutNode* item = ovNewLayoutNode(current, element, 0, 0, 0, 0, 0);
    // With the requested width left at 0, an element fills its slot's width and keeps its measured
    // height. A null element makes a spacer, which has no natural height and so asks for 0.
    item->requestedHeight = element ? -1 : 0;
    item->fixedWidth = fixedWidth;
    item->isControl = element && !backend->isSizeFree(element);
    item->margins[0] = leadingMargin;
}

void ovSetLayoutItemSize(double width, double height) {
    if (OvLayoutNode* last = lastChildForSetter()) {
        last->requestedWidth = width;
        last->requestedHeight = height;
    }
}

void ovSetLayoutItemHAlignment(int32_t alignment) {
    if (OvLayoutNode* last = lastChildForSetter()) last->hAlignment = alignment;
}

void ovSetLayoutItemVAlignment(int32_t alignment) {
    if (OvLayoutNode* last = lastChildForSetter()) last->vAlignment = alignment;
}

void ovSetLayoutItemIsControl(bool isControl) {
    if (OvLayoutNode* last = lastChildForSetter()) last->isControl = isControl;
}

/*
 * The element joins the space that governs the node before it has the element, so that a
 * space given to a group is added to the space around it, not to itself.
 */
void ovSetLayoutItemElement(Ov_UIElement* element) {
    OV_ASSERT(current && "a layout element needs an open block or group");
    if (!current) return;
    if (element) {
        addToGoverningSpace(current, element);
        current->isControl = false;
    }
    // Unlike the other item setters, this one changes the open block or group itself, not its last
    // child.
    current->element = element;
}

/*
 * A nested block is measured later, like any child, so that a size set on it right after it
 * ended still counts; its own last child is measured now, as nothing else would measure it.
 */
void ovEndLayoutBlock() {
    OV_ASSERT(current && "ovEndLayoutBlock without an open block");
    if (!current) return;
    // A group still open ends together with its block. It has been measured by then, so the check
    // below does not measure it twice.
    if (current->axis == 1) closeGroup();
    OvLayoutNode* last = lastChild(current);
    if (last && !last->measured) measureChild(last);
    if (current->parent) {
        current = current->parent;
        return;
    }
    OvLayoutNode* root = current;
    Ov_UIElement* space = ovGetLayoutNodeSpace(root);
    ovMeasureLayoutNode(space, root);
    // The outermost space stays at its present position and takes the measured size. Measured
    // extents follow the layout's axes while the rectangle is on the screen, hence the swap below:
    // 300 by 100 becomes 100 wide and 300 high.
    OvRect rect = {backend->getNativeRect(root->element).pos,
                   {root->measuredWidth, root->measuredHeight}};
    if (directionOf(space).swapped) std::swap(rect.size.width, rect.size.height);
    ovPlaceLayoutNode(space, root, rect);
    ovFreeLayoutNode(root);
    current = nullptr;
}

// Gives the newest child its measured size before anything follows it. Set its sizes first: a
// block's end does not measure again a last child that is already measured.
void ovMeasureCurrentLayout() {
    if (current) measureLastChild(current);
}

// ---------------------------------------------------------------------------------------
// Measuring and placing.

void ovMeasureLayoutNode(Ov_UIElement* space, OvLayoutNode* node) {
    if (node->axis == 1 && node == current) measureLastChild(node);
    bool swapped = directionOf(space).swapped;
    double cw = 0, ch = 0;
    bool first = true;
    OvListIterator it;
    ovInitListIterator(&it, &node->children);
    while (ovIterateListForward(&it)) {
        auto* child = static_cast<OvLayoutNode*>(ovGetListCurrent(&it));
        double ow = child->margins[0] + child->measuredWidth + child->margins[1];
        double oh = child->margins[2] + child->measuredHeight + child->margins[3];
        if (node->axis == 0) {
            // A block is as wide as its widest child and as high as all of them together; a group
            // is the other way round. Taking the first child regardless lets a negative extent,
            // from negative margins, stand instead of being raised to 0.
            cw = first || ow > cw ? ow : cw;
            ch += oh;
        } else {
            cw += ow;
            ch = first || oh > ch ? oh : ch;
        }
        first = false;
    }
    // The totals so far are in this node's own axes, but the parent adds the node up in its own.
    // Where only one of the two spaces is swapped, children of 100 by 20 count as 20 by 100.
    if (node->parent && directionOf(ovGetLayoutNodeSpace(node)).swapped !=
                            directionOf(ovGetLayoutNodeSpace(node->parent)).swapped)
        std::swap(cw, ch);
    double padW = node->paddings[0] + node->paddings[1];
    double padH = node->paddings[2] + node->paddings[3];
    double bw = node->requestedWidth, bh = node->requestedHeight;
    // A negative request asks for the natural size. An element of free size takes its children's
    // totals; any other reports its rectangle, turned into the layout's axes.
    if (node->element && backend->isSizeFree(node->element)) {
        if (bw < 0) bw = cw;
        if (bh < 0) bh = ch;
    } else {
        OvRect natural = node->element ? backend->getRect(node->element) : OvRect{};
        double nw = swapped ? natural.size.height : natural.size.width;
        double nh = swapped ? natural.size.width : natural.size.height;
        // Paddings come off here because they are added again below: a natural height of 22 with
        // paddings 3 and 3 gives 16, then 22 once more.
        if (bw < 0) bw = nw - padW;
        if (bh < 0) bh = nh - padH;
    }
    // A fixed extent wins over a requested one, and that over the children's total. An item with
    // neither a fixed nor a requested width and no children therefore measures 0 and gets its
    // width from its slot.
    double contentW = node->fixedWidth > 0 ? node->fixedWidth : bw > 0 ? bw : cw;
    double contentH = node->fixedHeight > 0 ? node->fixedHeight : bh > 0 ? bh : ch;
    node->measuredWidth = contentW + padW;
    node->measuredHeight = contentH + padH;
    node->measured = true;
}

/*
 * The rectangle is in the coordinates of the space that holds the node's element, y up. The
 * node's own axes map to the screen through the governing space's flags; stretchable
 * children share the leftover room in order, the last taking what rounding left.
 */
void ovPlaceLayoutNode(Ov_UIElement* space, OvLayoutNode* node, OvRect rect) {
    Direction d = directionOf(space);
    const double* p = node->paddings;
    double rectW = d.swapped ? rect.size.height : rect.size.width;
    double rectH = d.swapped ? rect.size.width : rect.size.height;
    double extentD = frameExtent(node->requestedWidth, node->measuredWidth, rectW, p[0] + p[1]);
    double extentE = frameExtent(node->requestedHeight, node->measuredHeight, rectH, p[2] + p[3]);
    double x = d.swapped ? extentE : extentD;
    double y = d.swapped ? extentD : extentE;
    // A control is placed as if it were 24 high, with its bottom on the bottom of that band, so
    // that controls of different heights line up. One 20 high in a slot of 40 has adj 4 and room
    // 40 - 20 - 4 = 16; centred, it starts 8 above the slot's bottom.
    double adj = node->isControl ? controlBand - y : 0;
    int32_t xAlignment = d.swapped ? node->vAlignment : node->hAlignment;
    int32_t yAlignment = d.swapped ? node->hAlignment : node->vAlignment;
    double xOffset = xOffsetOf(xAlignment, rect.size.width - x, d.rtl);
    double yOffset = yOffsetOf(yAlignment, rect.size.height - y - adj, d.up);
    OvRect frame = {{rect.pos.x + xOffset, rect.pos.y + yOffset}, {x, y}};
    if (node->element) {
        if (node->isControl)
            backend->setRect(node->element, frame);
        else
            backend->setNativeRect(node->element, frame);
        // Only the root is checked for being a window's content space. The window then takes the
        // new size and keeps its position.
        Ov_UIElement* window = node->parent ? nullptr : backend->getWindow(node->element);
        if (window && backend->getWindowContentSpace(window) == node->element) {
            OvRect windowRect = backend->getRect(window);
            windowRect.size = frame.size;
            backend->setRect(window, windowRect);
        }
    }
    if (ovGetListCount(&node->children) == 0) return;

    // A space's children are positioned from its own corner. Any other node's children live in the
    // same space as the node, so they start from its rectangle.
    OvPos origin = isSpace(node->element) ? OvPos{0, 0} : rect.pos;
    double innerX = x - (d.swapped ? p[2] + p[3] : p[0] + p[1]);
    double innerY = y - (d.swapped ? p[0] + p[1] : p[2] + p[3]);
    // The cursors mark the lower left corner inside the paddings. Paddings {10, 4, 6, 2} with
    // unswapped axes give x 10 and y 2; right to left makes x 4, and stacking from the bottom
    // makes y 6.
    double xCursor = origin.x + (d.swapped ? (d.rtl ? p[3] : p[2]) : (d.rtl ? p[1] : p[0]));
    double yCursor = origin.y + (d.swapped ? (d.up ? p[0] : p[1]) : (d.up ? p[2] : p[3]));
    double roomX = innerX, roomY = innerY;
    // Room beyond the measured size goes to children whose fixed extent is 0. When there is less
    // room than measured the slack is negative and those same children shrink; a negative fixed
    // extent takes no part in either.
    double slackW = rectW - node->measuredWidth, slackH = rectH - node->measuredHeight;
    uint64_t stretchW = 0, stretchH = 0;
    OvListIterator it;
    ovInitListIterator(&it, &node->children);
    while (ovIterateListForward(&it)) {
        auto* child = static_cast<OvLayoutNode*>(ovGetListCurrent(&it));
        stretchW += child->fixedWidth == 0;
        stretchH += child->fixedHeight == 0;
    }
    // Swapped axes turn the stacking on screen: a block then runs along x and a group along y.
    bool stackAlongY = (node->axis == 0) != d.swapped;
    ovInitListIterator(&it, &node->children);
    while (ovIterateListForward(&it)) {
        auto* child = static_cast<OvLayoutNode*>(ovGetListCurrent(&it));
        const double* m = child->margins;
        double extraW = 0, extraH = 0;
        if (child->fixedWidth == 0) {
            // Dividing by the children still waiting, this one included, spreads the rounding: a
            // slack of 10 over three gives 3, then 7 over two gives 3, and the last gets 4.
            extraW = std::floor(slackW / double(stretchW));
            slackW -= extraW;
            stretchW--;
        }
        if (child->fixedHeight == 0) {
            extraH = std::floor(slackH / double(stretchH));
            slackH -= extraH;
            stretchH--;
        }
        double stacked = node->axis == 0 ? m[2] + child->measuredHeight + extraH + m[3]
                                         : m[0] + child->measuredWidth + extraW + m[1];
        OvRect slot;
        if (stackAlongY) {
            slot.size = {innerX, stacked};
            // With an inner height of 100 from y 0, children of 30 and 20 start at 0 and 30 when
            // stacked from the bottom. From the top the cursor stays and the room shrinks, so they
            // start at 70 and 50.
            if (d.up) {
                slot.pos.y = yCursor;
                yCursor += stacked;
            } else {
                slot.pos.y = yCursor + roomY - stacked;
            }
            roomY -= stacked;
            slot.pos.x = d.rtl ? xCursor + roomX - innerX : xCursor;
        } else {
            slot.size = {stacked, innerY};
            // The same for a row: in 200 points from x 0, children of 50 and 40 start at 0 and 50,
            // or at 150 and 110 right to left.
            if (d.rtl) {
                slot.pos.x = xCursor + roomX - stacked;
            } else {
                slot.pos.x = xCursor;
                xCursor += stacked;
            }
            roomX -= stacked;
            slot.pos.y = d.up ? yCursor : yCursor + roomY - innerY;
        }
        // A slot includes its child's margins and the child's rectangle does not. Left to right
        // with unswapped axes, a leading margin of 8 in a slot at x 100, 60 wide, gives x 108 and
        // width 52; right to left, x stays 100.
        OvRect inner = {{slot.pos.x + (d.swapped ? (d.rtl ? m[3] : m[2]) : (d.rtl ? m[1] : m[0])),
                         slot.pos.y + (d.swapped ? (d.up ? m[0] : m[1]) : (d.up ? m[2] : m[3]))},
                        {slot.size.width - (d.swapped ? m[2] + m[3] : m[0] + m[1]),
                         slot.size.height - (d.swapped ? m[0] + m[1] : m[2] + m[3])}};
        // The child's own space is passed, so a child that is a space lays out its contents by its
        // own flags, although it was measured under its parent's.
        ovPlaceLayoutNode(ovGetLayoutNodeSpace(child), child, inner);
    }
}
