// Image spaces on Qt: a view that paints its set centred, scaled down proportionally when it
// is smaller than the set, at the pixel ratio of its window.
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/image_space.h"
#include "toolkit/qt/qt_image.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/system_services.h"

namespace {

class OvQtNativeImageSpace : public QWidget, public OvQtElementView {
public:
    explicit OvQtNativeImageSpace(OvImageSpace* space)
        : OvQtElementView(this), qtImageSpace(space) {}
    void forgetElement() override { qtImageSpace = nullptr; }

    OvImageSpace* qtImageSpace; // the record, null once it let go

protected:
    void paintEvent(QPaintEvent*) override {
        OvImageSet* set = qtImageSpace ? qtImageSpace->imageSet : nullptr;
        if (!set || set->baseWidth == 0 || set->baseHeight == 0) return;
        double w = double(set->baseWidth), h = double(set->baseHeight);
        double scale = std::min({1.0, width() / w, height() / h});
        w *= scale;
        h *= scale;
        QPainter painter(this);
        OvQtPaintingScope scope(&painter);
        ovDrawImageSetInRect(set, OV_INTERACTION_NORMAL, false,
                             {{(width() - w) / 2, (height() - h) / 2}, {w, h}});
    }

    // Moves reach the view while a reaction follows the pointer; drags always.
    void mouseMoveEvent(QMouseEvent* event) override {
        bool dragging = event->buttons() != Qt::NoButton;
        if (!qtImageSpace || (!dragging && !ovQtIsTracking(this)))
            return QWidget::mouseMoveEvent(event);
        if (OvMouseStatus* status = ovGetMouseStatus()) {
            OvPos pos = ovPosOfQtGlobalPos(event->globalPosition());
            ovMoveMouseStatus(status, pos.x, pos.y);
        }
        if (!ovDispatchUICommand(&qtImageSpace->head, OV_UI_MOUSE_MOVED))
            QWidget::mouseMoveEvent(event);
    }
};

OvQtNativeImageSpace* widgetOf(const OvImageSpace* space) {
    return dynamic_cast<OvQtNativeImageSpace*>(static_cast<QObject*>(space->head.native));
}

} // namespace

OvImageSpace* ovNewImageSpace(OvImageSet* set, double width, double height) {
    auto* space = ovNewStructOf<OvImageSpace>(&ovImageSpaceType);
    auto* view = new OvQtNativeImageSpace(space);
    ovInitImageSpaceRecord(space, static_cast<QObject*>(view), set);
    view->setFrame({{0, 0}, {width, height}});
    return space;
}

void ovSetImageSpaceImage(OvImageSpace* space, OvImageSet* set) {
    if (set) ovRetain(set);
    if (space->imageSet) ovRelease(space->imageSet);
    space->imageSet = set;
    if (OvQtNativeImageSpace* widget = widgetOf(space)) widget->update();
}
