// Buttons on Qt: text and icon buttons are push buttons (checkable for state buttons); image
// buttons have no border and paint the variant of their set that fits the moment.
#include <QAbstractButton>
#include <QEnterEvent>
#include <QPainter>
#include <QPushButton>

#include <memory>

#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/native_view.h"
#include "toolkit/qt/qt_control_text.h"
#include "toolkit/qt/qt_image.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/system_services.h"

namespace {

// How much of a disabled image button's picture shows.
constexpr double kDisabledOpacity = 0.35;

// What both kinds of button widget keep beside their Qt base.
struct ButtonPart {
    OvButton* qtButton = nullptr; // the record, null once it let go
    bool isImage = false;         // shows images instead of text
    bool hoverShown = false;      // the pointer is over it and the hover variant shows
};

ButtonPart* partOf(const OvButton* button) {
    if (!button || !button->head.native) return nullptr;
    return dynamic_cast<ButtonPart*>(static_cast<QObject*>(button->head.native));
}

QAbstractButton* widgetOf(const OvButton* button) {
    if (!button) return nullptr;
    return qobject_cast<QAbstractButton*>(static_cast<QObject*>(button->head.native));
}

bool stateOf(const OvButton* button) {
    QAbstractButton* widget = widgetOf(button);
    return ovIsButtonStateButton(button) && widget && widget->isChecked();
}

const char* currentText(const OvButton* button) {
    if (stateOf(button) && button->alternateText) return button->alternateText;
    return button->text;
}

OvImageSet* currentImage(const OvButton* button) {
    if (stateOf(button) && button->alternateImageSet) return button->alternateImageSet;
    return button->imageSet;
}

/*
 * Disabled first, then held, then hovered: a disabled button keeps its look whatever the
 * pointer does.
 */
uint32_t interactionOf(const OvButton* button) {
    QAbstractButton* widget = widgetOf(button);
    ButtonPart* part = partOf(button);
    if (!widget->isEnabled()) return OV_INTERACTION_DISABLED;
    if (widget->isDown()) return OV_INTERACTION_PRESSED;
    if (part && part->hoverShown) return OV_INTERACTION_HOVER;
    return OV_INTERACTION_NORMAL;
}

void updateButtonText(OvButton* button) {
    if (QAbstractButton* widget = widgetOf(button))
        widget->setText(ovQtTitleOf(currentText(button)));
}

/*
 * Image buttons paint their variant themselves; a bordered button shows it as its icon at
 * the set's own size (no scaling). The state is handed to the set as its invert flag.
 */
void updateImages(OvButton* button) {
    QAbstractButton* widget = widgetOf(button);
    if (!widget) return;
    auto* push = qobject_cast<QPushButton*>(widget);
    if (!push) {
        widget->update();
        return;
    }
    OvImageSet* set = currentImage(button);
    if (!set) {
        push->setIcon(QIcon());
        return;
    }
    std::unique_ptr<OvQtNativeIcon> icon(static_cast<OvQtNativeIcon*>(
        ovNewQtImageWithImageSet(set, interactionOf(button), stateOf(button), false)));
    push->setIcon(icon->icon);
    push->setIconSize(QSize(int(set->baseWidth), int(set->baseHeight)));
}

/*
 * A bordered state button shows the accent colour while on.
 */
void updateButtonBackground(OvButton* button) {
    auto* push = qobject_cast<QPushButton*>(widgetOf(button));
    if (!push || !ovIsButtonStateButton(button) || !(button->flags & OV_BUTTON_BORDERED)) return;
    if (!stateOf(button)) {
        push->setPalette(QPalette());
        return;
    }
    std::unique_ptr<OvQtNativeColor> accent(static_cast<OvQtNativeColor*>(ovNewAccentQtColor()));
    QPalette palette = push->palette();
    palette.setColor(QPalette::Button, accent->color);
    push->setPalette(palette);
}

void showState(OvButton* button) {
    updateButtonBackground(button);
    updateButtonText(button);
    updateImages(button);
}

/*
 * clicked comes for the user only, after a state button toggled. The reaction may delete the
 * button: the view outlives it until the next pass, but the record is gone then.
 */
void onPressed(ButtonPart* part) {
    if (!part->qtButton) return;
    ovDispatchUICommand(&part->qtButton->head, OV_UI_PRESSED);
    if (part->qtButton) showState(part->qtButton);
}

/*
 * Entered and exited count only while the button follows the pointer; they go no further.
 */
bool onCrossed(ButtonPart* part, OvQtElementView* view, bool entered, QPointF global) {
    if (!part->qtButton || !ovQtIsTracking(view)) return false;
    if (OvMouseStatus* status = ovGetMouseStatus()) {
        OvPos pos = ovPosOfQtGlobalPos(global);
        if (entered)
            ovInitMouseStatusPos(status, pos.x, pos.y);
        else
            ovMoveMouseStatus(status, pos.x, pos.y);
    }
    OvButton* button = part->qtButton;
    QAbstractButton* widget = widgetOf(button);
    if (currentImage(button) && widget->isEnabled()) {
        part->hoverShown = entered;
        updateImages(button);
    } else if (!entered) {
        part->hoverShown = false;
    }
    ovDispatchUICommand(&button->head, entered ? OV_UI_MOUSE_ENTERED : OV_UI_MOUSE_EXITED);
    return true;
}

class OvQtNativeButton : public QPushButton, public OvQtElementView, public ButtonPart {
public:
    OvQtNativeButton(OvButton* button, bool showsImages) : OvQtElementView(this) {
        qtButton = button;
        isImage = showsImages;
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::clicked, this, [this] { onPressed(this); });
        auto held = [this] {
            if (qtButton) updateImages(qtButton);
        };
        connect(this, &QAbstractButton::pressed, this, held);
        connect(this, &QAbstractButton::released, this, held);
    }
    void forgetElement() override { qtButton = nullptr; }

protected:
    void enterEvent(QEnterEvent* event) override {
        if (!onCrossed(this, this, true, event->globalPosition())) QPushButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        if (!onCrossed(this, this, false, QCursor::pos())) QPushButton::leaveEvent(event);
    }
};

