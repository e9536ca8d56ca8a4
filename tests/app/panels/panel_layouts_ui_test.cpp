// Every arrangement of the palette in every interface language and at every palette size,
// laid out by the program itself: no two controls' frames may intersect, and no control's
// text may be wider (or, wrapped, take more lines) than its frame. A document name far longer
// than the palette is wide is elided, never cut.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/app_shell.h"
#include "app/panels/preferences_panel.h"
#include "app/panels/tool_options_panel.h"
#include "document/document.h"
#include "editor/work_status.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "tests/app/panels/program_fixture.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/radio.h"
#include "toolkit/ui_element.h"
#include "toolkit/window.h"

namespace {

// Built while the program's static objects are set up, before the tests run. The test framework
// takes ownership of the environment and deletes it, so nothing here may delete it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::ProgramEnvironment(0));

using vexotest::activeView;
using vexotest::app;
using vexotest::deliver;
using vexotest::palette;

// One visible control as it stood when controlsOf ran. The widget is borrowed from the window, and
// the frame is a snapshot, so a list of these holds only until the palette is laid out again.
struct Control {
    QWidget* widget;
    int32_t type;
    QRect frame; // in the palette window's coordinates
};

// Tells the elements whose frames must stay apart from everything else. Other elements are left
// out of both checks. A type added here also needs its word in the kinds table of nameOf.
bool isControl(int32_t type) {
    switch (type) {
    case OV_UI_BUTTON:
    case OV_UI_CHECK_BOX:
    case OV_UI_LABEL:
    case OV_UI_RADIO:
    case OV_UI_SELECT:
    case OV_UI_SLIDER:
    case OV_UI_TEXT_FIELD:
    case OV_UI_TEXT_BOX:
        return true;
    default:
        return false;
    }
}

// Describes a control for a failure message. Sliders and text fields match none of the three casts
// and show empty quotes, so their kind and frame have to identify them.
std::string nameOf(const Control& c) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(c.widget)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) text = button->text();
    if (auto* select = qobject_cast<QComboBox*>(c.widget)) text = select->currentText();
    const char* kinds[] = {"",       "button", "check box", "",          "label", "",
                           "",       "",       "",          "radio",     "",      "select",
                           "slider", "",       "text box",  "text field"};
    // The type is used directly as an index into the 16 entries, so each word must stand at the
    // position of its toolkit constant. The isControl filter has to run first, since nothing here
    // checks the range. Text is cut to 40 characters to keep a report line readable.
    return std::string(kinds[c.type]) + " \"" + text.left(40).toStdString() + "\" at (" +
           std::to_string(c.frame.x()) + ", " + std::to_string(c.frame.y()) + ") " +
           std::to_string(c.frame.width()) + "x" + std::to_string(c.frame.height());
}

std::vector<Control> controlsOf(QWidget* window) {
    std::vector<Control> out;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Visibility is asked relative to the window, so the controls of hidden panels drop out,
        // yet the result does not depend on the window itself being on screen.
        if (!widget->isVisibleTo(window)) continue;
        Ov_UIElement* element = ovQtElementOfObject(widget);
        if (!element || !isControl(element->type)) continue;
        // A widget's own position is relative to its parent. Mapping it to the window lets
        // controls with different parents be compared.
        out.push_back(
            {widget, element->type, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())});
    }
    return out;
}

