// The symbol editor in the running program: every edit of the current symbol is one undo
// step that undo takes back and redo puts again, with the slot's images rendered anew and
// the symbol panel following; typing in Code keeps the caret, Ctrl+Z there undoes one
// keystroke, a slot press only switches the slot, and a saved document keeps the edits.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <string>

#include "app/document_view_window.h"
#include "app/panels/symbol_editor_panel.h"
#include "app/panels/symbol_panel.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "document/symbol.h"
#include "editor/tool_status.h"
#include "editor/undo_work.h"
#include "editor/work_status.h"
#include "foundation/buffer.h"
#include "foundation/string.h"
#include "tests/app/panels/program_fixture.h"
#include "tests/support/settled_grab.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/drawing_space.h"
#include "toolkit/text_box.h"
#include "toolkit/text_field.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::ProgramEnvironment(0));

using vexotest::activeView;
using vexotest::deliver;
using vexotest::palette;

SymbolEditorPanel* editor() {
    return palette()->symbolEditorPanel;
}
VexoWork* work() {
    return activeView()->work;
}
Symbol* symbolAt(int32_t slot) {
    return documentGetSymbol(work()->document, slot);
}
uint64_t steps() {
    return ovGetListCount(&work()->undoList);
}
QPlainTextEdit* codeWidget() {
    return dynamic_cast<QPlainTextEdit*>(
        static_cast<QObject*>(ovGetUIElementNativePtr(&editor()->codeTextBox->head)));
}
std::string definitionOf(const Symbol* symbol) {
    return ovGetStringUTF8Pointer(symbolGetDefinition(symbol));
}

// What a test compares of a symbol.
struct Look {
    std::string name, code;
    int ascii;
    bool invertBlack, large;
    bool operator==(const Look&) const = default;
};
Look lookOf(const Symbol* s) {
    return {symbolGetName(s), definitionOf(s), symbolGetAscii(s), symbolGetInvertBlack(s),
            symbolGetLarge(s)};
}

struct SymbolEditorFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_NE(activeView(), nullptr) << "the program made no document";
        appShowSymbolEditor();
        deliver();
        ASSERT_EQ(palette()->mode, 7);
        toolStatusSetQuickSymbolId(activeView()->toolStatus, 3);
        deliver();
    }
    void TearDown() override {
        documentViewSetMode(activeView(), WORK_STATUS_TOOLS);
        deliver();
    }
};

void typeField(OvTextField* field, const char* text) {
    ovSetTextFieldText(field, text);
    ovDispatchUICommand(&field->head, OV_UI_EDIT_FINISHED);
}

void toggle(OvCheckBox* box) {
    ovSetCheckBoxState(box, !ovGetCheckBoxState(box));
    ovDispatchUICommand(&box->head, OV_UI_PRESSED);
}

// One row: what the user does, and what the symbol looks like after it (or no step).
struct Edit {
    const char* what;
    std::function<void()> act;
    std::function<void(Look&)> expect; // null: nothing is recorded
};

