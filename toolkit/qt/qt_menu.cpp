// Menus on Qt: a QMenu of actions. Keys are shown in the Linux form after a tab and never
// bound, so that no action shortcut competes with the program's own shortcuts.
#include <QMenu>

#include "foundation/string.h"
#include "toolkit/keyboard.h"
#include "toolkit/qt/qt_control_text.h"
#include "toolkit/qt/qt_menu_item.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/select.h"

namespace {

// Pairs each menu and menu item record with a QMenu or an action. The record reaches its widget
// through head.native, and the widget finds its record again through ovQtElementOfObject. Choosing
// an action sends the pressed command to the item's record, while changes made through the
// functions here go to the Qt side and, for insertion, to the record's child list too. Key strokes
// only become part of the visible title.
class OvQtNativeMenu : public QMenu {
public:
    OvQtNativeMenu() { setTitle(QStringLiteral("OvLib")); }
    OvMenu* qtMenu() const {
        Ov_UIElement* element = ovQtElementOfObject(this);
        // The type test must precede the cast, which is unchecked; an object with no record, or
        // one of another type, gives null.
        return element && element->type == OV_UI_MENU ? reinterpret_cast<OvMenu*>(element)
                                                      : nullptr;
    }
};

QMenu* menuWidgetOf(const OvMenu* menu) {
    if (!menu) return nullptr;
    return qobject_cast<QMenu*>(static_cast<QObject*>(menu->head.native));
}

/*
 * The modifiers in the order Linux desktops write them, command as Ctrl, option as Alt and
 * control as Meta; the key's character as the layout types it without modifiers.
 */
QString keyTextOf(const OvKeyStroke* stroke) {
    QString text;
    struct Pair {
        uint32_t mask;
        const char* name;
    };
    const Pair pairs[] = {{OV_KEY_MODIFIER_COMMAND, "Ctrl+"},
                          {OV_KEY_MODIFIER_OPTION, "Alt+"},
                          {OV_KEY_MODIFIER_SHIFT, "Shift+"},
                          {OV_KEY_MODIFIER_CONTROL, "Meta+"}};
    // The array order sets the text order, whatever the bits are: command and shift with the S key
    // give "Ctrl+Shift+S".
    for (const Pair& pair : pairs)
        if (ovIsKeyStrokeModifier(stroke, pair.mask)) text += QLatin1String(pair.name);
    // The modifiers are dropped so that Shift cannot change the character, which would otherwise
    // show the shifted symbol after "Shift+".
    OvKeyStroke bare = {stroke->keyCode, 0};
    OvString* character = ovNewKeyStrokeString(&bare);
    text += QString::fromUtf8(ovGetStringUTF8Pointer(character)).toUpper();
    // The string belongs to this function and may go only after its characters have been copied
    // into the text.
    ovDelete(character);
    return text;
}

OvMenuItem* newItem(OvQtNativeMenuItem* action, OvMenu* submenu) {
    auto* item = ovNewStructOf<OvMenuItem>(&ovMenuItemType);
    ovInitMenuItemRecord(item, static_cast<QObject*>(action), submenu);
    return item;
}

} // namespace

OvQtNativeMenuItem::OvQtNativeMenuItem() {
    connect(this, &QAction::triggered, this, [this] {
        // The record is looked up when the action fires and not captured, so an action without a
        // record does nothing.
        if (OvMenuItem* item = qtMenuItem()) ovDispatchUICommand(&item->head, OV_UI_PRESSED);
    });
}

OvMenuItem* OvQtNativeMenuItem::qtMenuItem() const {
    Ov_UIElement* element = ovQtElementOfObject(this);
    return element && element->type == OV_UI_MENU_ITEM ? reinterpret_cast<OvMenuItem*>(element)
                                                       : nullptr;
}

void OvQtNativeMenuItem::showTitle(const QString& text) {
    title = text;
    QString shown = text;
    // QMenu reads a single ampersand as a mnemonic mark, so each is doubled. "Save & Close" with
    // Ctrl+S is set as "Save && Close", a tab and "Ctrl+S"; the title field keeps the text as
    // given.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!keyText.isEmpty()) shown += QLatin1Char('\t') + keyText;
    setText(shown);
}

