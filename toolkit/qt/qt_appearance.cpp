// System colours and the light or dark appearance, read from the palette in force: the one of
// the view being painted, else the application's.
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <memory>

#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/system_services.h"

namespace {

// Palette of the innermost OvQtPaletteScope alive, or null outside any scope. It is borrowed,
// never owned.
const QPalette* drawingPalette = nullptr;

// Converts to RGB first, since a palette colour may be held in another colour model. The source's
// alpha is dropped: the result is always opaque.
void fillFromQColor(OvColor* color, const QColor& source) {
    QColor rgb = source.toRgb();
    ovFillColor(color, static_cast<float>(rgb.redF()), static_cast<float>(rgb.greenF()),
                static_cast<float>(rgb.blueF()), 1);
}

// Looked up anew on each call, so a changed application palette shows in the next colour asked
// for.
QPalette currentPalette() {
    return drawingPalette ? *drawingPalette : QGuiApplication::palette();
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
    // The Active group is read whatever the window's state, so these colours stay the same when a
    // window loses focus.
    fillFromQColor(color, currentPalette().color(QPalette::Active, role));
}

} // namespace

// Keeps the address of the palette, not a copy: the palette must outlive the scope. The outer
// palette is remembered before it is replaced, so scopes can nest, provided they end in reverse
// order.
OvQtPaletteScope::OvQtPaletteScope(const QPalette& palette) : previous(drawingPalette) {
    drawingPalette = &palette;
}

OvQtPaletteScope::~OvQtPaletteScope() {
    drawingPalette = previous;
}

/*
 * The light palette is the one Fusion is drawn for.
 */
const QPalette& ovQtLightPalette() {
    static const QPalette light = [] {
        // The style is needed only while its palette is copied out. The factory returns null when
        // it has no such style, and a default QPalette then stands in.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        return fusion ? fusion->standardPalette() : QPalette();
    }();
    return light;
}

// Built once, on the first call. The reference stays good afterwards, so a palette scope can hold
// on to it.
const QPalette& ovQtDarkPalette() {
    static const QPalette dark = [] {
        QPalette p;
        const QColor window(50, 50, 52), base(30, 30, 32), text(236, 236, 236);
        const QColor accent(64, 128, 216), disabled(128, 128, 128);
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::AlternateBase, window);
        p.setColor(QPalette::ToolTipBase, base);
        p.setColor(QPalette::ToolTipText, text);
        p.setColor(QPalette::PlaceholderText, disabled);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Button, window);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::BrightText, QColor(255, 96, 96));
        p.setColor(QPalette::Light, QColor(72, 72, 76));
        p.setColor(QPalette::Midlight, QColor(62, 62, 66));
        p.setColor(QPalette::Mid, QColor(40, 40, 42));
        p.setColor(QPalette::Dark, QColor(24, 24, 26));
        p.setColor(QPalette::Shadow, QColor(0, 0, 0));
        p.setColor(QPalette::Link, QColor(96, 170, 240));
        p.setColor(QPalette::LinkVisited, QColor(160, 128, 224));
        p.setColor(QPalette::Highlight, accent);
        p.setColor(QPalette::HighlightedText, text);
        // The calls above name no colour group and so set every group, Disabled included. This
        // loop has to come after them, or the grey would be overwritten.
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, disabled);
        return p;
    }();
    return dark;
}

void ovFillWindowBackgroundColor(OvColor* color) {
    fillPaletteColor(color, QPalette::Window, OvColor{1, 1, 1, 1});
}

void ovFillLabelColor(OvColor* color) {
    fillPaletteColor(color, QPalette::WindowText, OvColor{0, 0, 0, 1});
}

void ovFillLinkColor(OvColor* color) {
    fillPaletteColor(color, QPalette::Link, OvColor{0, 0, 1, 1});
}

/*
 * Qt before 6.6 has no accent role; the selection highlight is the desktop's accent.
 */
void ovFillAccentColor(OvColor* color) {
    fillPaletteColor(color, QPalette::Highlight, OvColor{0, 0, 1, 1});
}

namespace {

// Works without an application too, because the fill functions then supply their fallbacks. Each
// call allocates a new object that the caller owns.
void* newNativeColor(void (*fill)(OvColor*)) {
    OvColor color;
    fill(&color);
    return ovNewQtColorWithColor(&color, nullptr);
}

} // namespace

void* ovNewWindowBackgroundQtColor() {
    return newNativeColor(ovFillWindowBackgroundColor);
}

void* ovNewLabelQtColor() {
    return newNativeColor(ovFillLabelColor);
}

void* ovNewLinkQtColor() {
    return newNativeColor(ovFillLinkColor);
}

void* ovNewAccentQtColor() {
    return newNativeColor(ovFillAccentColor);
}

// With a base, the colour is blended over it first; without one, its own alpha goes into the
// result.
void* ovNewQtColorWithColor(const OvColor* color, const OvColor* base) {
    OvColor result = *color;
    if (base) ovBlendColors(&result, base, color, OV_BLEND_OVER, 1, false, 1.0f, false);
    // QColor expects components from 0 to 1, so 1.2 becomes 1 and -0.1 becomes 0.
    auto unit = [](float v) { return std::clamp(double(v), 0.0, 1.0); };
    return new OvQtNativeColor(QColor::fromRgbF(unit(result.red), unit(result.green),
                                                unit(result.blue), unit(result.alpha)));
}

/*
 * Desktops have no appearance switch as such: a window background darker than mid grey
 * is taken as the dark appearance.
 */
uint32_t ovGetSkinForCurrentAppearance() {
    if (!ovQtHasGuiApplication()) return 1;
    QColor window = currentPalette().color(QPalette::Active, QPalette::Window);
    // Lightness runs from 0 to 255. The dark palette's window (50, 50, 52) has about 51 and gives
    // 2; white has 255 and gives 1, as does exactly 128.
    return window.lightness() < 128 ? 2 : 1;
}
