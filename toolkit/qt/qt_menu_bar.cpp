// The window menu bar of toolkit/menu_bar.h as a QMenuBar over the window's top edge.
#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

#include "toolkit/menu_bar.h"
#include "toolkit/qt/qt_window.h"

namespace {

// Alt alone must never move the focus to the bar: the interceptor owns every key, and a
// focused bar would swallow the next letter as menu navigation.
class NoAltNavigationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Titles are shown as they are: an ampersand is no mnemonic.
QString plainTitle(const char* text) {
    QString title = QString::fromUtf8(text ? text : "");
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return title;
}

class MenuBar : public QMenuBar {
public:
    MenuBar(const OvMenuBarTable* table, QWidget* parent) : QMenuBar(parent), table(table) {
        setNativeMenuBar(false);
        auto* style = new NoAltNavigationStyle;
        style->setParent(this);
        setStyle(style);
        for (int32_t m = 0; m < table->menuCount; m++) menus.append(addMenu(QString()));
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
        relabel();
        all().append(this);
    }
    ~MenuBar() override { all().removeAll(this); }

    void relabel() {
        for (int32_t m = 0; m < menus.size(); m++)
            menus[m]->setTitle(plainTitle(table->menuTitle ? table->menuTitle(m) : ""));
        for (uint64_t i = 0; i < table->itemCount; i++) {
            QAction* action = actions[qsizetype(i)];
            if (!action) continue;
            const OvMenuBarItem& item = table->items[i];
            QString text = plainTitle(table->itemTitle ? table->itemTitle(item.title) : "");
            if (item.keyText && *item.keyText) text += QLatin1Char('\t') + QString::fromUtf8(item.keyText);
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

void ovRelabelMenuBars() {
    for (MenuBar* bar : MenuBar::all()) bar->relabel();
}

bool ovTriggerWindowMenuItem(OvWindow* window, uint64_t index) {
    MenuBar* bar = barOf(window);
    return bar && bar->trigger(index);
}
