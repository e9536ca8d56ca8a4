// Text boxes on Qt: a plain-text edit (pasting inserts plain text) that scrolls vertically
// as needed and wraps its lines.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include <algorithm>

#include "toolkit/native_view.h"
#include "toolkit/qt/qt_control_text.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/text_box.h"

namespace {

class OvQtNativeTextBox : public QPlainTextEdit, public OvQtElementView {
public:
    explicit OvQtNativeTextBox(OvTextBox* box) : OvQtElementView(this), qtTextBox(box) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Only the user's changes come here: the program's run with signals blocked.
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (qtTextBox) ovDispatchUICommand(&qtTextBox->head, OV_UI_EDITED);
        });
    }
    void forgetElement() override { qtTextBox = nullptr; }

    OvTextBox* qtTextBox; // the record, null once it let go
};

OvQtNativeTextBox* widgetOf(const OvTextBox* box) {
    return dynamic_cast<OvQtNativeTextBox*>(static_cast<QObject*>(box->head.native));
}

} // namespace

OvTextBox* ovNewTextBox(double width, double height) {
    auto* box = ovNewStructOf<OvTextBox>(&ovTextBoxType);
    auto* view = new OvQtNativeTextBox(box);
    ovInitTextBoxRecord(box, static_cast<QObject*>(view));
    view->setFrame({{0, 0}, {width, height}});
    ovQtApplyFont(view, box->font);
    return box;
}

/*
 * The text area inside the box's frame and scroll bars, y up from the box's bottom. It is
 * worked out from the frame rather than read from the viewport, which a hidden box lays out
 * only when it is shown.
 */
OvRect ovGetTextBoxInnerRect(Ov_UIElement* element) {
    auto* widget = dynamic_cast<OvQtNativeTextBox*>(static_cast<QObject*>(element->native));
    if (!widget) return {};
    OvRect frame = ovGetNativeViewFrame(element->native);
    QMargins frameMargins = widget->contentsMargins();
    double left = frameMargins.left(), right = frameMargins.right();
    double top = frameMargins.top(), bottom = frameMargins.bottom();
    if (widget->verticalScrollBar()->isVisibleTo(widget))
        right += widget->verticalScrollBar()->sizeHint().width();
    if (widget->horizontalScrollBar()->isVisibleTo(widget))
        bottom += widget->horizontalScrollBar()->sizeHint().height();
    return {{left, bottom},
            {std::max(0.0, frame.size.width - left - right),
             std::max(0.0, frame.size.height - top - bottom)}};
}

/*
 * The selection is put back where it was, cut to the new text's end, and nothing is sent:
 * only the user's edits are edits.
 */
void ovSetTextBoxText(OvTextBox* box, const char* text) {
    OvQtNativeTextBox* widget = widgetOf(box);
    if (!widget) return;
    QSignalBlocker blocker(widget);
    QTextCursor before = widget->textCursor();
    int anchor = before.anchor(), position = before.position();
    widget->setPlainText(ovQtTextOf(text));
    QTextCursor after = widget->textCursor();
    int end = after.document()->characterCount() - 1;
    after.setPosition(std::clamp(anchor, 0, end));
    after.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
    widget->setTextCursor(after);
}

OvString* ovNewStringWithTextBoxText(const OvTextBox* box) {
    OvQtNativeTextBox* widget = widgetOf(box);
    return ovQtNewString(widget ? widget->toPlainText() : QString());
}

void ovSetTextBoxAlignment(OvTextBox* box, int32_t alignment) {
    box->alignment = alignment;
    ovSetTextBoxAlignmentNative(box);
}

void ovSetTextBoxAlignmentNative(OvTextBox* box) {
    OvQtNativeTextBox* widget = widgetOf(box);
    if (!widget) return;
    QSignalBlocker blocker(widget);
    QTextOption option = widget->document()->defaultTextOption();
    option.setAlignment(ovQtElementTextAlignment(&box->head, box->alignment));
    widget->document()->setDefaultTextOption(option);
}

void ovSetTextBoxUseHorizontalScrolling(OvTextBox* box) {
    OvQtNativeTextBox* widget = widgetOf(box);
    if (!widget) return;
    widget->setLineWrapMode(QPlainTextEdit::NoWrap);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ovSetTextBoxUseVerticalScrolling(OvTextBox* box, bool use) {
    if (OvQtNativeTextBox* widget = widgetOf(box))
        widget->setVerticalScrollBarPolicy(use ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ovSetTextBoxEditable(OvTextBox* box, bool editable) {
    if (OvQtNativeTextBox* widget = widgetOf(box)) widget->setReadOnly(!editable);
}

void ovSetTextBoxVisible(OvTextBox* box, bool visible) {
    ovSetNativeViewVisible(box->head.native, visible);
}

void ovSetTextBoxFont(OvTextBox* box, OvFont* font) {
    ovQtReplaceFont(widgetOf(box), &box->font, font);
}
