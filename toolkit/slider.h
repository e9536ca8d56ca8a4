// Sliders: a horizontal slider whose value runs from a minimum to a maximum. A gesture of the
// user sends 11 as it starts, 12 for each change and 13 as it ends, so that a panel applies
// the value live and records one undoable change at the end; a change by key or wheel is a
// whole gesture of its own. The native slider (made in toolkit/qt/) runs from 0 to 1.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"
#include "toolkit/ui_element.h"

// Pooled, uncounted (ovDelete); element type 12.
struct OvSlider {
    Ov_UIElement head;  //
    double staticValue; // the value the program set last while no gesture ran (0 at first)
    bool dragging;      // a gesture of the user runs: from 11 to 13
    double minimum;     // 0 at first
    double maximum;     // 1 at first
};

extern OvTypeInfo ovSliderType;

void ovInitSliderRecord(OvSlider* slider, void* native);
// The native value 0..1 of a value: the ends for values beyond them, and 0 (the minimum)
// for a range without extent or a value that is no number.
double ovGetSliderNativeValueOf(const OvSlider* slider, double value);

// Values.
double ovGetSliderValue(const OvSlider* slider);
// Sends nothing; the static value follows only while no gesture runs.
void ovSetSliderValue(OvSlider* slider, double value);
double ovGetSliderStaticValue(const OvSlider* slider);
// With ticks (count above 0) the user's values are the ticks'; 0 frees them.
void ovSetSliderRange(OvSlider* slider, double minimum, double maximum, uint64_t tickCount);

// toolkit/qt/: frame {0, 0, width, 21}. The native value is exactly what the program set;
// the knob shows the nearest position.
OvSlider* ovNewSlider(double width);
double ovGetSliderNativeValue(const OvSlider* slider);
void ovSetSliderNativeValue(OvSlider* slider, double nativeValue);
void ovSetSliderTickCount(OvSlider* slider, uint64_t tickCount);
void ovSetSliderEnabled(OvSlider* slider, bool enabled);
