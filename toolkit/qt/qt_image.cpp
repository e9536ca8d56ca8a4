// Platform images on Qt: a QImage per image set variant, premultiplied RGBA, top row first.
#include <QImage>

#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

/*
 * Float images keep their bottom row first, a QImage its top row first: the bytes are
 * written flipped. An image without area gives a null QImage, still a distinct object to
 * release.
 */
void* ovNewPlatformImageWithFloatImage(const OvFloatImage* image) {
    if (image->width == 0 || image->height == 0) return new QImage();
    auto* platform = new QImage(static_cast<int>(image->width), static_cast<int>(image->height),
                                QImage::Format_RGBA8888_Premultiplied);
    if (platform->isNull()) return platform;
    // 32-bit rows are never padded, so the bits are one run of width x 4 byte rows.
    ovFillUInt8ArrayWithFloatImage(image, platform->bits(), true, OV_PIXEL_RGBA_PREMULTIPLIED);
    return platform;
}

void ovReleasePlatformImage(void* platformImage) {
    delete static_cast<QImage*>(platformImage);
}
