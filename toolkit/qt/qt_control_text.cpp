/*
 * Turns the toolkit's texts, fonts, colours and alignments into their Qt forms, and Qt text back
 * into a toolkit string. The functions that style a widget do nothing for a null one, so callers
 * can pass a failed lookup straight on.
 */
#include "toolkit/qt/qt_control_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/space.h"

#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/system_services.h"

namespace {

// Clamps to 0..1 and rounds: 0.5 gives 127.5, so 128, and 1.7 gives 255. NaN and both infinities
// give 0.
int byteOf(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(double(v), 0.0, 1.0) * 255.0));
}

} // namespace

QString ovQtTextOf(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

QString ovQtTitleOf(const char* text) {
    QString title = ovQtTextOf(text);
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return title;
}

void ovQtApplyFont(QWidget* widget, const OvFont* font) {
    if (!widget || !font) return;
    if (const QFont* native = ovQtFontOf(font)) widget->setFont(*native);
}

void ovQtReplaceFont(QWidget* widget, OvFont** held, OvFont* font) {
    ovQtApplyFont(widget, font);
    // Retained before the old one is released, so that passing the font already held cannot free
    // it in between.
    if (font) ovRetain(font);
    if (*held) ovRelease(*held);
    *held = font;
}

void ovQtApplyTextColor(QWidget* widget, QPalette::ColorRole role, const OvColor* color) {
    if (!widget) return;
    QColor qt;
    if (color) {
        qt = QColor(byteOf(color->red), byteOf(color->green), byteOf(color->blue),
                    byteOf(color->alpha));
    } else {
        // The label colour is read now and stored as a fixed value; following a later theme change
        // takes another call.
        std::unique_ptr<OvQtNativeColor> label(static_cast<OvQtNativeColor*>(ovNewLabelQtColor()));
        qt = label->color;
    }
    QPalette palette = widget->palette();
    palette.setColor(role, qt);
    widget->setPalette(palette);
}

OvString* ovQtNewString(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    auto* bytes = static_cast<char*>(ovMallocOrNull(size_t(utf8.size()) + 1));
    if (!bytes) return ovNewString();
    // The extra byte copies the terminating zero QByteArray keeps after its data; the length
    // passed on leaves it out.
    std::memcpy(bytes, utf8.constData(), size_t(utf8.size()) + 1);
    return ovNewStringWithMutableUTF8Buffer(bytes, utf8.size(), std::free);
}

Qt::Alignment ovQtElementTextAlignment(const Ov_UIElement* element, int32_t alignment) {
    return ovGetQtTextAlignment(alignment, ovIsSpaceRightToLeft(ovGetEnclosingSpace(element)));
}
