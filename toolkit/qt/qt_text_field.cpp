// Text fields on Qt: a line edit. 12 follows each edit by the user; 13 ends a session of
// such edits once, however editing ends.
#include <QLineEdit>

#include "toolkit/native_view.h"
#include "toolkit/qt/qt_control_text.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/text_field.h"

namespace {

class OvQtNativeTextField : public QLineEdit, public OvQtElementView {
public:
    explicit OvQtNativeTextField(OvTextField* field) : OvQtElementView(this), qtTextField(field) {
        connect(this, &QLineEdit::textEdited, this, [this] {
            userEdited = true;
            if (qtTextField) ovDispatchUICommand(&qtTextField->head, OV_UI_EDITED);
        });
        // editingFinished also comes for Return without an edit and for the focus leaving
        // after the program set the text: neither ends an edit of the user's.
        connect(this, &QLineEdit::editingFinished, this, [this] {
            if (!userEdited) return;
            userEdited = false;
            if (qtTextField) ovDispatchUICommand(&qtTextField->head, OV_UI_EDIT_FINISHED);
        });
    }
    void forgetElement() override { qtTextField = nullptr; }

    OvTextField* qtTextField; // the record, null once it let go
    bool userEdited = false;  // the user changed the text since editing last ended
};

OvQtNativeTextField* widgetOf(const OvTextField* field) {
    return dynamic_cast<OvQtNativeTextField*>(static_cast<QObject*>(field->head.native));
}

} // namespace

OvTextField* ovNewTextField(double width) {
    auto* field = ovNewStructOf<OvTextField>(&ovTextFieldType);
    auto* view = new OvQtNativeTextField(field);
    ovInitTextFieldRecord(field, static_cast<QObject*>(view));
    view->OvQtElementView::setFrame({{0, 0}, {width, 21}});
    ovQtApplyFont(view, field->font);
    ovSetTextFieldAlignmentNative(field);
    return field;
}

void ovSetTextFieldText(OvTextField* field, const char* text) {
    if (OvQtNativeTextField* widget = widgetOf(field)) widget->setText(ovQtTextOf(text));
}

OvString* ovNewStringWithTextFieldText(const OvTextField* field) {
    OvQtNativeTextField* widget = widgetOf(field);
    return ovQtNewString(widget ? widget->text() : QString());
}

double ovGetTextFieldDouble(const OvTextField* field) {
    OvQtNativeTextField* widget = widgetOf(field);
    if (!widget) return 0.0;
    return ovParseTextFieldNumber(widget->text().toUtf8().constData());
}

void ovSetTextFieldEnabled(OvTextField* field, bool enabled) {
    if (OvQtNativeTextField* widget = widgetOf(field)) widget->setEnabled(enabled);
}

void ovSetTextFieldColor(OvTextField* field, const OvColor* color) {
    ovQtApplyTextColor(widgetOf(field), QPalette::Text, color);
}

void ovSetTextFieldAlignment(OvTextField* field, int32_t alignment) {
    field->alignment = alignment;
    ovSetTextFieldAlignmentNative(field);
}

void ovSetTextFieldAlignmentNative(OvTextField* field) {
    if (OvQtNativeTextField* widget = widgetOf(field))
        widget->setAlignment(ovQtElementTextAlignment(&field->head, field->alignment) |
                             Qt::AlignVCenter);
}

void ovSetTextFieldFont(OvTextField* field, OvFont* font) {
    ovQtReplaceFont(widgetOf(field), &field->font, font);
}