OvQtNativeMenuItem* ovQtMenuItemOf(const OvMenuItem* item) {
    if (!item) return nullptr;
    return dynamic_cast<OvQtNativeMenuItem*>(static_cast<QObject*>(item->head.native));
}

OvMenu* ovNewMenu() {
    auto* menu = ovNewStructOf<OvMenu>(&ovMenuType);
    ovInitMenuRecord(menu, static_cast<QObject*>(new OvQtNativeMenu), nullptr);
    return menu;
}

/*
 * The native index is taken from the record's list before the record changes, so that both
 * end in the same order.
 */
void ovAddMenuItem(OvMenu* menu, OvMenuItem* item, OvMenuItem* before) {
    QMenu* widget = menuWidgetOf(menu);
    OvQtNativeMenuItem* action = ovQtMenuItemOf(item);
    if (widget && action) {
        QList<QAction*> actions = widget->actions();
        uint64_t index = before ? ovGetChildIndex(&menu->head, before) : actions.size();
        // A null position makes insertAction append. With three actions, an item going before the
        // second child gets index 1 and lands before actions[1]; without a before item the index
        // is 3, so it goes last.
        widget->insertAction(index < uint64_t(actions.size()) ? actions[qsizetype(index)] : nullptr,
                             action);
    }
    ovInsertMenuChild(&menu->head, item, before);
}

void ovPresentMenu(OvMenu* menu, double x, double y) {
    // exec runs its own event loop and returns only when the menu has closed, so item commands can
    // run before this call ends.
    if (QMenu* widget = menuWidgetOf(menu)) widget->exec(ovQtGlobalPosOf({x, y}));
}

OvMenuItem* ovNewMenuItem(const char* text, const OvKeyStroke* keyStroke) {
    auto* action = new OvQtNativeMenuItem;
    // Must be set before showTitle, which builds the shown text from it.
    if (keyStroke) action->keyText = keyTextOf(keyStroke);
    action->showTitle(ovQtTextOf(text));
    return newItem(action, nullptr);
}

OvMenuItem* ovNewMenuSeparator() {
    auto* action = new OvQtNativeMenuItem;
    // A separator has the same action class and record type as other items, so ovAddMenuItem
    // inserts it in the same way.
    action->setSeparator(true);
    return newItem(action, nullptr);
}

OvMenuItem* ovNewMenuItemWithSubmenu(const char* text, OvMenu* submenu) {
    auto* action = new OvQtNativeMenuItem;
    if (QMenu* widget = menuWidgetOf(submenu)) {
        widget->setTitle(ovQtTitleOf(text));
        action->setMenu(widget);
    }
    action->showTitle(ovQtTextOf(text));
    return newItem(action, submenu);
}

void ovSetMenuItemText(OvMenuItem* item, const char* text) {
    OvQtNativeMenuItem* action = ovQtMenuItemOf(item);
    if (!action) return;
    action->showTitle(ovQtTextOf(text));
    // A submenu carries its own title, which has to follow the item's; an item without a submenu
    // gives null here.
    if (QMenu* widget = menuWidgetOf(item->submenu)) widget->setTitle(ovQtTitleOf(text));
    Ov_UIElement* parent = item->head.parent;
    // An item inside a select also has an entry there, which must be renamed separately.
    if (parent && parent->type == OV_UI_SELECT)
        ovRenameSelectEntryNative(reinterpret_cast<OvSelect*>(parent), item);
}

void ovSetMenuItemState(OvMenuItem* item, int32_t state) {
    OvQtNativeMenuItem* action = ovQtMenuItemOf(item);
    if (!action) return;
    // Checkable comes first because only a checkable action shows a mark. Any nonzero state shows
    // as checked, and state 0 leaves the item checkable but unmarked. setChecked does not emit
    // triggered, so no command is sent.
    action->setCheckable(true);
    action->setChecked(state != 0);
}

void ovDetachMenuItemSubmenuNative(OvMenuItem* item) {
    // Only unlinks the submenu from the action: the QMenu is not deleted, and item->submenu is not
    // changed here.
    if (OvQtNativeMenuItem* action = ovQtMenuItemOf(item))
        action->setMenu(static_cast<QMenu*>(nullptr));
}
