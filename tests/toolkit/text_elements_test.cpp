/*
 * Drives labels, text boxes and text fields through real Qt widgets and compares the toolkit's
 * records with what the widgets show. Reactions registered with note append to the shared list
 * seen, so an empty list proves that no command was sent; the fixture empties it before each test,
 * and some tests empty it again between steps. Keys and clicks need an activated window and the
 * right focus first. UrlCatcher stands outside the unnamed namespace and carries Q_OBJECT, which
 * is why the moc output is included at the end.
 */
#include "toolkit/label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include "tests/support/control_window.h"
#include "tests/support/process_locale.h"
#include "toolkit/application.h"
#include "toolkit/key_stroke.h"
#include "toolkit/text_box.h"
#include "toolkit/text_field.h"

namespace {

// Registered during static initialization, before the tests run; googletest takes ownership, so
// nothing here deletes it.
auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ToolkitEnvironment);

using vexotest::widgetOf;

std::vector<std::string> seen;

// The controller is read as a C string, so every reaction using this must be registered with a
// name, not null. An edit of the element named "box" is stored as "12 box".
void note(OvReaction r) {
    seen.push_back(std::to_string(r.command) + " " + static_cast<const char*>(r.controller));
}

// Takes over the string: the text is copied out before ovDelete, and the caller must not use its
// argument afterwards.
std::string textOf(OvString* string) {
    std::string text = ovGetStringUTF8Pointer(string);
    ovDelete(string);
    return text;
}

class TextElementsTest : public ::testing::Test {
protected:
    void SetUp() override { seen.clear(); }
    // Runs after the test body has returned, so a ControlWindow local to the test is already
    // destroyed by then.
    void TearDown() override { vexotest::flushReleasedViews(); }
};

} // namespace

// Receives the URLs the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // Must stay a slot, because QDesktopServices finds it by the name "open".
    void open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }

public:
    std::vector<std::string> urls;
};

namespace {

// Alignment follows the enclosing space's direction; a disabled label is drawn faintly and
// stays selectable; markup shows as written; a link goes to the desktop's URL handler.
TEST_F(TextElementsTest, LabelsAlignMirrorFadeAndLink) {
    vexotest::ControlWindow window;
    OvSpace* rightToLeft = ovNewSpace(300, 100);
    ovSetSpaceDirectionFlags(rightToLeft, OV_SPACE_RIGHT_TO_LEFT);
    window.add(&rightToLeft->head, 0, 0);
    OvLabel* label = ovNewLabel("<b>x</b>", 200);
    ovAddSpaceChild(rightToLeft, &label->head, 10, 10);
    auto* widget = widgetOf<QLabel>(label);
    // 0 and 2 mean the start and the end of the line, not fixed sides: in this right-to-left space
    // 0 gives right and 2 gives left.
    ovSetLabelTextAlignment(label, 0);
    EXPECT_TRUE(widget->alignment() & Qt::AlignRight);
    ovSetLabelTextAlignment(label, 1);
    EXPECT_TRUE(widget->alignment() & Qt::AlignHCenter);
    ovSetLabelTextAlignment(label, 2);
    EXPECT_TRUE(widget->alignment() & Qt::AlignLeft);

    EXPECT_EQ(widget->textFormat(), Qt::PlainText);
    EXPECT_EQ(widget->text(), "<b>x</b>");

    ovSetLabelEnabled(label, false);
    // The cast gives null if there is no effect or one of another kind; the ASSERT then ends the
    // test before opacity() is reached.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.35);
    // The widget itself stays enabled although the label is disabled, since Qt gives a disabled
    // widget no mouse input and its text could not be selected.
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_TRUE(widget->textInteractionFlags() & Qt::TextSelectableByMouse);
    OvColor computed;
    ovComputeLabelColor(&computed, label);
    EXPECT_FLOAT_EQ(computed.alpha, 0.35f);
    ovSetLabelEnabled(label, true);
    EXPECT_EQ(widget->graphicsEffect(), nullptr);

    ovSetLabelSelectable(label, false);
    // With this attribute, mouse events pass through the label to whatever lies beneath it.
    EXPECT_TRUE(widget->testAttribute(Qt::WA_TransparentForMouseEvents));
    ovSetLabelSelectable(label, true);
    EXPECT_FALSE(widget->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Puts the text at the left edge, where the click at (8, 8) has to hit the link.
    ovSetLabelTextAlignment(label, 2); // left in this space
    ovSetLabelText(label, "Visit <us> & more");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("vexotest", &catcher, "open");
    ovSetLabelLink(label, "vexotest://site/a?b=1&c=\"2\"");
    // With a link the widget's text is markup, so the label's own characters must be escaped; a
    // bare <us> would be taken for a tag and not shown.
    EXPECT_NE(widget->text().indexOf("Visit &lt;us&gt; &amp; more"), -1)
        << widget->text().toStdString();
    window.activate();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, 8));
    QDesktopServices::unsetUrlHandler("vexotest");
    // The & arrives as a plain &, while each double quote is percent-encoded: "2" becomes %222%22.
    EXPECT_EQ(catcher.urls, std::vector<std::string>{"vexotest://site/a?b=1&c=%222%22"});

