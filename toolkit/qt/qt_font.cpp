// Fonts on Qt: an OvFont's native font is a heap QFont sized in pixels, so that the point
// sizes of the interface keep the size they have on a 1x screen.
#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <cmath>

#include "foundation/cstring.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

namespace {

// Used before there is an application object; the common interface size of the desktops.
constexpr double fallbackSystemFontSize = 13;

/*
 * Asks fontconfig which installed family stands in for a missing one (its aliases map
 * "Courier" to a metric-compatible monospace, unknown names to the default sans-serif).
 * Empty when fontconfig has no answer at all.
 */
QString matchFamily(const char* family) {
    QString result;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return result;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    if (match) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            result = QString::fromUtf8(reinterpret_cast<const char*>(name));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

int pixelSizeOf(double size) {
    if (!(size >= 1)) return 1;
    return static_cast<int>(std::lround(std::min(size, 4096.0)));
}

} // namespace

bool ovQtHasGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

/*
 * The system family is taken as the system font itself (bold by flag bit 0, never italic);
 * any other family as asked, or fontconfig's stand-in when the font database lacks it.
 * Weight "regular" unless bold, as the interface expects of a plain family request.
 */
OvFont* ovNewFont(const char* familyName, uint32_t flags, double size) {
    QFont* native = nullptr;
    if (familyName && ovQtHasGuiApplication()) {
        QString family = QString::fromUtf8(familyName);
        QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        if (family == system.family()) {
            native = new QFont(system);
            native->setItalic(false);
        } else {
            if (!QFontDatabase::hasFamily(family)) family = matchFamily(familyName);
            if (!family.isEmpty()) {
                native = new QFont(family);
                native->setItalic((flags & OV_FONT_ITALIC) != 0);
            }
        }
        if (native) {
            native->setWeight((flags & OV_FONT_BOLD) ? QFont::Bold : QFont::Normal);
            native->setPixelSize(pixelSizeOf(size));
        }
    }
    return ovNewFontWithNativeFont(native, familyName, flags, size);
}

void ovReleaseNativeFont(void* nativeFont) {
    delete static_cast<QFont*>(nativeFont);
}

const char* ovGetSystemFontFamilyName() {
    QString family = ovQtHasGuiApplication()
                         ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                         : matchFamily("sans-serif");
    return ovAllocSprintf(true, "%s", family.toUtf8().constData());
}

/*
 * The desktop gives its font size in points at 96 dpi (or in pixels); the interface counts
 * in pixels, so points are turned into the pixels they cover there.
 */
double ovGetSystemFontSize() {
    if (!ovQtHasGuiApplication()) return fallbackSystemFontSize;
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (system.pixelSize() > 0) return system.pixelSize();
    if (system.pointSizeF() > 0) return std::round(system.pointSizeF() * 96 / 72);
    return fallbackSystemFontSize;
}
