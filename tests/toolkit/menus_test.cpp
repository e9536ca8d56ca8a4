#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <string>
#include <vector>

#include "tests/support/control_window.h"
#include "toolkit/select.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

using vexotest::widgetOf;

std::vector<std::string> seen;

void note(OvReaction r) {
    auto* element = static_cast<Ov_UIElement*>(r.uiElement);
    seen.push_back(std::to_string(r.command) + " " + static_cast<const char*>(r.controller) +
                   " on " + std::to_string(element->type));
}

std::vector<std::string> actionTexts(OvMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* action : widgetOf<QMenu>(menu)->actions())
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

std::vector<OvMenuItem*> recordItems(OvList* list) {
    std::vector<OvMenuItem*> items;
    OvListIterator it;
    ovInitListIterator(&it, list);
    while (ovIterateListForward(&it))
        items.push_back(static_cast<OvMenuItem*>(ovGetListCurrent(&it)));
    return items;
}

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { seen.clear(); }
    void TearDown() override { vexotest::flushReleasedViews(); }
};

// Insertion before an item lands at the same place natively and in the record; before an
// item the menu does not hold, at the end. Keys show in the Linux form and are not bound.
TEST_F(MenusTest, ItemsGoWhereAskedAndShowTheirKeys) {
    OvMenu* menu = ovNewMenu();
    OvKeyStroke copy = {8, OV_KEY_MODIFIER_COMMAND};
    OvKeyStroke saveAs = {1, OV_KEY_MODIFIER_COMMAND | OV_KEY_MODIFIER_SHIFT};
    OvMenuItem* one = ovNewMenuItem("Copy", &copy);
    OvMenuItem* two = ovNewMenuItem("Save As", &saveAs);
    OvMenuItem* three = ovNewMenuItem("Fish & Chips", nullptr);
    OvMenuItem* stranger = ovNewMenuItem("Elsewhere", nullptr);
    ovAddMenuItem(menu, one, nullptr);
    ovAddMenuItem(menu, two, nullptr);
    ovAddMenuItem(menu, three, two);
    ovAddMenuItem(menu, ovNewMenuSeparator(), stranger);
    EXPECT_EQ(actionTexts(menu), (std::vector<std::string>{"Copy\tCtrl+C", "Fish && Chips",
                                                           "Save As\tCtrl+Shift+S", "-"}));
    std::vector<OvMenuItem*> items = recordItems(&menu->items);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], one);
    EXPECT_EQ(items[1], three);
    EXPECT_EQ(items[2], two);
    EXPECT_EQ(ovGetChildIndex(&menu->head, two), 2u);
    EXPECT_EQ(ovGetChildIndex(&menu->head, stranger), 4u);
    EXPECT_EQ(ovGetMenuItemCount(menu), 4u);
    EXPECT_EQ(ovGetUIElementParent(&three->head), &menu->head);
    for (QAction* action : widgetOf<QMenu>(menu)->actions())
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    ovDelete(stranger);
    ovDelete(menu);
}

// Choosing an item runs its own reaction, else its menu's, with the menu as the element;
// a submenu keeps its items' commands to itself and follows its item's name.
TEST_F(MenusTest, ChoicesClimbToTheMenuAndSubmenusFollowTheirItem) {
    OvMenu* menu = ovNewMenu();
    OvMenu* submenu = ovNewMenu();
    OvMenuItem* own = ovNewMenuItem("Own", nullptr);
    OvMenuItem* plain = ovNewMenuItem("Plain", nullptr);
    OvMenuItem* inner = ovNewMenuItem("Inner", nullptr);
    ovAddMenuItem(submenu, inner, nullptr);
    OvMenuItem* opener = ovNewMenuItemWithSubmenu("File", submenu);
    ovAddMenuItem(menu, own, nullptr);
    ovAddMenuItem(menu, plain, nullptr);
    ovAddMenuItem(menu, opener, nullptr);
    ovAddUIReaction(&own->head, OV_UI_PRESSED, note, const_cast<char*>("own"));
    ovAddUIReaction(&menu->head, OV_UI_PRESSED, note, const_cast<char*>("menu"));
    widgetOf<QAction>(own)->trigger();
    widgetOf<QAction>(plain)->trigger();
    widgetOf<QAction>(inner)->trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"11 own on 6", "11 menu on 5"}));
    EXPECT_EQ(widgetOf<QAction>(opener)->menu(), widgetOf<QMenu>(submenu));
    ovSetMenuItemText(opener, "Document");
    EXPECT_EQ(widgetOf<QMenu>(submenu)->title(), "Document");
    EXPECT_EQ(widgetOf<QAction>(opener)->text(), "Document");
    ovDelete(menu); // the submenu goes with its item
}

// A select's rows mirror its entries, separators included; an entry without a reaction runs
// the select's with the select as the element; the program's choice sends nothing, and bad
// items or indices change nothing.
TEST_F(MenusTest, SelectsMirrorTheirEntries) {
    OvSelect* select = ovNewSelect(120);
    OvMenuItem* small = ovNewMenuItem("Small", nullptr);
    OvMenuItem* large = ovNewMenuItem("Large", nullptr);
    OvMenuItem* huge = ovNewMenuItem("Huge", nullptr);
    OvMenuItem* outside = ovNewMenuItem("Outside", nullptr);
    ovAddSelectMenuItem(select, small, nullptr);
    ovAddSelectMenuItem(select, large, nullptr);
    ovAddSelectMenuItem(select, ovNewMenuSeparator(), large);
    ovAddSelectMenuItem(select, huge, outside);
    auto* combo = widgetOf<QComboBox>(select);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), "Small");
    EXPECT_TRUE(combo->itemText(1).isEmpty());
    EXPECT_EQ(combo->itemText(2), "Large");
    EXPECT_EQ(combo->itemText(3), "Huge");
    EXPECT_EQ(ovGetSelectItemAt(select, 3), huge);
    EXPECT_EQ(ovGetSelectItemAt(select, 4), nullptr);
    OvRect frame = ovGetUIElementNativeRect(&select->head);
    EXPECT_EQ(frame.size.height, 25);

    ovAddUIReaction(&select->head, OV_UI_PRESSED, note, const_cast<char*>("select"));
    ovAddUIReaction(&huge->head, OV_UI_PRESSED, note, const_cast<char*>("huge"));
    ovSelectSelectItem(select, large);
    EXPECT_EQ(combo->currentIndex(), 2);
    ovSelectSelectItem(select, outside);
    ovSelectSelectIndex(select, 9);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(seen.empty());
    emit combo->activated(2);
    emit combo->activated(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"11 select on 11", "11 huge on 6"}));
    ovSetMenuItemText(large, "Larger");
    EXPECT_EQ(combo->itemText(2), "Larger");
    ovDelete(outside);
    ovDelete(select);
}

} // namespace
