#include "toolkit/slider.h"

#include <algorithm>
#include <cmath>

OvTypeInfo ovSliderType = OV_TYPE_INFO(OvSlider, ovDestructPlainElement, 0);

void ovInitSliderRecord(OvSlider* slider, void* native) {
    ovInitUIElement(&slider->head, OV_UI_SLIDER, native);
    slider->staticValue = 0;
    slider->dragging = false;
    slider->minimum = 0.0;
    slider->maximum = 1.0;
}

/*
 * A range whose ends meet would divide by zero, and a position made from NaN is undefined:
 * both give the minimum. Beyond the ends the value stops there, as the knob does.
 */
double ovGetSliderNativeValueOf(const OvSlider* slider, double value) {
    double span = slider->maximum - slider->minimum;
    if (!std::isfinite(value) || !std::isfinite(span) || span == 0) return 0.0;
    double native = (value - slider->minimum) / span;
    if (!std::isfinite(native)) return 0.0;
    return std::clamp(native, 0.0, 1.0);
}

double ovGetSliderValue(const OvSlider* slider) {
    return ovGetSliderNativeValue(slider) * (slider->maximum - slider->minimum) + slider->minimum;
}

void ovSetSliderValue(OvSlider* slider, double value) {
    ovSetSliderNativeValue(slider, ovGetSliderNativeValueOf(slider, value));
    if (!slider->dragging) slider->staticValue = value;
}

double ovGetSliderStaticValue(const OvSlider* slider) {
    return slider->staticValue;
}

void ovSetSliderRange(OvSlider* slider, double minimum, double maximum, uint64_t tickCount) {
    slider->minimum = minimum;
    slider->maximum = maximum;
    ovSetSliderTickCount(slider, tickCount);
}
