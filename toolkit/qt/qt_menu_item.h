// The native menu item: an action that keeps its title apart from the key it shows, so that
// a select's row and a rename see the title alone.
#pragma once
#include <QAction>

#include "toolkit/menu.h"

class OvQtNativeMenuItem : public QAction {
public:
    OvQtNativeMenuItem();
    // The record, from the tie; null once it let go.
    OvMenuItem* qtMenuItem() const;
    void showTitle(const QString& text);

    QString title;   // as given, '&' not yet doubled
    QString keyText; // "Ctrl+Shift+C", or empty
};

OvQtNativeMenuItem* ovQtMenuItemOf(const OvMenuItem* item); // null for null
