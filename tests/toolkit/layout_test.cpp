#include "toolkit/layout.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/toolkit_environment.h"
#include "toolkit/button.h"
#include "toolkit/insets.h"
#include "toolkit/label.h"
#include "toolkit/select.h"

// The layout builder against a back end of fake elements that records frames, children and
// flags, so that every frame can be checked against one computed by hand; then once with
// real widgets, read back through Qt.

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

struct Fake {
    OvRect native = {};
    double insetY = 0; // what the library rectangle leaves off below
    bool sizeFree = true;
    int32_t flags = 0; // direction flags of a space
    std::vector<Ov_UIElement*> children;
    Ov_UIElement* content = nullptr; // a window's content space
};

// The fake elements: heads with a type, and what the builder may know of them.
struct World {
    std::vector<std::unique_ptr<Ov_UIElement>> heads;
    std::map<const Ov_UIElement*, Fake> fakes;

    Ov_UIElement* make(int32_t type, OvRect native, bool sizeFree, double insetY = 0) {
        heads.push_back(std::make_unique<Ov_UIElement>());
        Ov_UIElement* head = heads.back().get();
        *head = {};
        head->type = type;
        Fake& fake = fakes[head];
        fake.native = native;
        fake.sizeFree = sizeFree;
        fake.insetY = insetY;
        return head;
    }
    OvSpace* space(OvRect native, int32_t flags = 0) {
        Ov_UIElement* head = make(OV_UI_SPACE, native, true);
        fakes[head].flags = flags;
        return reinterpret_cast<OvSpace*>(head);
    }
    Ov_UIElement* image(double w = 36, double h = 36) {
        return make(OV_UI_IMAGE_SPACE, {{0, 0}, {w, h}}, true);
    }
    // Controls with the insets of the second column.
    Ov_UIElement* label(double w) { return make(OV_UI_LABEL, {{0, 0}, {w, 17}}, false, 5); }
    Ov_UIElement* select(double w) { return make(OV_UI_SELECT, {{0, 0}, {w, 25}}, false, -1); }
    OvRect frame(const void* element) {
        return fakes[static_cast<const Ov_UIElement*>(element)].native;
    }
};

World* world = nullptr;

Fake& fakeOf(const Ov_UIElement* element) {
    return world->fakes[element];
}

const OvLayoutBackend fakeBackend = {
    .removeAllSpaceChildren =
        [](Ov_UIElement* space) {
            for (Ov_UIElement* child : fakeOf(space).children)
                child->parent = nullptr;
            fakeOf(space).children.clear();
        },
    .addSpaceChildUnplaced =
        [](Ov_UIElement* space, Ov_UIElement* child) {
            if (child->parent) std::erase(fakeOf(child->parent).children, child);
            fakeOf(space).children.push_back(child);
            child->parent = space;
        },
    .isSizeFree = [](const Ov_UIElement* element) { return fakeOf(element).sizeFree; },
    .getRect =
        [](Ov_UIElement* element) {
            OvRect rect = fakeOf(element).native;
            rect.pos.y -= fakeOf(element).insetY;
            return rect;
        },
    .setRect =
        [](Ov_UIElement* element, OvRect rect) {
            rect.pos.y += fakeOf(element).insetY;
            fakeOf(element).native = rect;
        },
    .getNativeRect = [](Ov_UIElement* element) { return fakeOf(element).native; },
    .setNativeRect = [](Ov_UIElement* element, OvRect rect) { fakeOf(element).native = rect; },
    .getDirectionFlags =
        [](Ov_UIElement* space) {
            for (Ov_UIElement* s = space; s; s = s->parent)
                if (s->type == OV_UI_SPACE && fakeOf(s).flags != OV_SPACE_DIRECTION_INHERITED)
                    return fakeOf(s).flags;
            return 0;
        },
    .getWindow =
        [](Ov_UIElement* element) {
            for (Ov_UIElement* e = element; e; e = e->parent)
                if (e->type == OV_UI_WINDOW) return e;
            return static_cast<Ov_UIElement*>(nullptr);
        },
    .getWindowContentSpace = [](Ov_UIElement* window) { return fakeOf(window).content; },
};

