// Pop-up menus and their items. Choosing an item sends command 11 for it; since an item's
// parent is its menu (or select), a reaction there serves every item without one of its own.
// An item may open a submenu, which it owns. The native menus are made in toolkit/qt/.
#pragma once
#include <cstdint>

#include "foundation/list.h"
#include "foundation/rect.h"
#include "foundation/runtime.h"
#include "toolkit/key_stroke.h"
#include "toolkit/ui_element.h"

// Pooled, uncounted (ovDelete); element type 5.
struct OvMenu {
    Ov_UIElement head; // parent: the element given at creation, none for ovNewMenu
    OvList items;      // OvMenuItem*, owned
};

// Pooled, uncounted (ovDelete); element type 6.
struct OvMenuItem {
    Ov_UIElement head; // parent: the menu or select it was added to
    OvMenu* submenu;   // owned, or null; its own parent stays none
};

extern OvTypeInfo ovMenuType;
extern OvTypeInfo ovMenuItemType;

// Records. Destroying a menu deletes its items; destroying an item deletes its submenu.
void ovInitMenuRecord(OvMenu* menu, void* native, Ov_UIElement* parent);
void ovDestructMenu(void* menu);
void ovInitMenuItemRecord(OvMenuItem* item, void* native, OvMenu* submenu);
void ovDestructMenuItem(void* item);

// The item list of a menu or select (null for other elements); an item's index in it (the
// count when it is not there); the record's insertion before an item (at the end when that
// is null or not in the list), which makes the container the item's parent.
OvList* ovGetMenuChildList(Ov_UIElement* container);
uint64_t ovGetChildIndex(Ov_UIElement* container, const OvMenuItem* item);
void ovInsertMenuChild(Ov_UIElement* container, OvMenuItem* item, OvMenuItem* before);
uint64_t ovGetMenuItemCount(const OvMenu* menu);
void ovDeleteMenuItems(OvList* list);             // deletes every item and empties the list
OvRect ovGetMenuRect(const OvMenu* menu);         // {0, 0, 1, 1}
OvRect ovGetMenuItemRect(const OvMenuItem* item); // {0, 0, 1, 1}

// toolkit/qt/.
OvMenu* ovNewMenu();
// Inserts natively and in the record at the same place, before the item or at the end.
void ovAddMenuItem(OvMenu* menu, OvMenuItem* item, OvMenuItem* before);
// Pops the menu up at the screen position (y up), nothing chosen beforehand; returns when it
// closed.
void ovPresentMenu(OvMenu* menu, double x, double y);
// With a key stroke (the caller keeps it), the key shows beside the title; it is not bound:
// the program's shortcuts do that.
OvMenuItem* ovNewMenuItem(const char* text, const OvKeyStroke* keyStroke);
OvMenuItem* ovNewMenuSeparator();
OvMenuItem* ovNewMenuItemWithSubmenu(const char* text, OvMenu* submenu); // takes the submenu
void ovSetMenuItemText(OvMenuItem* item, const char* text);              // the submenu's title too
void ovSetMenuItemState(OvMenuItem* item, int32_t state);                // a check mark when not 0
// The native side lets go of the submenu before the record deletes it.
void ovDetachMenuItemSubmenuNative(OvMenuItem* item);
