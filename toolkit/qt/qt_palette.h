// Palettes: the light and dark ones a window can be given, and the palette that system colours
// are read from while a view paints (the view's own, so that a dark window paints dark).
#pragma once
#include <QColor>
#include <QObject>
#include <QPalette>

// The native object of a colour.
class OvQtNativeColor : public QObject {
public:
    explicit OvQtNativeColor(const QColor& color) : color(color) {}
    QColor color;
};

const QPalette& ovQtLightPalette();
const QPalette& ovQtDarkPalette();

// While it lives, the system colours (window background, label, link, accent) and the
// appearance come from this palette instead of the application's.
class OvQtPaletteScope {
public:
    explicit OvQtPaletteScope(const QPalette& palette);
    ~OvQtPaletteScope();
    OvQtPaletteScope(const OvQtPaletteScope&) = delete;
    OvQtPaletteScope& operator=(const OvQtPaletteScope&) = delete;

private:
    const QPalette* previous;
};