struct Expect {
    const void* element;
    OvRect frame;
};

struct Example {
    const char* name;
    std::function<std::vector<Expect>(World&)> run;
};

OvRect r(double x, double y, double w, double h) {
    return {{x, y}, {w, h}};
}

// Three stretchable items (leading margins 8, fixed width 0) in a row whose block is given a
// fixed width: what the row lacks or has over is shared among them.
std::vector<Expect> sharedRoom(World& w, double blockWidth) {
    OvSpace* s = w.space(r(0, 0, 1, 1));
    Ov_UIElement* items[] = {w.image(), w.image(), w.image()};
    ovBeginLayoutBlock(s, 0, 0, 0, 0);
    ovBeginLayoutBlockWithMargins(nullptr, 0, blockWidth, 0, 0, 0, 0);
    ovBeginLayoutGroup(0, 0, 0, 0, 0);
    for (Ov_UIElement* item : items) {
        ovAddLayoutElement(item, 8, 0);
        ovSetLayoutItemSize(0, 10);
    }
    ovEndLayoutBlock();
    ovEndLayoutBlock();
    if (blockWidth > 24)
        return {
            {items[0], r(8, 0, 2, 10)}, {items[1], r(18, 0, 2, 10)}, {items[2], r(28, 0, 3, 10)}};
    return {
        {items[0], r(8, 0, -3, 10)}, {items[1], r(13, 0, -2, 10)}, {items[2], r(19, 0, -2, 10)}};
}

// Two rows; in the first two items, in the second one, all of requested size 10 x 20: the
// lone item takes the second row's leftover room and is centred in it.
std::vector<Expect> twoRows(World& w, int32_t flags, Ov_UIElement** out) {
    OvSpace* s = w.space(r(0, 0, 1, 1), flags);
    Ov_UIElement *a = w.image(), *b = w.image(), *c = w.image();
    ovBeginLayoutBlock(s, 0, 0, 0, 0);
    ovBeginLayoutGroup(0, 0, 0, 0, 0);
    ovAddLayoutElement(a, 0, 0);
    ovSetLayoutItemSize(10, 20);
    ovAddLayoutElement(b, 0, 0);
    ovSetLayoutItemSize(10, 20);
    ovBeginLayoutGroup(0, 0, 0, 0, 0);
    ovAddLayoutElement(c, 0, 0);
    ovSetLayoutItemSize(10, 20);
    ovEndLayoutBlock();
    out[0] = &s->head;
    out[1] = a;
    out[2] = b;
    out[3] = c;
    return {};
}

