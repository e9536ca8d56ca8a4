#include "toolkit/qt/qt_cursor.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <cmath>

#include "toolkit/application.h"
#include "toolkit/cursor.h"
#include "toolkit/mouse_hiding.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

namespace {

struct PointerState {
    QPointer<OvQtNativeCursor> chosen; // the program's cursor, null for the arrow
    bool hiddenUntilMoved = false;
    QPointF hiddenAt;         // the pointer's global place when it was hidden until moved
    bool overrideSet = false; // one override cursor of ours is on Qt's stack
};
PointerState pointer;

bool hiddenByFlag() {
    return ovGetApplication() && !ovIsMouseCursorVisible();
}

/*
 * Qt keeps a stack of override cursors; the program keeps one entry on it and changes that,
 * so that hiding and choosing cursors never leave stale entries behind.
 */
void apply() {
    if (!ovQtHasGuiApplication()) return;
    bool hidden = pointer.hiddenUntilMoved || hiddenByFlag();
    if (!hidden && !pointer.chosen) {
        if (pointer.overrideSet) QGuiApplication::restoreOverrideCursor();
        pointer.overrideSet = false;
        return;
    }
    QCursor cursor = hidden ? QCursor(Qt::BlankCursor) : pointer.chosen->cursor;
    if (pointer.overrideSet)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    pointer.overrideSet = true;
}

double screenScale() {
    if (!ovQtHasGuiApplication()) return 1;
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->devicePixelRatio() : 1;
}

} // namespace

/*
 * The picture is made at the screen's pixel ratio, so that it stays sharp where a point
 * covers several pixels; the hot spot counts in points from the top left.
 */
void* ovNewCursor(OvImageSet* set, double hotSpotX, double hotSpotY) {
    if (!set || !ovQtHasGuiApplication()) return nullptr;
    double scale = screenScale();
    auto width = static_cast<uint32_t>(std::lround(double(set->baseWidth) * scale));
    auto height = static_cast<uint32_t>(std::lround(double(set->baseHeight) * scale));
    uint32_t skin = set->tintMode == 0 ? OV_SKIN_AS_GIVEN : ovGetSkinForCurrentAppearance();
    QPixmap pixmap;
    if (void* image = ovGetImageSetPlatformImage(set, width, height, skin, 0, false))
        pixmap = QPixmap::fromImage(*ovQtImageOf(image));
    pixmap.setDevicePixelRatio(scale);
    return new OvQtNativeCursor(QCursor(pixmap, static_cast<int>(std::lround(hotSpotX)),
                                        static_cast<int>(std::lround(hotSpotY - 1))));
}

void ovSetCursor(void* cursor) {
    pointer.chosen = static_cast<OvQtNativeCursor*>(cursor);
    apply();
}

void ovHideMouseUntilMovement(bool hide) {
    pointer.hiddenUntilMoved = hide;
    if (hide && ovQtHasGuiApplication()) pointer.hiddenAt = QCursor::pos();
    apply();
}

void ovQtNoteMouseMoved(QPointF globalPos) {
    if (!pointer.hiddenUntilMoved || globalPos.toPoint() == pointer.hiddenAt.toPoint()) return;
    pointer.hiddenUntilMoved = false;
    apply();
}

void ovShowMouse() {
    if (ovIsMouseCursorVisible()) return;
    ovSetMouseCursorVisibleFlag(true);
    apply();
}

void ovHideMouse() {
    if (!ovIsMouseCursorVisible()) return;
    ovSetMouseCursorVisibleFlag(false);
    apply();
}

void ovWarpMouseToElementCenter(Ov_UIElement* element) {
    if (!element || !ovQtHasGuiApplication()) return;
    OvRect rect = ovGetUIElementRectAbsolute(element);
    QCursor::setPos(
        ovQtGlobalPosOf({rect.pos.x + rect.size.width / 2, rect.pos.y + rect.size.height / 2}));
}
