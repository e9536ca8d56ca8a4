// Screens on Qt. Qt deletes a QScreen right after announcing its removal, while the records
// live until the next rebuild of the list: each record holds its screen through a QPointer.
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "foundation/cstring.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/screen.h"

namespace {

class OvQtNativeScreen : public QObject {
public:
    explicit OvQtNativeScreen(QScreen* screen) : screen(screen) {}
    QPointer<QScreen> screen;
};

QScreen* screenOf(const OvScreen* record) {
    return static_cast<QScreen*>(ovGetPlatformScreenOfHandle(record->head.native));
}

/*
 * Screens are named as the system names their outputs ("HDMI-1"); one without a name gets
 * its place in the list.
 */
OvScreenDescription describe(QScreen* screen, qsizetype index) {
    QString name = screen->name();
    QByteArray utf8 = name.isEmpty() ? QByteArray() : name.toUtf8();
    const char* text = utf8.isEmpty() ? ovAllocSprintf(true, "Display %lld", (long long)(index + 1))
                                      : ovAllocSprintf(true, "%s", utf8.constData());
    return {screen, screen == QGuiApplication::primaryScreen(), text,
            ovRectOfQtGlobalRect(screen->geometry()), screen->devicePixelRatio()};
}

} // namespace

void* ovNewNativeScreenHandle(void* platformScreen) {
    if (!platformScreen) return nullptr;
    return new OvQtNativeScreen(static_cast<QScreen*>(platformScreen));
}

void* ovGetPlatformScreenOfHandle(const void* handle) {
    if (!handle) return nullptr;
    auto* holder = dynamic_cast<const OvQtNativeScreen*>(static_cast<const QObject*>(handle));
    return holder ? holder->screen.data() : nullptr;
}

/*
 * The descriptions' names live in temporary memory, until the next pass.
 */
uint64_t ovGetPlatformScreens(OvScreenDescription* out, uint64_t capacity) {
    if (!ovQtHasGuiApplication()) return 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size() && uint64_t(i) < capacity; i++)
        out[i] = describe(screens[i], i);
    return static_cast<uint64_t>(screens.size());
}

OvScreen* ovNewScreenWithNativeScreen(void* nativeScreen) {
    if (!nativeScreen) return nullptr;
    auto* screen = static_cast<QScreen*>(nativeScreen);
    OvScreenDescription description = describe(screen, QGuiApplication::screens().indexOf(screen));
    return ovNewScreenWithDescription(&description);
}

OvRect ovGetScreenUsableRect(const OvScreen* screen) {
    QScreen* platform = screenOf(screen);
    return platform ? ovRectOfQtGlobalRect(platform->availableGeometry()) : OvRect{};
}

OvRect ovGetMainScreenFrame() {
    if (!ovQtHasGuiApplication()) return {};
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? ovRectOfQtGlobalRect(primary->geometry()) : OvRect{};
}
