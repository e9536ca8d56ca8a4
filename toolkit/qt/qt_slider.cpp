// Sliders on Qt: a horizontal slider of positions 0..N, N the tick count - 1 when the values
// are the ticks', else 10000. A press anywhere moves the knob to the pointer, which it then
// follows; keys and the wheel make whole gestures of their own.
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

#include "toolkit/qt/qt_native.h"
#include "toolkit/slider.h"

namespace {

constexpr int freePositions = 10000;

class OvQtNativeSlider : public QSlider, public OvQtElementView {
public:
    explicit OvQtNativeSlider(OvSlider* slider)
        : QSlider(Qt::Horizontal), OvQtElementView(this), qtSlider(slider) {
        setTickPosition(QSlider::NoTicks);
        setPositionCount(0);
        connect(this, &QAbstractSlider::valueChanged, this, [this](int position) {
            if (!settingByProgram) changedByUser(position);
        });
    }
    void forgetElement() override { qtSlider = nullptr; }

    void setPositionCount(uint64_t ticks) {
        tickCount = ticks;
        settingByProgram = true;
        setRange(0, ticks > 0 ? int(std::min<uint64_t>(ticks - 1, freePositions)) : freePositions);
        settingByProgram = false;
        showNativeValue();
        update();
    }

    // While the knob is held it stays with the pointer, whatever the program sets.
    void showNativeValue() {
        if (held) return;
        settingByProgram = true;
        setValue(int(std::lround(nativeValue * maximum())));
        settingByProgram = false;
    }

    OvSlider* qtSlider;     // the record, null once it let go
    double nativeValue = 0; // 0..1, exactly as set
    uint64_t tickCount = 0; // marks drawn; the values are theirs when above 0
    bool held = false;      // the left button holds the knob
    bool settingByProgram = false;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !qtSlider) return QSlider::mousePressEvent(event);
        event->accept();
        ovDispatchUICommand(&qtSlider->head, OV_UI_PRESSED);
        if (!qtSlider) return;
        qtSlider->dragging = true;
        held = true;
        setSliderDown(true);
        follow(event->position().toPoint());
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!held) return QSlider::mouseMoveEvent(event);
        event->accept();
        follow(event->position().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!held || event->button() != Qt::LeftButton) return QSlider::mouseReleaseEvent(event);
        event->accept();
        held = false;
        setSliderDown(false);
        if (qtSlider) {
            ovDispatchUICommand(&qtSlider->head, OV_UI_EDIT_FINISHED);
            if (qtSlider) qtSlider->dragging = false;
        }
        showNativeValue();
    }

    // The marks stand where the knob's centre stops; a single one in the middle.
    void paintEvent(QPaintEvent* event) override {
        QSlider::paintEvent(event);
        if (tickCount == 0) return;
        QRect groove, handle;
        parts(&groove, &handle);
        int first = groove.x() + handle.width() / 2;
        int span = groove.width() - handle.width();
        QPainter painter(this);
        QColor mark = palette().color(QPalette::WindowText);
        mark.setAlphaF(0.5);
        painter.setPen(mark);
        for (uint64_t i = 0; i < tickCount; i++) {
            int x =
                tickCount == 1
                    ? first + span / 2
                    : first + int(std::lround(double(span) * double(i) / double(tickCount - 1)));
            painter.drawLine(x, height() - 3, x, height() - 1);
        }
    }

private:
    void parts(QRect* groove, QRect* handle) const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        *groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        *handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }

    void follow(QPoint pointer) {
        QRect groove, handle;
        parts(&groove, &handle);
        int span = groove.width() - handle.width();
        int x = pointer.x() - groove.x() - handle.width() / 2;
        int position = QStyle::sliderValueFromPosition(minimum(), maximum(), x, span);
        if (position != value()) setValue(position);
    }

    /*
     * During a held gesture each change is a 12. Without one (keys, the wheel) the change is
     * a gesture of its own, so that each step is one undoable change. Each command comes
     * before the flag change that follows it.
     */
    void changedByUser(int position) {
        nativeValue = maximum() > 0 ? double(position) / double(maximum()) : 0.0;
        if (!qtSlider) return;
        if (held) {
            ovDispatchUICommand(&qtSlider->head, OV_UI_EDITED);
            if (qtSlider) qtSlider->dragging = true;
            return;
        }
        ovDispatchUICommand(&qtSlider->head, OV_UI_PRESSED);
        if (!qtSlider) return;
        qtSlider->dragging = true;
        ovDispatchUICommand(&qtSlider->head, OV_UI_EDITED);
        if (!qtSlider) return;
        qtSlider->dragging = true;
        ovDispatchUICommand(&qtSlider->head, OV_UI_EDIT_FINISHED);
        if (qtSlider) qtSlider->dragging = false;
    }
};

OvQtNativeSlider* widgetOf(const OvSlider* slider) {
    return dynamic_cast<OvQtNativeSlider*>(static_cast<QObject*>(slider->head.native));
}

} // namespace

OvSlider* ovNewSlider(double width) {
    auto* slider = ovNewStructOf<OvSlider>(&ovSliderType);
    auto* view = new OvQtNativeSlider(slider);
    ovInitSliderRecord(slider, static_cast<QObject*>(view));
    // As tall as the shortest row a slider stands in (21), so that its marks stay inside it.
    view->setFrame({{0, 0}, {width, 21}});
    return slider;
}

double ovGetSliderNativeValue(const OvSlider* slider) {
    OvQtNativeSlider* widget = widgetOf(slider);
    return widget ? widget->nativeValue : 0.0;
}

void ovSetSliderNativeValue(OvSlider* slider, double nativeValue) {
    OvQtNativeSlider* widget = widgetOf(slider);
    if (!widget) return;
    widget->nativeValue = nativeValue;
    widget->showNativeValue();
}

void ovSetSliderTickCount(OvSlider* slider, uint64_t tickCount) {
    if (OvQtNativeSlider* widget = widgetOf(slider)) widget->setPositionCount(tickCount);
}

void ovSetSliderEnabled(OvSlider* slider, bool enabled) {
    if (OvQtNativeSlider* widget = widgetOf(slider)) widget->setEnabled(enabled);
}
