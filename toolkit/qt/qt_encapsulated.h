// Controls that stand inside a view of their own (a radio in its containing view): spaces
// add, remove and move the encapsulating view, the record keeps the control.
#pragma once
#include <QWidget>

class OvQtNativeEncapsulatedElement {
public:
    virtual ~OvQtNativeEncapsulatedElement() = default;
    virtual QWidget* getEncapsulatingView() = 0;
};
