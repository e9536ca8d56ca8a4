// Check boxes on Qt.
#include <QCheckBox>

#include "toolkit/check_box.h"
#include "toolkit/native_view.h"
#include "toolkit/qt/qt_control_text.h"
#include "toolkit/qt/qt_native.h"

namespace {

// The widget and its record point at each other: the record reaches the widget through
// head.native, the widget reaches the record through qtCheckBox. Once forgetElement clears that, a
// later click dispatches nothing.
class OvQtNativeCheckBox : public QCheckBox, public OvQtElementView {
public:
    explicit OvQtNativeCheckBox(OvCheckBox* box) : OvQtElementView(this), qtCheckBox(box) {
        setFocusPolicy(Qt::TabFocus);
        // clicked comes for the user only, after the box toggled.
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (qtCheckBox) ovDispatchUICommand(&qtCheckBox->head, OV_UI_PRESSED);
        });
    }
    void forgetElement() override { qtCheckBox = nullptr; }

    OvCheckBox* qtCheckBox; // the record, null once it let go
};

// The pointer must be read back as the QObject pointer ovNewCheckBox stored, since the widget has
// several bases. A null native gives null, but box itself must not be null.
QCheckBox* widgetOf(const OvCheckBox* box) {
    return qobject_cast<QCheckBox*>(static_cast<QObject*>(box->head.native));
}

} // namespace

OvCheckBox* ovNewCheckBox(const char* text, double width) {
    auto* box = ovNewStructOf<OvCheckBox>(&ovCheckBoxType);
    auto* view = new OvQtNativeCheckBox(box);
    // This comes before the text is set, because ovSetCheckBoxText finds the widget through the
    // record's native pointer.
    ovInitCheckBoxRecord(box, static_cast<QObject*>(view));
    view->setFrame({{0, 0}, {width, 18}});
    ovQtApplyFont(view, box->font);
    ovSetCheckBoxText(box, text);
    return box;
}

void ovSetCheckBoxText(OvCheckBox* box, const char* text) {
    if (QCheckBox* widget = widgetOf(box)) widget->setText(ovQtTitleOf(text));
}

void ovSetCheckBoxState(OvCheckBox* box, bool on) {
    // setChecked emits toggled but not clicked, so a state set by the program dispatches no
    // OV_UI_PRESSED.
    if (QCheckBox* widget = widgetOf(box)) widget->setChecked(on);
}

bool ovGetCheckBoxState(const OvCheckBox* box) {
    QCheckBox* widget = widgetOf(box);
    return widget && widget->isChecked();
}

void ovSetCheckBoxEnabled(OvCheckBox* box, bool enabled) {
    if (QCheckBox* widget = widgetOf(box)) widget->setEnabled(enabled);
}

void ovSetCheckBoxVisible(OvCheckBox* box, bool visible) {
    ovSetNativeViewVisible(box->head.native, visible);
}

void ovSetCheckBoxColor(OvCheckBox* box, const OvColor* color) {
    ovQtApplyTextColor(widgetOf(box), QPalette::WindowText, color);
}