const Example examples[] = {
    {"a group of three 36 x 36 buttons in a padded block",
     [](World& w) -> std::vector<Expect> {
         OvSpace* s = w.space(r(10, 20, 5, 5));
         Ov_UIElement* b[] = {w.image(), w.image(), w.image()};
         ovBeginLayoutBlock(s, 6, 5, 6, 5);
         ovBeginLayoutGroup(0, 0, 0, 0, 0);
         for (int i = 0; i < 3; i++) {
             ovAddLayoutElement(b[i], i == 0 ? 0 : 2, 0);
             ovSetLayoutItemSize(36, 36);
         }
         ovEndLayoutBlock();
         return {{s, r(10, 20, 123, 47)},
                 {b[0], r(6, 5, 36, 36)},
                 {b[1], r(44, 5, 36, 36)},
                 {b[2], r(82, 5, 36, 36)}};
     }},
    {"leftover room of 7 shared as 2, 2, 3", [](World& w) { return sharedRoom(w, 31); }},
    {"leftover room of -7 shared as -3, -2, -2", [](World& w) { return sharedRoom(w, 17); }},
    {"a label 17 high and a select 25 high both at 6 in a 36-point row",
     [](World& w) -> std::vector<Expect> {
         OvSpace* s = w.space(r(0, 0, 1, 1));
         Ov_UIElement* label = w.label(80);
         Ov_UIElement* select = w.select(100);
         ovBeginLayoutBlock(s, 0, 0, 0, 0);
         ovBeginLayoutGroup(36, 0, 0, 0, 0);
         ovAddLayoutElement(label, 0, 80);
         ovAddLayoutElement(select, 4, 100);
         ovEndLayoutBlock();
         return {{s, r(0, 0, 184, 36)}, {label, r(0, 11, 80, 17)}, {select, r(84, 5, 100, 25)}};
     }},
    {"start alignment is the top, or the bottom when bottom-up",
     [](World& w) -> std::vector<Expect> {
         std::vector<Expect> expect;
         for (int32_t flags : {0, int32_t(OV_SPACE_VERTICAL_REVERSED)}) {
             OvSpace* s = w.space(r(0, 0, 1, 1), flags);
             Ov_UIElement* item = w.image();
             ovBeginLayoutBlock(s, 0, 0, 0, 0);
             ovBeginLayoutGroup(40, 0, 0, 0, 0);
             ovAddLayoutElement(item, 0, 0);
             ovSetLayoutItemSize(10, 10);
             ovSetLayoutItemVAlignment(0);
             ovEndLayoutBlock();
             expect.push_back({item, r(0, flags ? 0 : 30, 10, 10)});
         }
         return expect;
     }},
    {"right to left: the first item stands at the right edge, start is right-aligned",
     [](World& w) -> std::vector<Expect> {
         OvSpace* s = w.space(r(0, 0, 1, 1), OV_SPACE_RIGHT_TO_LEFT);
         Ov_UIElement *a = w.image(), *b = w.image(), *c = w.image();
         ovBeginLayoutBlock(s, 0, 0, 0, 0);
         ovBeginLayoutGroup(0, 0, 0, 0, 0);
         ovAddLayoutElement(a, 0, 0);
         ovSetLayoutItemSize(10, 10);
         ovSetLayoutItemHAlignment(0);
         ovAddLayoutElement(b, 4, 0);
         ovSetLayoutItemSize(20, 10);
         ovSetLayoutItemHAlignment(0);
         ovBeginLayoutGroup(0, 0, 0, 0, 0);
         ovAddLayoutElement(c, 0, 50);
         ovSetLayoutItemSize(10, 10);
         ovSetLayoutItemHAlignment(0);
         ovEndLayoutBlock();
         return {{a, r(40, 10, 10, 10)}, {b, r(8, 10, 20, 10)}, {c, r(40, 0, 10, 10)}};
     }},
    {"swapped axes: rows stand side by side, a row's items are stacked",
     [](World& w) -> std::vector<Expect> {
         Ov_UIElement* e[4];
         twoRows(w, OV_SPACE_AXES_SWAPPED, e);
         return {{e[0], r(0, 0, 40, 20)},
                 {e[1], r(0, 10, 20, 10)},
                 {e[2], r(0, 0, 20, 10)},
                 {e[3], r(20, 5, 20, 10)}};
     }},
    {"swapped axes bottom-up: the first item of each row is the lowest",
     [](World& w) -> std::vector<Expect> {
         Ov_UIElement* e[4];
         twoRows(w, OV_SPACE_AXES_SWAPPED | OV_SPACE_VERTICAL_REVERSED, e);
         return {{e[0], r(0, 0, 40, 20)},
                 {e[1], r(0, 0, 20, 10)},
                 {e[2], r(0, 10, 20, 10)},
                 {e[3], r(20, 5, 20, 10)}};
     }},
    {"a 12-point gap widens a row and adds no height",
     [](World& w) -> std::vector<Expect> {
         OvSpace* s = w.space(r(0, 0, 1, 1));
         Ov_UIElement *a = w.image(), *b = w.image();
         ovBeginLayoutBlock(s, 0, 0, 0, 0);
         ovBeginLayoutGroup(0, 0, 0, 0, 0);
         ovAddLayoutElement(a, 0, 0);
         ovSetLayoutItemSize(10, 10);
         ovAddLayoutElement(nullptr, 0, 12);
         ovAddLayoutElement(b, 0, 0);
         ovSetLayoutItemSize(10, 10);
         ovEndLayoutBlock();
         return {{s, r(0, 0, 32, 10)}, {a, r(0, 0, 10, 10)}, {b, r(22, 0, 10, 10)}};
     }},
    {"a size requested on a nested block after it ended",
     [](World& w) -> std::vector<Expect> {
         OvSpace* s = w.space(r(0, 0, 1, 1));
         OvSpace* t = w.space(r(0, 0, 1, 1), OV_SPACE_DIRECTION_INHERITED);
         Ov_UIElement* a = w.image();
         ovBeginLayoutBlock(s, 0, 0, 0, 0);
         ovBeginLayoutBlock(t, 0, 0, 0, 0);
         ovAddLayoutElement(a, 0, 0);
         ovSetLayoutItemSize(10, 10);
         ovEndLayoutBlock();
         ovSetLayoutItemSize(40, 30);
         ovEndLayoutBlock();
         return {{s, r(0, 0, 40, 30)}, {t, r(0, 0, 40, 30)}, {a, r(15, 20, 10, 10)}};
     }},
    {"the window takes the measured size and keeps its origin",
     [](World& w) -> std::vector<Expect> {
         Ov_UIElement* window = w.make(OV_UI_WINDOW, r(100, 200, 300, 300), true);
         OvSpace* content = w.space(r(0, 0, 300, 300));
         content->head.parent = window;
         w.fakes[window].content = &content->head;
         Ov_UIElement* a = w.image();
         ovBeginLayoutBlock(content, 0, 0, 0, 0);
         ovBeginLayoutGroup(0, 0, 0, 0, 0);
         ovAddLayoutElement(a, 0, 0);
         ovSetLayoutItemSize(50, 20);
         ovEndLayoutBlock();
         return {{window, r(100, 200, 50, 20)}, {content, r(0, 0, 50, 20)}};
     }},
    {"an item that closes a nested block is measured with it",
     [](World& w) -> std::vector<Expect> {
         OvSpace* s = w.space(r(3, 4, 1, 1));
         Ov_UIElement* a = w.image();
         ovBeginLayoutBlock(s, 0, 0, 0, 0);
         ovBeginLayoutBlock(nullptr, 0, 0, 0, 0);
         ovAddLayoutElement(a, 0, 0);
         ovSetLayoutItemSize(10, 10);
         ovEndLayoutBlock();
         ovEndLayoutBlock();
         return {{s, r(3, 4, 10, 10)}, {a, r(0, 0, 10, 10)}};
     }},
    {"three levels of nesting with paddings",
     [](World& w) -> std::vector<Expect> {
         OvSpace* s = w.space(r(0, 0, 1, 1));
         OvSpace* t = w.space(r(0, 0, 1, 1), OV_SPACE_DIRECTION_INHERITED);
         Ov_UIElement* a = w.image();
         ovBeginLayoutBlock(s, 2, 2, 2, 2);
         ovBeginLayoutBlock(t, 1, 1, 1, 1);
         ovBeginLayoutBlock(nullptr, 0, 0, 0, 0);
         ovBeginLayoutGroup(0, 0, 0, 0, 0);
         ovAddLayoutElement(a, 0, 0);
         ovSetLayoutItemSize(10, 10);
         ovEndLayoutBlock();
         ovEndLayoutBlock();
         ovEndLayoutBlock();
         return {{s, r(0, 0, 16, 16)}, {t, r(2, 2, 12, 12)}, {a, r(1, 1, 10, 10)}};
     }},
    // The second column's item stretches over the room the gap leaves and is centred in it.
    {"columns of a swapped, bottom-up panel with paddings, margins and a gap",
     [](World& w) -> std::vector<Expect> {
         OvSpace* s = w.space(r(5, 6, 1, 1), OV_SPACE_AXES_SWAPPED | OV_SPACE_VERTICAL_REVERSED);
         Ov_UIElement *a = w.image(), *b = w.image(), *c = w.image();
         ovBeginLayoutBlock(s, 4, 4, 4, 4);
         ovBeginLayoutGroup(0, 0, 0, 0, 0);
         ovAddLayoutElement(a, 0, 0);
         ovSetLayoutItemSize(20, 10);
         ovAddLayoutElement(b, 2, 0);
         ovSetLayoutItemSize(20, 10);
         ovBeginLayoutGroup(0, 0, 0, 0, 0);
         ovAddLayoutElement(c, 0, 0);
         ovSetLayoutItemSize(20, 10);
         ovAddLayoutElement(nullptr, 0, 6);
         ovEndLayoutBlock();
         return {{s, r(5, 6, 28, 50)},
                 {a, r(4, 4, 10, 20)},
                 {b, r(4, 26, 10, 20)},
                 {c, r(14, 12, 10, 20)}};
     }},
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = &fakes;
        ovSetLayoutBackend(&fakeBackend);
    }
    void TearDown() override {
        ovSetLayoutBackend(nullptr);
        world = nullptr;
    }
    World fakes;
};