class OvQtNativeImageButton : public QAbstractButton, public OvQtElementView, public ButtonPart {
public:
    explicit OvQtNativeImageButton(OvButton* button) : OvQtElementView(this) {
        qtButton = button;
        isImage = true;
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::clicked, this, [this] { onPressed(this); });
    }
    void forgetElement() override { qtButton = nullptr; }

protected:
    // The variant is drawn over the whole button at its size times the pixel ratio.
    void paintEvent(QPaintEvent*) override {
        if (!qtButton) return;
        OvImageSet* set = currentImage(qtButton);
        if (!set) return;
        QPainter painter(this);
        // A set has no disabled variant of its own: a disabled button shows its normal one
        // faded, as the platform does with the icon of a disabled bordered button.
        if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
        OvQtPaintingScope scope(&painter);
        ovDrawImageSetInRect(set, interactionOf(qtButton), stateOf(qtButton),
                             {{0, 0}, {double(width()), double(height())}});
    }
    void enterEvent(QEnterEvent* event) override {
        if (!onCrossed(this, this, true, event->globalPosition()))
            QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        if (!onCrossed(this, this, false, QCursor::pos())) QAbstractButton::leaveEvent(event);
    }
};

OvButton* newButton(const char* text, const char* alternateText, OvImageSet* set,
                    OvImageSet* alternateSet, uint32_t flags, bool showsImages, double width,
                    double height) {
    auto* button = ovNewStructOf<OvButton>(&ovButtonType);
    QAbstractButton* widget;
    OvQtElementView* view;
    if (showsImages && !(flags & OV_BUTTON_BORDERED)) {
        auto* image = new OvQtNativeImageButton(button);
        widget = image;
        view = image;
    } else {
        auto* push = new OvQtNativeButton(button, showsImages);
        widget = push;
        view = push;
    }
    widget->setCheckable((flags & OV_BUTTON_STATE) != 0);
    ovInitButtonRecord(button, static_cast<QObject*>(widget), text, alternateText, set,
                       alternateSet, flags);
    view->setFrame({{0, 0}, {width, height}});
    showState(button);
    if (showsImages) {
        ovRetainUIElementTracking(&button->head);
        button->holdsTracking = true;
    }
    return button;
}

} // namespace

OvButton* ovNewTextPushButton(const char* text, double width) {
    return newButton(text, nullptr, nullptr, nullptr, OV_BUTTON_BORDERED, false, width, 24);
}

OvButton* ovNewTextStateButton(const char* text, const char* alternateText, double width) {
    return newButton(text, alternateText, nullptr, nullptr, OV_BUTTON_BORDERED | OV_BUTTON_STATE,
                     false, width, 24);
}

OvButton* ovNewIconPushButton(OvImageSet* set, double width) {
    return newButton(nullptr, nullptr, set, nullptr, OV_BUTTON_BORDERED, true, width, 24);
}

OvButton* ovNewIconStateButton(OvImageSet* set, OvImageSet* alternateSet, double width) {
    return newButton(nullptr, nullptr, set, alternateSet ? alternateSet : set,
                     OV_BUTTON_BORDERED | OV_BUTTON_STATE, true, width, 24);
}

OvButton* ovNewImagePushButton(OvImageSet* set, double width, double height) {
    return newButton(nullptr, nullptr, set, nullptr, 0, true, width, height);
}

OvButton* ovNewImageStateButton(OvImageSet* set, OvImageSet* alternateSet, double width,
                                double height) {
    return newButton(nullptr, nullptr, set, alternateSet, OV_BUTTON_STATE, true, width, height);
}

void ovSetButtonText(OvButton* button, const char* text) {
    ovStoreButtonText(button, text);
    updateButtonText(button);
}

void ovSetButtonAlternateText(OvButton* button, const char* text) {
    ovStoreButtonAlternateText(button, text);
    updateButtonText(button);
}

void ovSetButtonImage(OvButton* button, OvImageSet* set) {
    ovStoreButtonImage(button, set);
    updateImages(button);
}

void ovSetButtonAlternateImage(OvButton* button, OvImageSet* set) {
    ovStoreButtonAlternateImage(button, set);
    updateImages(button);
}

void ovSetButtonEnabled(OvButton* button, bool enabled) {
    if (QAbstractButton* widget = widgetOf(button)) widget->setEnabled(enabled);
    updateImages(button);
}

void ovSetButtonState(OvButton* button, bool on) {
    if (!ovIsButtonStateButton(button)) return;
    QAbstractButton* widget = widgetOf(button);
    if (!widget) return;
    widget->setChecked(on);
    showState(button);
}

bool ovGetButtonState(const OvButton* button) {
    return stateOf(button);
}

bool ovIsTextButton(const OvButton* button) {
    ButtonPart* part = partOf(button);
    return part && !part->isImage;
}

void ovSetButtonVisible(OvButton* button, bool visible) {
    ovSetNativeViewVisible(button->head.native, visible);
}

void ovRefreshButtonImages(OvButton* button) {
    updateImages(button);
}

void ovSetButtonDefaultNative(OvButton* button, bool isDefault) {
    if (auto* push = qobject_cast<QPushButton*>(widgetOf(button))) push->setDefault(isDefault);
}