    OvFont* font = ovGetApplicationDefaultFont();
    // The retain and release balance, so the test keeps no reference of its own. Setting
    // label->font again then checks that the setter does not let go of the old font before it
    // holds the new one, which here are the same object.
    ovRetain(font);
    ovSetLabelFont(label, font);
    ovRelease(font);
    ovSetLabelFont(label, label->font); // the record may hold the only reference
    EXPECT_NE(label->font, nullptr);
    ovSetLabelHeight(label, 40);
    OvRect frame = ovGetUIElementNativeRect(&label->head);
    EXPECT_EQ(frame.size.height, 40);
    EXPECT_EQ(frame.size.width, 200);
}

// Only the user's edits send 12; the program's text keeps the selection, cut to the new
// end; pasting markup inserts its plain text.
TEST_F(TextElementsTest, TextBoxesEditKeepTheSelectionAndPastePlainText) {
    vexotest::ControlWindow window;
    OvTextBox* box = ovNewTextBox(200, 80);
    window.add(&box->head);
    ovAddUIReaction(&box->head, OV_UI_EDITED, note, const_cast<char*>("box"));
    auto* widget = widgetOf<QPlainTextEdit>(box);
    window.activate(widget);
    QTest::keyClicks(widget, "ab");
    EXPECT_EQ(seen, (std::vector<std::string>{"12 box", "12 box"}));
    seen.clear();

    struct Case {
        int anchor, position;
        const char* text;
        int wantAnchor, wantPosition;
    };
    // A selection inside the new text is kept; 4 to 6 in "pq" is cut to 2 and 2, its end. The last
    // case selects backwards, and the anchor must stay behind the position.
    const Case cases[] = {{1, 3, "uvwxyz", 1, 3}, {4, 6, "pq", 2, 2}, {3, 1, "abcd", 3, 1}};
    for (const Case& c : cases) {
        ovSetTextBoxText(box, "abcdef");
        // textCursor() returns a copy, so the selection takes effect only through setTextCursor.
        QTextCursor cursor = widget->textCursor();
        cursor.setPosition(c.anchor);
        cursor.setPosition(c.position, QTextCursor::KeepAnchor);
        widget->setTextCursor(cursor);
        ovSetTextBoxText(box, c.text);
        EXPECT_EQ(widget->textCursor().anchor(), c.wantAnchor) << c.text;
        EXPECT_EQ(widget->textCursor().position(), c.wantPosition) << c.text;
        EXPECT_EQ(textOf(ovNewStringWithTextBoxText(box)), c.text);
    }
    EXPECT_TRUE(seen.empty()) << "the program's text was sent as an edit";

    auto* mime = new QMimeData;
    mime->setHtml("<b>bold</b>");
    mime->setText("bold");
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(mime);
    // Null text empties the box; otherwise the paste would join the "abcd" left by the last case.
    ovSetTextBoxText(box, nullptr);
    widget->paste();
    EXPECT_EQ(widget->toPlainText(), "bold");

    ovSetTextBoxEditable(box, false);
    EXPECT_TRUE(widget->isReadOnly());
    ovSetTextBoxUseHorizontalScrolling(box);
    EXPECT_EQ(widget->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Reading and setting are not symmetric: the rectangle read is narrower than the 200 the box
    // was made with, while the one set is the size of the whole widget. Writing back what was read
    // would shrink the box.
    OvRect inner = ovGetUIElementNativeRect(&box->head);
    EXPECT_LT(inner.size.width, 200);
    EXPECT_GT(inner.size.width, 150);
    ovSetUIElementNativeRect(&box->head, {{10, 10}, {120, 60}});
    EXPECT_EQ(widget->size(), QSize(120, 60)) << "setting places the whole box";
}

// Typing sends a 12 a character and one 13 when the edit ends; endings without an edit of
// the user's (Return alone, focus leaving after the program's text) send nothing.
TEST_F(TextElementsTest, TextFieldsSendOneFinishPerUserEdit) {
    vexotest::ControlWindow window;
    OvTextField* field = ovNewTextField(120);
    OvTextField* other = ovNewTextField(120);
    window.add(&field->head, 10, 10);
    window.add(&other->head, 10, 40);
    ovAddUIReaction(&field->head, OV_UI_EDITED, note, const_cast<char*>("field"));
    ovAddUIReaction(&field->head, OV_UI_EDIT_FINISHED, note, const_cast<char*>("field"));
    auto* line = widgetOf<QLineEdit>(field);
    window.activate(line);
    QTest::keyClicks(line, "12.5");
    QTest::keyClick(line, Qt::Key_Return);
    // Return has already ended the edit, so the focus leaving now must not add a second 13.
    widgetOf<QWidget>(other)->setFocus();
    vexotest::settle(20);
    EXPECT_EQ(seen, (std::vector<std::string>{"12 field", "12 field", "12 field", "12 field",
                                              "13 field"}));
    EXPECT_DOUBLE_EQ(ovGetTextFieldDouble(field), 12.5);
    seen.clear();
    line->setFocus();
    vexotest::settle(20);
    QTest::keyClick(line, Qt::Key_Return);
    // The program's text arrives while the field has focus, so the focus leaving next must not
    // count it as the user's edit.
    ovSetTextFieldText(field, "7");
    widgetOf<QWidget>(other)->setFocus();
    vexotest::settle(20);
    EXPECT_TRUE(seen.empty()) << seen.size() << " commands without an edit";
    EXPECT_EQ(textOf(ovNewStringWithTextFieldText(field)), "7");
}

// Numbers are read in the C form in any locale; what reads as infinite or NaN is 0.
TEST_F(TextElementsTest, TextFieldNumbersAreReadInTheCFormAndStayFinite) {
    vexotest::ProcessLocale german("de_DE.UTF-8");
    // Without a locale that uses a decimal comma the cases would prove little, so a missing one
    // fails the test.
    ASSERT_TRUE(german.isSet()) << "the de_DE.UTF-8 locale is missing (package locales-all)";
    OvTextField* field = ovNewTextField(120);
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that does not fit: "12,5" gives 12, where a German
    // reading would give 12.5, and " -3.25x" gives -3.25. "1e999" overflows to infinity and so
    // becomes 0.
    const Case cases[] = {{"12.5", 12.5}, {"abc", 0},  {"12,5", 12},      {"nan", 0},
                          {"1e999", 0},   {"-inf", 0}, {" -3.25x", -3.25}};
    for (const Case& c : cases) {
        ovSetTextFieldText(field, c.text);
        EXPECT_EQ(ovGetTextFieldDouble(field), c.value) << c.text;
    }
    // The field was never added to a window, so the test must delete it itself.
    ovDelete(field);
}

// Ctrl+C, X, V and A act on the focused text element, and the application's shortcuts for
// them do not run: a label copies, boxes and fields paste.
TEST_F(TextElementsTest, CopyKeysActOnTheTextElementNotOnShortcuts) {
    vexotest::ControlWindow window;
    OvLabel* label = ovNewLabel("Copy me", 150);
    OvTextBox* box = ovNewTextBox(150, 60);
    OvTextField* field = ovNewTextField(150);
    window.add(&label->head, 10, 10);
    window.add(&box->head, 10, 40);
    window.add(&field->head, 10, 120);
    OvApplication* application = ovGetApplication();
    // Hung on the application, these would run for any focused element that does not take the keys
    // itself.
    ovAddUIKeyboardShortcut(&application->head, ovNewKeyStroke(8, OV_KEY_MODIFIER_COMMAND), note,
                            const_cast<char*>("app copy"));
    ovAddUIKeyboardShortcut(&application->head, ovNewKeyStroke(9, OV_KEY_MODIFIER_COMMAND), note,
                            const_cast<char*>("app paste"));

    QApplication::clipboard()->setText("pasted");
    window.activate(widgetOf<QWidget>(box));
    window.press(Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(widgetOf<QPlainTextEdit>(box)->toPlainText(), "pasted");
    window.activate(widgetOf<QWidget>(field));
    window.press(Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(widgetOf<QLineEdit>(field)->text(), "pasted");

    QApplication::clipboard()->setText("old");
    window.activate(widgetOf<QWidget>(label));
    // Select all comes first because copying takes the selection. The paste that follows must
    // change neither the label nor the clipboard, and must not run "app paste".
    window.press(Qt::Key_A, Qt::ControlModifier, "\x01");
    window.press(Qt::Key_C, Qt::ControlModifier, "\x03");
    window.press(Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(QApplication::clipboard()->text(), "Copy me");
    EXPECT_EQ(widgetOf<QLabel>(label)->text(), "Copy me");
    // seen.front() is evaluated only when the check fails, so it never touches an empty list.
    EXPECT_TRUE(seen.empty()) << seen.front();
    // The application's shortcuts stay for other elements.
    window.activate(vexotest::widgetOf<QWidget>(window.window->contentSpace));
    // The content space takes no copy key, so the shortcut runs; this also shows that the
    // shortcuts were in place when seen stayed empty above.
    window.press(Qt::Key_C, Qt::ControlModifier, "\x03");
    EXPECT_EQ(seen, std::vector<std::string>{"14 app copy"});
    OvListIterator it;
    // The application outlives this test, so its shortcuts must be removed here. Until ovClearList
    // runs the list still points to freed reactions, so nothing may use them in between.
    ovInitListIterator(&it, &application->head.shortcuts);
    while (ovIterateListForward(&it))
        ovFreeKeyboardShortcutReaction(
            static_cast<OvKeyboardShortcutReaction*>(ovGetListCurrent(&it)));
    ovClearList(&application->head.shortcuts);
}

} // namespace

#include "text_elements_test.moc"