void expectFrame(const OvRect& got, const OvRect& want, const std::string& what) {
    EXPECT_EQ(got.pos.x, want.pos.x) << what;
    EXPECT_EQ(got.pos.y, want.pos.y) << what;
    EXPECT_EQ(got.size.width, want.size.width) << what;
    EXPECT_EQ(got.size.height, want.size.height) << what;
}

TEST_F(LayoutTest, ExamplesGiveTheFramesComputedByHand) {
    for (const Example& example : examples) {
        std::vector<Expect> expect = example.run(fakes);
        EXPECT_EQ(ovGetCurrentLayoutNode(), nullptr) << example.name;
        for (size_t i = 0; i < expect.size(); i++)
            expectFrame(fakes.frame(expect[i].element), expect[i].frame,
                        std::string(example.name) + ", element " + std::to_string(i));
    }
}

// Beginning a block for a space takes its old children away; items go to the space that
// governs them, and an element that is no space, given to a group, receives none.
TEST_F(LayoutTest, ChildrenGoToTheGoverningSpaceOnly) {
    OvSpace* s = fakes.space(r(0, 0, 1, 1));
    Ov_UIElement* stale = fakes.image();
    fakeBackend.addSpaceChildUnplaced(&s->head, stale);
    OvSpace* strip = fakes.space(r(0, 0, 1, 1), OV_SPACE_DIRECTION_INHERITED);
    Ov_UIElement* picture = fakes.image();
    Ov_UIElement *a = fakes.image(), *b = fakes.image();
    ovBeginLayoutBlock(s, 0, 0, 0, 0);
    ovBeginLayoutGroup(0, 0, 0, 0, 0);
    ovSetLayoutItemElement(&strip->head);
    ovAddLayoutElement(a, 0, 0);
    ovBeginLayoutGroup(0, 0, 0, 0, 0);
    ovSetLayoutItemElement(picture);
    ovAddLayoutElement(b, 0, 0);
    ovEndLayoutBlock();
    EXPECT_EQ(fakes.fakes[&s->head].children,
              (std::vector<Ov_UIElement*>{&strip->head, picture, b}));
    EXPECT_EQ(fakes.fakes[&strip->head].children, (std::vector<Ov_UIElement*>{a}));
    EXPECT_TRUE(fakes.fakes[picture].children.empty());
}

