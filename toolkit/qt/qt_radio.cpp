// Radios on Qt: a radio button alone in a containing widget, never auto-exclusive.
#include <QRadioButton>
#include <QResizeEvent>

#include "toolkit/native_view.h"
#include "toolkit/qt/qt_control_text.h"
#include "toolkit/qt/qt_encapsulated.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/radio.h"

namespace {

// The containing view: the radio fills it. It notes its own end, so that a radio deleted
// with it does not delete it again.
class RadioContainer : public QWidget {
public:
    ~RadioContainer() override { dying = true; }
    bool dying = false;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        for (QObject* child : children())
            if (auto* widget = qobject_cast<QWidget*>(child)) widget->setGeometry(rect());
    }
};

class OvQtNativeRadio : public QRadioButton,
                        public OvQtElementView,
                        public OvQtNativeEncapsulatedElement {
public:
    explicit OvQtNativeRadio(OvRadio* radio)
        : QRadioButton(new RadioContainer), OvQtElementView(this), qtRadio(radio) {
        containingView = static_cast<RadioContainer*>(parentWidget());
        setAutoExclusive(false);
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (qtRadio) ovDispatchUICommand(&qtRadio->head, OV_UI_PRESSED);
        });
    }
    ~OvQtNativeRadio() override {
        if (containingView->dying) return;
        RadioContainer* container = containingView;
        setParent(nullptr);
        delete container;
    }
    QWidget* outerWidget() override { return containingView; }
    QWidget* getEncapsulatingView() override { return containingView; }
    void forgetElement() override { qtRadio = nullptr; }
    // Hidden containers get no resize event: the radio follows the frame here.
    void frameApplied() override { setGeometry(containingView->rect()); }

    OvRadio* qtRadio;               // the record, null once it let go
    RadioContainer* containingView; // owned

protected:
    // A radio that is on stays on when clicked: switching it off is the choice's business.
    void nextCheckState() override {
        if (!isChecked()) setChecked(true);
    }
};

QRadioButton* widgetOf(const OvRadio* radio) {
    return qobject_cast<QRadioButton*>(static_cast<QObject*>(radio->head.native));
}

} // namespace

OvRadio* ovNewRadio(const char* text, double width) {
    auto* radio = ovNewStructOf<OvRadio>(&ovRadioType);
    auto* view = new OvQtNativeRadio(radio);
    ovInitRadioRecord(radio, static_cast<QObject*>(view));
    view->setFrame({{0, 0}, {width, 18}});
    view->frameApplied();
    ovQtApplyFont(view, radio->font);
    ovSetRadioText(radio, text);
    return radio;
}

OvRect ovGetRadioInnerRect(Ov_UIElement* element) {
    OvQtElementView* view = ovQtElementViewOf(element->native);
    if (!view) return {};
    OvRect frame = ovGetNativeViewFrame(element->native);
    return {{0, 0}, frame.size};
}

void ovSetRadioText(OvRadio* radio, const char* text) {
    if (QRadioButton* widget = widgetOf(radio)) widget->setText(ovQtTitleOf(text));
}

void ovSetRadioState(OvRadio* radio, bool on) {
    if (QRadioButton* widget = widgetOf(radio)) widget->setChecked(on);
}

bool ovGetRadioState(const OvRadio* radio) {
    QRadioButton* widget = widgetOf(radio);
    return widget && widget->isChecked();
}

void ovSetRadioEnabled(OvRadio* radio, bool enabled) {
    if (QRadioButton* widget = widgetOf(radio)) widget->setEnabled(enabled);
}

void ovSetRadioVisible(OvRadio* radio, bool visible) {
    if (QRadioButton* widget = widgetOf(radio)) widget->setVisible(visible);
}

void ovSetRadioColor(OvRadio* radio, const OvColor* color) {
    ovQtApplyTextColor(widgetOf(radio), QPalette::WindowText, color);
}
