// Labels on Qt: plain text (a document's names are never read as markup), selectable, word
// wrapped, without frame or background; a link is built from escaped text.
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <memory>

#include "toolkit/label.h"
#include "toolkit/native_view.h"
#include "toolkit/qt/qt_control_text.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_palette.h"
#include "toolkit/system_services.h"

namespace {

constexpr Qt::TextInteractionFlags selectableFlags =
    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

class OvQtNativeLabel : public QLabel, public OvQtElementView {
public:
    explicit OvQtNativeLabel(OvLabel* label) : OvQtElementView(this), qtLabel(label) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFrameShape(QFrame::NoFrame);
        setAutoFillBackground(false);
        setOpenExternalLinks(false);
        setLabelSelectable(true);
        connect(this, &QLabel::linkActivated, this,
                [](const QString& url) { ovOpenURL(url.toUtf8().constData()); });
    }
    void forgetElement() override { qtLabel = nullptr; }

    // A label that cannot be selected lets presses through to what lies under it.
    void setLabelSelectable(bool on) {
        selectable = on;
        Qt::TextInteractionFlags flags = on ? selectableFlags : Qt::NoTextInteraction;
        if (isLink) flags |= Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;
        setTextInteractionFlags(flags);
        setAttribute(Qt::WA_TransparentForMouseEvents, !on && !isLink);
    }

    void showPlain(const QString& text) {
        plain = text;
        isLink = false;
        setTextFormat(Qt::PlainText);
        setText(shown());
        setLabelSelectable(selectable);
    }

    void setElides(bool on) {
        elides = on;
        setWordWrap(!on);
        if (!isLink) setText(shown());
    }

    // An eliding label keeps the start and the end of a text too wide for it, on one line,
    // and tells the whole of it as its tip.
    QString shown() {
        if (!elides) return plain;
        QString text = fontMetrics().elidedText(plain, Qt::ElideMiddle, contentsRect().width());
        setToolTip(text == plain ? QString() : plain);
        return text;
    }

    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (elides && !isLink) setText(shown());
    }

    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange && elides && !isLink) setText(shown());
    }

    /*
     * Both the text and the URL are escaped, so that the label shows exactly the text and
     * nothing in either is taken as markup (rich text can load files).
     */
    void showLink(const QString& url) {
        std::unique_ptr<OvQtNativeColor> link(static_cast<OvQtNativeColor*>(ovNewLinkQtColor()));
        QString html =
            QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>")
                .arg(url.toHtmlEscaped(), link->color.name(), plain.toHtmlEscaped());
        isLink = true;
        setTextFormat(Qt::RichText);
        setText(html);
        setLabelSelectable(true);
    }

    OvLabel* qtLabel;       // the record, null once it let go
    QString plain;          // the text as given
    bool isLink = false;    // the text is a link
    bool selectable = true; //
    bool elides = false;    // a text too wide shows elided
};

OvQtNativeLabel* widgetOf(const OvLabel* label) {
    return dynamic_cast<OvQtNativeLabel*>(static_cast<QObject*>(label->head.native));
}

} // namespace

OvLabel* ovNewLabel(const char* text, double width) {
    auto* label = ovNewStructOf<OvLabel>(&ovLabelType);
    auto* view = new OvQtNativeLabel(label);
    ovInitLabelRecord(label, static_cast<QObject*>(view));
    view->setFrame({{0, 0}, {width, 17}});
    ovQtApplyFont(view, label->font);
    ovSetLabelTextAlignmentNative(label);
    ovSetLabelText(label, text);
    return label;
}

void ovSetLabelText(OvLabel* label, const char* text) {
    if (OvQtNativeLabel* widget = widgetOf(label)) widget->showPlain(ovQtTextOf(text));
}

void ovSetLabelHeight(OvLabel* label, double height) {
    OvRect frame = ovGetNativeViewFrame(label->head.native);
    frame.size.height = height;
    ovSetNativeViewFrame(label->head.native, frame);
}

void ovSetLabelColor(OvLabel* label, const OvColor* color) {
    ovStoreLabelColor(label, color);
    ovQtApplyTextColor(widgetOf(label), QPalette::WindowText, color);
}

void ovSetLabelLink(OvLabel* label, const char* url) {
    if (OvQtNativeLabel* widget = widgetOf(label)) widget->showLink(ovQtTextOf(url));
}

/*
 * Disabled is a look, not a state: the text stays selectable and copyable.
 */
void ovSetLabelEnabled(OvLabel* label, bool enabled) {
    label->enabled = enabled;
    OvQtNativeLabel* widget = widgetOf(label);
    if (!widget) return;
    if (enabled) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(OV_LABEL_DISABLED_ALPHA);
    widget->setGraphicsEffect(effect);
}

void ovSetLabelSelectable(OvLabel* label, bool selectable) {
    if (OvQtNativeLabel* widget = widgetOf(label)) widget->setLabelSelectable(selectable);
}

void ovSetLabelTextAlignment(OvLabel* label, int32_t alignment) {
    label->alignment = alignment;
    ovSetLabelTextAlignmentNative(label);
}

void ovSetLabelTextAlignmentNative(OvLabel* label) {
    if (OvQtNativeLabel* widget = widgetOf(label))
        widget->setAlignment(ovQtElementTextAlignment(&label->head, label->alignment) |
                             Qt::AlignTop);
}

void ovSetLabelFont(OvLabel* label, OvFont* font) {
    ovQtReplaceFont(widgetOf(label), &label->font, font);
}

void ovSetLabelVisible(OvLabel* label, bool visible) {
    ovSetNativeViewVisible(label->head.native, visible);
}

void ovSetLabelElides(OvLabel* label, bool elides) {
    if (OvQtNativeLabel* widget = widgetOf(label)) widget->setElides(elides);
}