// Real widgets: a label and a select in a 36-point row, read back from Qt (y down).
TEST(LayoutWidgetsTest, RealControlsStandWhereTheLayoutPutThem) {
    ovSetInsetsVersion(OV_INSETS_VERSION_SECOND);
    OvSpace* space = ovNewSpace(10, 10);
    OvLabel* label = ovNewLabel("Width", 80);
    OvSelect* select = ovNewSelect(100);
    ovBeginLayoutBlock(space, 0, 0, 0, 0);
    ovBeginLayoutGroup(36, 0, 0, 0, 0);
    ovAddLayoutElement(&label->head, 0, 80);
    ovAddLayoutElement(&select->head, 4, 100);
    ovEndLayoutBlock();
    auto* view = qobject_cast<QWidget*>(static_cast<QObject*>(space->head.native));
    EXPECT_EQ(view->size(), QSize(184, 36));
    auto geometryOf = [](void* native) {
        return qobject_cast<QWidget*>(static_cast<QObject*>(native))->geometry();
    };
    EXPECT_EQ(geometryOf(label->head.native), QRect(0, 8, 80, 17));
    EXPECT_EQ(geometryOf(select->head.native), QRect(84, 6, 100, 25));
    EXPECT_EQ(ovGetUIElementParent(&label->head), &space->head);
    ovDelete(space);
}

} // namespace