// What of the control's text its frame cannot show, "" when all of it shows.
std::string cutText(const Control& c) {
    QWidget* w = c.widget;
    QFontMetrics metrics(w->font());
    // Text exactly as wide as the room passes: 100 px in 100 gives an empty answer, 101 px gives
    // "needs 101 px of 100".
    auto wider = [&](const QString& text, int room) {
        int need = metrics.horizontalAdvance(text);
        return need > room ? "needs " + std::to_string(need) + " px of " + std::to_string(room)
                           : std::string();
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QString text = label->text();
        // Any format but plain may hold markup. Converting to plain text first keeps the tags and
        // link addresses from counting towards the width.
        if (label->textFormat() != Qt::PlainText) {
            QTextDocument rich;
            rich.setHtml(text);
            text = rich.toPlainText();
        }
        if (text.isEmpty()) return "";
        QRect room = label->contentsRect();
        if (!label->wordWrap()) return wider(text, room.width());
        // Wrapped, the text may take as many lines as the frame has room for; a fallback
        // font's taller line (CJK, Devanagari) still counts as one.
        QRect need = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                          int(label->alignment()) | Qt::TextWordWrap, text);
        // Both divisions round down. With a line spacing of 16, a text 37 high counts as 2 lines
        // and a frame 40 high as 2 rows, so it fits; a text 48 high is 3 lines and is reported. A
        // frame lower than one line still counts as one row.
        int lines = need.height() / metrics.lineSpacing();
        int rows = std::max(1, room.height() / metrics.lineSpacing());
        if (need.width() > room.width() || lines > rows)
            return "needs " + std::to_string(need.width()) + "x" + std::to_string(need.height()) +
                   " px of " + std::to_string(room.width()) + "x" + std::to_string(room.height());
        return "";
    }
    // These two are abstract buttons as well, so they must be caught before the general button
    // case. Their size hint includes the indicator beside the text, which a bare text width would
    // miss.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* button = static_cast<QAbstractButton*>(w);
        if (button->text().isEmpty()) return "";
        int need = button->sizeHint().width();
        return need > w->width() ? "needs " + std::to_string(need) + " px" : "";
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QString text = button->text();
        // The ampersand marks the shortcut letter and is not drawn, so it must not add to the
        // width.
        text.remove(QLatin1Char('&'));
        return text.isEmpty() ? "" : wider(text, w->width() - 4);
    }
    if (auto* select = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        // The style decides how much of the box is left beside the arrow, so the room is asked
        // from it. Only the current entry is measured, not the others in the list.
        option.initFrom(select);
        option.editable = select->isEditable();
        QRect field = select->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, select);
        return wider(select->currentText(), field.width());
    }
    // Sliders and text entry controls have no text to check here; they still take part in the
    // overlap check.
    return "";
}

QWidget* widgetOf(Ov_UIElement* element) {
    return static_cast<QWidget*>(static_cast<QObject*>(ovGetUIElementNativePtr(element)));
}

// The one overlap the palette is drawn with: the strip's tip (the pointer's cell, a button's
// name) stands in the lower half of the collapse button, under its arrow.
bool meantToOverlap(const Control& a, const Control& b) {
    ToolOptionsPanel* strip = palette()->toolOptionsPanel;
    QWidget* button = widgetOf(&strip->collapseButton->head);
    QWidget* tips[] = {widgetOf(&strip->tipTitleLabel->head),
                       widgetOf(&strip->tipValueLabel->head)};
    // Both orders are tested, since the caller passes a pair in whatever order the window lists
    // its widgets.
    for (QWidget* tip : tips)
        if ((a.widget == button && b.widget == tip) || (a.widget == tip && b.widget == button))
            return true;
    return false;
}

// Every fault of the window's arrangement, one a line.
std::string faultsOf(QWidget* window) {
    std::string faults;
    std::vector<Control> controls = controlsOf(window);
    for (size_t i = 0; i < controls.size(); i++) {
        const Control& a = controls[i];
        std::string cut = cutText(a);
        if (!cut.empty()) faults += "text cut: " + nameOf(a) + ": " + cut + "\n";
        // Starting after i compares each pair once and no control with itself.
        for (size_t k = i + 1; k < controls.size(); k++) {
            const Control& b = controls[k];
            // A child stands inside its parent's frame, so such a pair would always be reported.
            if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)) continue;
            // Frames that merely touch do not intersect: one at x 0 and 10 wide covers 0 to 9, so
            // a neighbour may start at 10 but not at 9.
            if (a.frame.intersects(b.frame) && !meantToOverlap(a, b))
                faults += "overlap: " + nameOf(a) + " and " + nameOf(b) + "\n";
        }
    }
    return faults;
}

