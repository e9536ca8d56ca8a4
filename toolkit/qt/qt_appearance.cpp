// System colours and the light or dark appearance, read from the application palette.
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

namespace {

void fillFromQColor(OvColor* color, const QColor& source) {
    QColor rgb = source.toRgb();
    ovFillColor(color, static_cast<float>(rgb.redF()), static_cast<float>(rgb.greenF()),
                static_cast<float>(rgb.blueF()), 1);
}

/*
 * Before there is an application there is no palette; the fallbacks are the colours a
 * light desktop shows.
 */
void fillPaletteColor(OvColor* color, QPalette::ColorRole role, const OvColor& fallback) {
    if (!ovQtHasGuiApplication()) {
        *color = fallback;
        return;
    }
    fillFromQColor(color, QGuiApplication::palette().color(QPalette::Active, role));
}

} // namespace

void ovFillLabelColor(OvColor* color) {
    fillPaletteColor(color, QPalette::WindowText, OvColor{0, 0, 0, 1});
}

void ovFillLinkColor(OvColor* color) {
    fillPaletteColor(color, QPalette::Link, OvColor{0, 0, 1, 1});
}

// Qt before 6.6 has no accent role; the selection highlight is the desktop's accent.
void ovFillAccentColor(OvColor* color) {
    fillPaletteColor(color, QPalette::Highlight, OvColor{0, 0, 1, 1});
}

/*
 * Desktops have no appearance switch as such: a window background darker than mid grey
 * is taken as the dark appearance.
 */
uint32_t ovGetSkinForCurrentAppearance() {
    if (!ovQtHasGuiApplication()) return 1;
    QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    return window.lightness() < 128 ? 2 : 1;
}
