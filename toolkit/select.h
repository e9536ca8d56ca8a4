// Selects: a pop-up button that shows one of its entries, which are menu items. Choosing an
// entry sends command 11 for it (its own reaction, else the select's). The native select is
// made in toolkit/qt/.
#pragma once
#include <cstdint>

#include "foundation/list.h"
#include "foundation/runtime.h"
#include "toolkit/font.h"
#include "toolkit/ui_element.h"

struct OvMenuItem;

// Pooled, uncounted (ovDelete); element type 11.
struct OvSelect {
    Ov_UIElement head; //
    OvList entries;    // OvMenuItem*, owned
    OvFont* font;      // retained; the system font at the system size
};

extern OvTypeInfo ovSelectType;

// Records: destruction deletes every entry and releases the font.
void ovInitSelectRecord(OvSelect* select, void* native);
void ovDestructSelect(void* select);
OvMenuItem* ovGetSelectItemAt(OvSelect* select, uint64_t index); // null out of range

// toolkit/qt/: frame {0, 0, width, 25}.
OvSelect* ovNewSelect(double width);
void ovAddSelectMenuItem(OvSelect* select, OvMenuItem* item, OvMenuItem* before);
// Shows the entry without sending anything; nothing for an item that is no entry, or an
// index out of range.
void ovSelectSelectItem(OvSelect* select, OvMenuItem* item);
void ovSelectSelectIndex(OvSelect* select, uint64_t index);
void ovSetSelectEnabled(OvSelect* select, bool enabled);
void ovSetSelectVisible(OvSelect* select, bool visible);
// The native row of an entry follows its renamed title.
void ovRenameSelectEntryNative(OvSelect* select, OvMenuItem* item);