struct PanelLayouts : ::testing::Test {
    void SetUp() override { ASSERT_NE(activeView(), nullptr) << "the program made no document"; }
    // The running program outlives the test, so language, size and mode are put back to English,
    // medium and the tools.
    void TearDown() override {
        prefsSetPreferredLanguage(ovGetLanguageCode("eng"));
        size(1);
        documentViewSetMode(activeView(), WORK_STATUS_TOOLS);
        deliver();
    }
    // Through the preferences panel's radio, as the user chooses it.
    static void size(uint32_t size) {
        // The argument indexes the radios, 0 small to 2 large; a larger value would read past the
        // array.
        PreferencesPanel* panel = palette()->preferencesPanel;
        OvRadio* sizes[] = {panel->smallRadio, panel->mediumRadio, panel->largeRadio};
        ovDispatchUICommand(&sizes[size]->head, OV_UI_PRESSED);
        deliver();
    }
    static QWidget* window() {
        return static_cast<QWidget*>(
            static_cast<QObject*>(ovGetUIElementNativePtr(&palette()->window->head)));
    }
    // Brings up the arrangement and answers its faults.
    static std::string arrangement(int32_t mode, uint32_t format) {
        // Kept before the switch because mode 0 takes the active view away, and the view is needed
        // again below.
        DocumentView* view = activeView();
        switch (mode) {
        case 0:
            appSetActiveView(app(), nullptr);
            appShellSetIdle();
            paletteWindowUpdate(palette());
            break;
        case 1:
            appShellSetBusyText(l10nGetText(TEXT_BUSY_SAVING));
            paletteWindowUpdate(palette());
            break;
        case 2:
            appShowAbout();
            break;
        case 3:
            documentViewSetMode(view, WORK_STATUS_COLLAPSED);
            break;
        case 4:
            documentViewSetMode(view, WORK_STATUS_TOOLS);
            break;
        case 5:
            appShowPreferences();
            break;
        case 6:
            appShowCanvasPanel();
            break;
        case 7:
            appShowSymbolEditor();
            break;
        case 8:
            prefsSetExportFormat(format);
            appShowExportPanel();
            break;
        }
        deliver();
        deliver();
        // The mode is compared first, so an arrangement that did not come up is reported as such
        // instead of another one being measured in its place. Faults are gathered before the state
        // is restored, as restoring changes the layout.
        std::string faults = palette()->mode == mode ? faultsOf(window())
                                                     : "the palette is in mode " +
                                                           std::to_string(palette()->mode) + "\n";
        if (mode <= 1) {
            appSetActiveView(app(), view);
            appShellSetReady();
        }
        documentViewSetMode(view, WORK_STATUS_TOOLS);
        deliver();
        return faults;
    }
};

TEST_F(PanelLayouts, NoOverlapAndNoCutTextInAnyLanguage) {
    // A name of 185 characters without a space: more than any palette is wide.
    std::string longName(185, 'W');
    // The six characters replace six others, so the length stays 185.
    longName.replace(0, 6, "Plan: ");
    OvString* path = ovNewStringWithFormat("/tmp/%s.vexo", longName.c_str());
    documentSetPath(activeView()->work->document, path);
    ovDelete(path);
    deliver();
    const char* const languages[] = {"dan", "deu", "eng", "fra", "hin", "jpn", "spa", "zho"};
    for (uint32_t s : {0u, 1u, 2u}) {
        size(s);
        for (const char* language : languages) {
            prefsSetPreferredLanguage(ovGetLanguageCode(language));
            deliver();
            // Only the export panel, mode 8, depends on the format. That makes 8 + 5 = 13
            // arrangements for each language and size, 312 over 8 languages and 3 sizes. A failure
            // is added without stopping, so one run lists every faulty combination.
            for (int32_t mode = 0; mode <= 8; mode++)
                for (uint32_t format = 0; format < (mode == 8 ? 5u : 1u); format++) {
                    std::string faults = arrangement(mode, format);
                    if (!faults.empty())
                        ADD_FAILURE()
                            << language << ", size " << s << ", mode " << mode
                            << (mode == 8 ? ", format " + std::to_string(format) : "") << ":\n"
                            << faults;
                }
        }
    }
}

} // namespace
