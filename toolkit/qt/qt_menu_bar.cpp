// The window menu bar of toolkit/menu_bar.h as a QMenuBar over the window's top edge.
#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcut>

#include "toolkit/menu_bar.h"
#include "toolkit/qt/qt_window.h"

namespace {

// Alt alone must never move the focus to the bar: the canvas uses Alt held with the wheel and
// the arrows, and a focused bar would swallow the next letter as menu navigation. Alt with a
// menu's letter, and F10, open a menu as on the desktop.
class NoAltNavigationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QString titleOf(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

class MenuBar : public QMenuBar {
public:
    MenuBar(const OvMenuBarTable* table, QWidget* parent) : QMenuBar(parent), table(table) {
        setNativeMenuBar(false);
        auto* style = new NoAltNavigationStyle;
        style->setParent(this);
        setStyle(style);
        for (int32_t m = 0; m < table->menuCount; m++)
            menus.append(addMenu(QString()));
        for (uint64_t i = 0; i < table->itemCount; i++) {
            const OvMenuBarItem& item = table->items[i];
            QMenu* menu = item.menu >= 0 && item.menu < menus.size() ? menus[item.menu] : nullptr;
            if (!menu || !item.action) {
                if (menu) menu->addSeparator();
                actions.append(nullptr);
                continue;
            }
            QAction* action = menu->addAction(QString());
            void (*run)() = item.action;
            QObject::connect(action, &QAction::triggered, action, [run] { run(); });
            actions.append(action);
        }
        // F10 opens the first menu of the active window's bar, the canvas has no use for it.
        auto* openFirst = new QShortcut(QKeySequence(Qt::Key_F10), this);
        openFirst->setContext(Qt::WindowShortcut);
        QObject::connect(openFirst, &QShortcut::activated, this, [this] {
            if (!menus.isEmpty()) setActiveAction(menus.first()->menuAction());
        });
        relabel();
        all().append(this);
    }
    ~MenuBar() override { all().removeAll(this); }

    void relabel() {
        for (int32_t m = 0; m < menus.size(); m++)
            menus[m]->setTitle(titleOf(table->menuTitle ? table->menuTitle(m) : ""));
        for (uint64_t i = 0; i < table->itemCount; i++) {
            QAction* action = actions[qsizetype(i)];
            if (!action) continue;
            const OvMenuBarItem& item = table->items[i];
            QString text = titleOf(table->itemTitle ? table->itemTitle(item.title) : "");
            if (item.keyText && *item.keyText)
                text += QLatin1Char('\t') + QString::fromUtf8(item.keyText);
            action->setText(text);
        }
    }

    bool trigger(uint64_t index) {
        if (index >= uint64_t(actions.size()) || !actions[qsizetype(index)]) return false;
        actions[qsizetype(index)]->trigger();
        return true;
    }

    static QList<MenuBar*>& all() {
        static QList<MenuBar*> bars;
        return bars;
    }

private:
    const OvMenuBarTable* table;
    QList<QMenu*> menus;
    QList<QAction*> actions; // one per item, null for separators
};

MenuBar* barOf(const OvWindow* window) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    return widget ? static_cast<MenuBar*>(widget->menuBar.data()) : nullptr;
}

} // namespace

void ovSetWindowMenuBar(OvWindow* window, const OvMenuBarTable* table) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    if (!widget) return;
    if (widget->menuBar) delete widget->menuBar.data();
    if (table) {
        auto* bar = new MenuBar(table, widget);
        widget->menuBar = bar;
        bar->show();
    }
    widget->fitContent();
}

double ovGetWindowMenuBarHeight(const OvWindow* window) {
    OvQtNativeWindow* widget = ovQtWindowWidgetOf(window);
    return widget && widget->menuBar ? widget->menuBar->height() : 0;
}

/*
 * Titles of another script may need a taller bar (the CJK fonts' lines are higher than the
 * Latin ones): a bar left at its old height hides every menu behind its extension button,
 * so each window fits its bar and content again.
 */
void ovRelabelMenuBars() {
    for (MenuBar* bar : MenuBar::all()) {
        bar->relabel();
        if (auto* widget = dynamic_cast<OvQtNativeWindow*>(bar->parentWidget()))
            widget->fitContent();
    }
}

bool ovTriggerWindowMenuItem(OvWindow* window, uint64_t index) {
    MenuBar* bar = barOf(window);
    return bar && bar->trigger(index);
}
