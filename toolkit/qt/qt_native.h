// What the platform-neutral records hold as native objects, seen from the Qt side: an
// OvFont's native font is a QFont, an image set variant's platform image a QImage.
#pragma once
#include <QFont>
#include <QImage>

#include "toolkit/font.h"

// Null when the font has no native font.
inline const QFont* ovQtFontOf(const OvFont* font) {
    return static_cast<const QFont*>(font->nativeFont);
}

inline const QImage* ovQtImageOf(const void* platformImage) {
    return static_cast<const QImage*>(platformImage);
}

// True once a QGuiApplication (or QApplication) exists: fonts, palettes and the font
// database need one.
bool ovQtHasGuiApplication();
