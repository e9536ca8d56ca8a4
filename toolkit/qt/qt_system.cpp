// Opening URLs with the desktop's handler, the painter drawing now, pixel ratios of views, the
// text fields' Tab order and the alignments of text.
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#include "toolkit/qt/qt_image.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

void ovOpenURL(const char* text) {
    if (!text || !ovQtHasGuiApplication()) return;
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(text)));
}

void* ovGetCurrentPlatformContext() {
    return ovQtCurrentPainter();
}

double ovGetViewBackingScaleFactor(void* view) {
    auto* widget = qobject_cast<QWidget*>(static_cast<QObject*>(view));
    if (!widget || !widget->window()) return 1.0;
    double ratio = widget->window()->devicePixelRatioF();
    return ratio > 0 ? ratio : 1.0;
}

/*
 * Tab goes from one text element to the next only between text fields and text boxes.
 */
void ovSetNextKeyElement(Ov_UIElement* first, Ov_UIElement* second) {
    auto isText = [](const Ov_UIElement* e) {
        return e && (e->type == OV_UI_TEXT_FIELD || e->type == OV_UI_TEXT_BOX);
    };
    if (!isText(first) || !isText(second)) return;
    auto* from = qobject_cast<QWidget*>(static_cast<QObject*>(first->native));
    auto* to = qobject_cast<QWidget*>(static_cast<QObject*>(second->native));
    if (from && to) QWidget::setTabOrder(from, to);
}

Qt::Alignment ovGetQtTextAlignment(int32_t alignment, bool rightToLeft) {
    switch (alignment) {
    case 0:
        return rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    case 2:
        return rightToLeft ? Qt::AlignLeft : Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

QWidget* ovGetUIElementEncapsulatingView(const Ov_UIElement* element) {
    if (!element) return nullptr;
    if (OvQtElementView* view = ovQtElementViewOf(element->native)) return view->outerWidget();
    return qobject_cast<QWidget*>(static_cast<QObject*>(element->native));
}
