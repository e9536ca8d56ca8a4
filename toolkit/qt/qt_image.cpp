// Platform images on Qt: a QImage per image set variant, premultiplied RGBA, top row first;
// icons of image sets; float images read from QImages and files.
#include "toolkit/qt/qt_image.h"

#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <cmath>

#include "foundation/runtime.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

namespace {

QPainter* currentPainter = nullptr;

uint32_t skinOf(const OvImageSet* set) {
    return set->tintMode == 0 ? OV_SKIN_AS_GIVEN : ovGetSkinForCurrentAppearance();
}

/*
 * Draws the set wherever Qt shows the icon: each size and pixel ratio asks the set for the
 * variant of that many pixels. The engine holds a reference to the set; when Qt drops the
 * icon after the runtime has stopped, the set is gone already.
 */
class ImageSetIconEngine : public QIconEngine {
public:
    ImageSetIconEngine(OvImageSet* set, uint32_t interaction, bool state)
        : set(static_cast<OvImageSet*>(ovRetain(set))), interaction(interaction), state(state) {}
    ~ImageSetIconEngine() override {
        if (ovGetRuntime()) ovRelease(set);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        OvQtPaintingScope scope(painter);
        ovDrawImageSetInRect(
            set, interaction, state,
            {{double(rect.x()), double(rect.y())}, {double(rect.width()), double(rect.height())}});
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State qtState) override {
        return scaledPixmap(size, mode, qtState, 1.0);
    }

    // Qt asks in device pixels; the set is drawn over the points they cover.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State qtState,
                         qreal scale) override {
        if (!(scale > 0)) scale = 1;
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), (QSizeF(size) / scale).toSize()), mode, qtState);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine* clone() const override { return new ImageSetIconEngine(set, interaction, state); }

private:
    OvImageSet* set;
    uint32_t interaction;
    bool state;
};

OvFloatImage* transparentPixel() {
    OvColor clear = {0, 0, 0, 0};
    return ovNewFloatImage(1, 1, &clear);
}

} // namespace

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

OvFloatImage* ovNewFloatImageWithPlatformImage(const void* platformImage) {
    const QImage* source = ovQtImageOf(platformImage);
    if (!source || source->isNull()) return transparentPixel();
    QImage rgba = source->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    auto* image = ovNewFloatImage(static_cast<uint32_t>(rgba.width()),
                                  static_cast<uint32_t>(rgba.height()), nullptr);
    ovFillFloatImageWithUInt8(image, rgba.constBits(), true, OV_PIXEL_RGBA_PREMULTIPLIED);
    return image;
}

/*
 * Only the program's own pictures are read this way; one that cannot be read (missing,
 * damaged, beyond the reader's memory limit) shows as nothing rather than failing.
 */
OvFloatImage* ovNewFloatImageWithFilePath(const char* path) {
    if (!path) return transparentPixel();
    QImageReader reader(QString::fromUtf8(path));
    QImage image = reader.read();
    return ovNewFloatImageWithPlatformImage(&image);
}

// ---------------------------------------------------------------------------------------
// Icons.

QIcon ovQtIconOf(const void* native) {
    auto* holder = static_cast<const OvQtNativeIcon*>(native);
    return holder ? holder->icon : QIcon();
}

/*
 * The bitmap form holds what the set gives at 1x and 2x its base size, each only when the
 * set yields it; the drawn form leaves every size to the set.
 */
void* ovNewQtImageWithImageSet(OvImageSet* set, uint32_t interaction, bool state, bool bitmapOnly) {
    if (!set) return new OvQtNativeIcon(QIcon());
    if (!bitmapOnly)
        return new OvQtNativeIcon(QIcon(new ImageSetIconEngine(set, interaction, state)));
    QIcon icon;
    uint32_t skin = skinOf(set);
    for (uint32_t factor = 1; factor <= 2; factor++) {
        auto width = static_cast<uint32_t>(set->baseWidth * factor);
        auto height = static_cast<uint32_t>(set->baseHeight * factor);
        void* image = ovGetImageSetPlatformImage(set, width, height, skin, interaction, state);
        if (!image || ovQtImageOf(image)->isNull()) continue;
        QPixmap pixmap = QPixmap::fromImage(*ovQtImageOf(image));
        pixmap.setDevicePixelRatio(factor);
        icon.addPixmap(pixmap);
    }
    return new OvQtNativeIcon(icon);
}

OvQtPaintingScope::OvQtPaintingScope(QPainter* painter) : previous(currentPainter) {
    currentPainter = painter;
}

OvQtPaintingScope::~OvQtPaintingScope() {
    currentPainter = previous;
}

QPainter* ovQtCurrentPainter() {
    return currentPainter;
}

/*
 * The rectangle is in the painter's own coordinates. Its pixel size follows the painter's
 * horizontal scale and the device's pixel ratio, so that the variant drawn is never
 * stretched.
 */
void ovDrawImageSetInRect(OvImageSet* set, uint32_t interaction, bool state, OvRect rect) {
    QPainter* painter = currentPainter;
    if (!set || !painter || !painter->device()) return;
    double scale = painter->transform().m11() * painter->device()->devicePixelRatioF();
    double width = std::floor(scale * rect.size.width);
    double height = std::floor(scale * rect.size.height);
    if (!(width >= 1 && height >= 1 && width < 65536 && height < 65536)) return;
    void* image =
        ovGetImageSetPlatformImage(set, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                   OV_SKIN_SYSTEM, interaction, state);
    if (!image) return;
    painter->drawImage(QRectF(rect.pos.x, rect.pos.y, rect.size.width, rect.size.height),
                       *ovQtImageOf(image));
}
