// Opening URLs with the desktop's handler.
#include <QDesktopServices>
#include <QUrl>

#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

void ovOpenURL(const char* text) {
    if (!text || !ovQtHasGuiApplication()) return;
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(text)));
}
