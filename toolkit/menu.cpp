/*
 * Holds the record side of menus: ownership, parent links and item order. Ownership runs
 * downwards, from menu to items to submenus, so deleting one menu takes the whole tree below it
 * along. Insertion and index lookup share one function that finds the container's list, which lets
 * menus and selects use the same code.
 */
#include "toolkit/menu.h"

#include "toolkit/select.h"

OvTypeInfo ovMenuType = OV_TYPE_INFO(OvMenu, ovDestructMenu, 0);
OvTypeInfo ovMenuItemType = OV_TYPE_INFO(OvMenuItem, ovDestructMenuItem, 0);

namespace {

constexpr OvRect unitRect = {{0, 0}, {1, 1}};

} // namespace

void ovDeleteMenuItems(OvList* list) {
    OvListIterator it;
    ovInitListIterator(&it, list);
    // Deleting an item does not unlink it here, so the list holds dangling pointers until it is
    // cleared below.
    while (ovIterateListForward(&it))
        ovDelete(ovGetListCurrent(&it));
    ovClearList(list);
}

void ovInitMenuRecord(OvMenu* menu, void* native, Ov_UIElement* parent) {
    ovInitUIElement(&menu->head, OV_UI_MENU, native);
    menu->head.parent = parent;
    ovInitList(&menu->items);
}

void ovDestructMenu(void* record) {
    auto* menu = static_cast<OvMenu*>(record);
    ovDeleteMenuItems(&menu->items);
    ovClearUIElement(&menu->head);
}

void ovInitMenuItemRecord(OvMenuItem* item, void* native, OvMenu* submenu) {
    ovInitUIElement(&item->head, OV_UI_MENU_ITEM, native);
    item->submenu = submenu;
}

void ovDestructMenuItem(void* record) {
    auto* item = static_cast<OvMenuItem*>(record);
    if (item->submenu) {
        ovDetachMenuItemSubmenuNative(item);
        ovDelete(item->submenu);
        item->submenu = nullptr;
    }
    ovClearUIElement(&item->head);
}

OvList* ovGetMenuChildList(Ov_UIElement* container) {
    if (!container) return nullptr;
    // The cast relies on head being the first member of OvMenu.
    if (container->type == OV_UI_MENU) return &reinterpret_cast<OvMenu*>(container)->items;
    if (container->type == OV_UI_SELECT) return &reinterpret_cast<OvSelect*>(container)->entries;
    return nullptr;
}

uint64_t ovGetChildIndex(Ov_UIElement* container, const OvMenuItem* item) {
    OvList* list = ovGetMenuChildList(container);
    if (!list) return 0;
    uint64_t index = 0;
    OvListIterator it;
    ovInitListIterator(&it, list);
    while (ovIterateListForward(&it)) {
        if (ovGetListCurrent(&it) == item) return index;
        index++;
    }
    // With three items, the second gives 1 and an absent one 3.
    return index;
}

void ovInsertMenuChild(Ov_UIElement* container, OvMenuItem* item, OvMenuItem* before) {
    OvList* list = ovGetMenuChildList(container);
    if (!list || !item) return;
    OvListIterator it;
    ovInitListIterator(&it, list);
    // A failed search may have moved the iterator, so it is started afresh; adding before a fresh
    // iterator appends. The item must not still be in another list, or both containers would
    // delete it.
    if (!before || !ovLocateListContent(&it, before)) ovInitListIterator(&it, list);
    ovAddListBefore(&it, item);
    item->head.parent = container;
}

uint64_t ovGetMenuItemCount(const OvMenu* menu) {
    return ovGetListCount(&menu->items);
}

OvRect ovGetMenuRect(const OvMenu*) {
    return unitRect;
}

OvRect ovGetMenuItemRect(const OvMenuItem*) {
    return unitRect;
}