TEST_F(SymbolEditorFixture, EveryEditIsOneStepThatUndoAndRedoFollow) {
    const Edit edits[] = {
        {"name unchanged", [] { typeField(editor()->nameField, symbolGetName(symbolAt(3))); },
         nullptr},
        {"name", [] { typeField(editor()->nameField, "Star"); }, [](Look& l) { l.name = "Star"; }},
        {"ASCII A", [] { typeField(editor()->asciiField, "A"); }, [](Look& l) { l.ascii = 'A'; }},
        {"ASCII AB takes its first", [] { typeField(editor()->asciiField, "BA"); },
         [](Look& l) { l.ascii = 'B'; }},
        {"ASCII empty", [] { typeField(editor()->asciiField, ""); },
         [](Look& l) { l.ascii = 'X'; }},
        {"ASCII é on X", [] { typeField(editor()->asciiField, "é"); }, nullptr},
        {"ASCII A again", [] { typeField(editor()->asciiField, "A"); },
         [](Look& l) { l.ascii = 'A'; }},
        {"ASCII é", [] { typeField(editor()->asciiField, "é"); }, [](Look& l) { l.ascii = 'X'; }},
        {"ASCII a", [] { typeField(editor()->asciiField, "a"); }, [](Look& l) { l.ascii = 'a'; }},
        {"ASCII DEL", [] { typeField(editor()->asciiField, "\x7f"); },
         [](Look& l) { l.ascii = 'X'; }},
        {"Code keystroke",
         [] {
             QPlainTextEdit* code = codeWidget();
             code->moveCursor(QTextCursor::End);
             QTest::keyClick(code, Qt::Key_Return);
         },
         [](Look& l) { l.code += "\n"; }},
        {"Invert Black", [] { toggle(editor()->invertBlackCheckBox); },
         [](Look& l) { l.invertBlack = !l.invertBlack; }},
        {"Large", [] { toggle(editor()->largeCheckBox); }, [](Look& l) { l.large = !l.large; }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        Look before = lookOf(symbolAt(3));
        Look others = lookOf(symbolAt(4));
        OvImageSet* imageBefore = workGetSymbolImageMedium(work(), 3);
        uint64_t count = steps();
        edit.act();
        deliver();
        Look after = lookOf(symbolAt(3));
        EXPECT_EQ(lookOf(symbolAt(4)), others);
        if (!edit.expect) {
            EXPECT_EQ(steps(), count);
            EXPECT_EQ(after, before);
            continue;
        }
        Look expected = before;
        edit.expect(expected);
        EXPECT_EQ(after, expected);
        ASSERT_EQ(steps(), count + 1);
        OvImageSet* imageAfter = workGetSymbolImageMedium(work(), 3);
        EXPECT_NE(imageAfter, imageBefore) << "the slot's images were not rendered again";
        // The editor's slot button and the symbol panel's show the new images.
        EXPECT_EQ(editor()->slotButtons[3]->imageSet, imageAfter);
        EXPECT_EQ(palette()->symbolPanel->symbolButtons[3]->imageSet,
                  workGetSymbolImage(work(), 3));
        // The fields show the symbol.
        OvString* ascii = ovNewStringWithTextFieldText(editor()->asciiField);
        EXPECT_EQ(ovGetStringUTF8Pointer(ascii), std::string(1, char(expected.ascii)));
        ovDelete(ascii);
        EXPECT_EQ(ovGetCheckBoxState(editor()->largeCheckBox), expected.large);

        workUndo(work());
        deliver();
        EXPECT_EQ(lookOf(symbolAt(3)), before);
        EXPECT_EQ(ovGetCheckBoxState(editor()->invertBlackCheckBox), before.invertBlack);
        workRedo(work());
        deliver();
        EXPECT_EQ(lookOf(symbolAt(3)), expected);
    }
}

// Typing mid-line goes on where the caret is: the program's own refresh after each step
// leaves the caret alone. Deleting again leaves two steps; Ctrl+Z undoes one keystroke.
TEST_F(SymbolEditorFixture, TypingInCodeKeepsTheCaretAndUndoesByKeystroke) {
    QPlainTextEdit* code = codeWidget();
    ASSERT_NE(code, nullptr);
    std::string original = definitionOf(symbolAt(3));
    ASSERT_FALSE(original.empty()) << "slot 3 should hold a built-in symbol";
    code->setFocus();
    QTextCursor cursor = code->textCursor();
    cursor.setPosition(2);
    code->setTextCursor(cursor);
    uint64_t count = steps();
    QTest::keyClicks(code, "ab");
    deliver();
    EXPECT_EQ(steps(), count + 2);
    EXPECT_EQ(code->textCursor().position(), 4);
    std::string typed = original.substr(0, 2) + "ab" + original.substr(2);
    EXPECT_EQ(definitionOf(symbolAt(3)), typed);
    QTest::keyClick(code, Qt::Key_Backspace);
    deliver();
    EXPECT_EQ(steps(), count + 3);
    EXPECT_EQ(code->textCursor().position(), 3);

    // As the platform delivers keys: to the window first, where the shortcuts are looked up.
    code->window()->activateWindow();
    code->setFocus();
    EXPECT_TRUE(vexotest::runPassesUntil([&] {
        return code->window()->isActiveWindow() && code->hasFocus();
    })) << "the editor's window never became active with the code field focused";
    QTest::keyClick(code->window()->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    deliver();
    EXPECT_EQ(definitionOf(symbolAt(3)), typed);
    EXPECT_EQ(code->toPlainText().toStdString(), typed);
    EXPECT_TRUE(workCanRedo(work()));
    workUndo(work());
    workUndo(work());
    deliver();
    EXPECT_EQ(definitionOf(symbolAt(3)), original);
}

// A slot press switches the slot the editor shows, records nothing, and the symbol panel
// and the strip follow through the quick symbol.
TEST_F(SymbolEditorFixture, ASlotPressSwitchesTheSlotWithoutAStep) {
    uint64_t count = steps();
    OvButton* button = editor()->slotButtons[12];
    ovSetButtonState(button, true);
    ovDispatchUICommand(&button->head, OV_UI_PRESSED);
    deliver();
    EXPECT_EQ(toolStatusGetQuickSymbolId(activeView()->toolStatus), 12);
    EXPECT_EQ(steps(), count);
    for (int32_t i = 0; i < SYMBOL_EDITOR_SLOT_COUNT; ++i) {
        EXPECT_EQ(ovGetButtonState(editor()->slotButtons[i]), i == 12) << i;
        EXPECT_EQ(ovGetButtonState(palette()->symbolPanel->symbolButtons[i]), i == 12) << i;
    }
    OvString* name = ovNewStringWithTextFieldText(editor()->nameField);
    EXPECT_STREQ(ovGetStringUTF8Pointer(name), symbolGetName(symbolAt(12)));
    ovDelete(name);
}

Ov_UIElement* canvasOf(const DocumentView* view) {
    DocumentViewWindow* window = view->window;
    if (window->vulkanSpace) return &window->vulkanSpace->head;
    return window->openGLSpace ? &window->openGLSpace->head : nullptr;
}

// What the X server shows of the middle of the canvas.
QImage canvasMiddle(const DocumentView* view) {
    auto* canvas =
        qobject_cast<QWidget*>(static_cast<QObject*>(ovGetUIElementNativePtr(canvasOf(view))));
    QPoint at = canvas->mapToGlobal(QPoint(canvas->width() / 2 - 24, canvas->height() / 2 - 24));
    return canvas->screen()->grabWindow(0, at.x(), at.y(), 48, 48).toImage();
}

// A Code keystroke as the box reports it; true once the preview has shown it.
bool typeCode(const std::string& text) {
    Ov_UIElement* preview = &editor()->previewOpenGLSpace->head;
    uint64_t before = ovGetDrawingSpaceFramesShown(preview);
    ovSetTextBoxText(editor()->codeTextBox, text.c_str());
    ovDispatchUICommand(&editor()->codeTextBox->head, OV_UI_EDITED);
    return vexotest::runPassesUntil([&] { return ovGetDrawingSpaceFramesShown(preview) > before; });
}

/*
 * Presenting a canvas frame is most of a keystroke's cost, so the canvas is redrawn for a
 * slot only when a cell in or near its visible area uses it, and then it shows the edit at
 * once. A slot drawn only far away, or nowhere, leaves the canvas alone through two
 * keystrokes, each seen in the preview first.
 */
TEST_F(SymbolEditorFixture, TheCanvasRedrawsForASlotOnlyWhenItShowsIt) {
    struct Row {
        const char* what;
        int32_t slot;
        bool placed;
        int64_t dx; // cells right of the view's centre
        bool redrawn;
    };
    const Row rows[] = {
        {"a cell in the middle", 3, true, 0, true},
        {"a cell far outside the view", 5, true, 10000, false},
        {"no cell at all", 6, false, 0, false},
    };
    DocumentView* view = activeView();
    Ov_UIElement* canvas = canvasOf(view);
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(editor()->previewOpenGLSpace, nullptr) << "the OpenGL preview was never made";
    Layer* layer = documentGetLayer(work()->document);
    int64_t cx = std::llround(view->center.x), cy = std::llround(view->center.y);
    auto place = [&](bool symbol) {
        for (const Row& row : rows)
            if (row.placed)
                layerSetCell(layer,
                             symbol
                                 ? cellMake(static_cast<CellCode>(CELL_CODE_SYMBOL | row.slot), 0)
                                 : Cell{},
                             cx + row.dx, cy);
        ovPublish(work(), workTopic(), WORK_MESSAGE_CONTENT, nullptr);
        deliver();
    };
    place(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        toolStatusSetQuickSymbolId(view->toolStatus, static_cast<uint8_t>(row.slot));
        deliver();
        std::string original = definitionOf(symbolAt(row.slot));
        ASSERT_FALSE(original.empty());
        auto middle = [&](const char* what) {
            return vexotest::settledPicture([&] { return canvasMiddle(view); },
                                            [](const QImage& shot) { return !shot.isNull(); },
                                            what);
        };
        QImage before = middle("the canvas before the keystroke");
        uint64_t frames = ovGetDrawingSpaceFramesShown(canvas);
        ASSERT_TRUE(typeCode("")) << "the preview never showed the emptied symbol";
        if (row.redrawn) {
            EXPECT_TRUE(vexotest::runPassesUntil([&] {
                return ovGetDrawingSpaceFramesShown(canvas) > frames;
            })) << "the canvas was not redrawn";
            EXPECT_NE(middle("the canvas after the keystroke"), before)
                << "the canvas still shows the symbol as it was";
        }
        ASSERT_TRUE(typeCode(original)) << "the preview never showed the symbol again";
        if (!row.redrawn) {
            EXPECT_EQ(ovGetDrawingSpaceFramesShown(canvas), frames) << "the canvas was redrawn";
        }
    }
    place(false); // the other tests start from an empty drawing
}

TEST_F(SymbolEditorFixture, ASavedDocumentKeepsTheEdits) {
    typeField(editor()->nameField, "Kept");
    typeField(editor()->asciiField, "k");
    toggle(editor()->largeCheckBox);
    ovSetTextBoxText(editor()->codeTextBox, "Circle 0 0 3\n");
    ovDispatchUICommand(&editor()->codeTextBox->head, OV_UI_EDITED);
    deliver();
    Look edited = lookOf(symbolAt(3));
    EXPECT_EQ(edited.name, "Kept");

    std::string path = QDir::tempPath().toStdString() + "/vexo-symbol-editor-" +
                       std::to_string(static_cast<long>(getpid())) + ".vexo";
    OvString* pathString = ovNewStringWithFormat("%s", path.c_str());
    documentSetPath(work()->document, pathString);
    ovDelete(pathString);
    ASSERT_TRUE(workSave(work()));
    OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
    ASSERT_NE(buffer, nullptr);
    Document* read = documentCreate(nullptr);
    OvList messages;
    ovInitList(&messages);
    documentReadHead(read, buffer, &messages);
    EXPECT_EQ(ovGetListCount(&messages), 0u);
    // The Code text may come back in its written form: both are compared as regenerated.
    auto regenerated = [](const Symbol* symbol) {
        Symbol* copy = symbolCopy(symbol);
        symbolRegenerateDefinition(copy);
        Look look = lookOf(copy);
        ovDelete(copy);
        return look;
    };
    EXPECT_EQ(regenerated(documentGetSymbol(read, 3)), regenerated(symbolAt(3)));
    EXPECT_NE(regenerated(symbolAt(3)).code, "");
    readMessageClearList(&messages);
    documentDestroy(read);
    ovRelease(buffer);
    std::remove(path.c_str());
}

} // namespace
