// The export and print panel without a display: the controls and the preview of each
// format, each control as one "Export / Print" undo step that undo takes back, slider
// gestures as one step from the value before with the preview following the drag, the
// fields kept inside the sliders' range, Cancel, relabelling after a language change, and an
// export through the panel's own button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/panels/export_panel.h"
#include "app/panels/export_panel_options.h"
#include "document/cell.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/glyph_table.h"
#include "document/layer.h"
#include "editor/undo_action.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "tests/support/export_work.h"
#include "tests/support/palette_environment.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/test_support.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/drawing_space.h"
#include "toolkit/menu.h"
#include "toolkit/qt/qt_print.h"
#include "toolkit/radio.h"
#include "toolkit/select.h"
#include "toolkit/slider.h"
#include "toolkit/space.h"
#include "toolkit/text_box.h"
#include "toolkit/text_field.h"

namespace {

using vexotest::isShown;
using vexotest::testPalette;
using vexotest::widgetOf;

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::PaletteEnvironment);

bool enabled(const void* element) {
    return widgetOf<QWidget>(element)->isEnabled();
}

std::string fieldText(OvTextField* field) {
    OvString* text = ovNewStringWithTextFieldText(field);
    std::string result = ovGetStringUTF8Pointer(text);
    ovDelete(text);
    return result;
}

std::string textBoxText(OvTextBox* box) {
    OvString* text = ovNewStringWithTextBoxText(box);
    std::string result = ovGetStringUTF8Pointer(text);
    ovDelete(text);
    return result;
}

// A new empty folder of this process for the files a test writes.
std::filesystem::path emptyFolder(const std::string& prefix) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

std::string buttonText(const void* button) {
    return widgetOf<QAbstractButton>(button)->text().toStdString();
}

struct ExportPanelFixture : vexotest::PaletteFixture {
    ExportPanel* panel = nullptr;
    void SetUp() override {
        PaletteFixture::SetUp();
        appBuildGlyphs();
        prefsSetGraphicsEngine(0);
        prefsSetExportFormat(EXPORT_FORMAT_PDF);
        setMode(8);
        panel = testPalette()->exportPanel;
        for (int i = 0; i < 4; ++i)
            layerSetCell(documentGetLayer(work->document),
                         cellMake(static_cast<CellCode>("Vexo"[i]), 0), i, 0);
        ExportSettings* s = exportSettingsCopy(settings());
        *s = ExportSettings{1, 1, 0, 0.5, 1, 1, EXPORT_FONT_COURIER, 0, 0, 0, 1, 0};
        workSetExportSettings(work, s);
        ovRunNotifier();
    }
    void TearDown() override {
        appDestroyGlyphs();
        PaletteFixture::TearDown();
    }
    const ExportSettings* settings() const { return documentGetExportSettings(work->document); }
    void dispatch(void* element, uint32_t command) {
        ovDispatchUICommand(static_cast<Ov_UIElement*>(element), command);
        ovRunNotifier();
    }
    void format(uint32_t f) { dispatch(panel->formatButtons[f], OV_UI_PRESSED); }
    void type(OvTextField* field, const char* text) {
        ovSetTextFieldText(field, text);
        dispatch(field, OV_UI_EDIT_FINISHED);
    }
    void toggle(OvCheckBox* box) {
        ovSetCheckBoxState(box, !ovGetCheckBoxState(box));
        dispatch(box, OV_UI_PRESSED);
    }
    void press(OvRadio* radio) {
        ovSetRadioState(radio, true);
        dispatch(radio, OV_UI_PRESSED);
    }
    // A gesture as the slider reports it: pressed, edited at each value, edit finished;
    // `during` looks at the panel after each edit.
    void drag(OvSlider* slider, std::initializer_list<double> values,
              const std::function<void(double)>& during = nullptr) {
        ovDispatchUICommand(&slider->head, OV_UI_PRESSED);
        slider->dragging = true;
        for (double value : values) {
            ovSetSliderValue(slider, value);
            dispatch(slider, OV_UI_EDITED);
            if (during) during(value);
        }
        slider->dragging = false;
        dispatch(slider, OV_UI_EDIT_FINISHED);
    }
    uint64_t steps() const { return ovGetListCount(&work->undoList); }
    int32_t lastStepName() const {
        return static_cast<UndoAction*>(ovGetListLast(&work->undoList))->nameTextId;
    }
    bool placed(const void* element) const {
        return static_cast<const Ov_UIElement*>(element)->parent != nullptr;
    }
};

// Each format's controls: what is enabled, which rows are laid out and shown, the preview
// element, the export button's text; the palette takes the new size at once.
TEST_F(ExportPanelFixture, EachFormatShowsTheControlsThatApply) {
    struct Row {
        uint32_t format;
        bool border, grid, margin, color, text, pagination;
        int32_t buttonText;
    };
    const Row rows[] = {
        {EXPORT_FORMAT_TXT, true, false, true, false, true, false, TEXT_EXPORT_BUTTON},
        {EXPORT_FORMAT_EPS, true, true, true, true, false, false, TEXT_EXPORT_BUTTON},
        {EXPORT_FORMAT_SVG, true, true, true, false, false, false, TEXT_EXPORT_BUTTON},
        {EXPORT_FORMAT_PDF, true, true, true, true, false, false, TEXT_EXPORT_BUTTON},
        {EXPORT_FORMAT_PRINT, false, true, false, true, false, true, TEXT_PRINT_BUTTON},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        format(row.format);
        EXPECT_EQ(prefsGetExportFormat(), row.format);
        EXPECT_EQ(testPalette()->exportFormat, static_cast<int32_t>(row.format));
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(ovGetButtonState(panel->formatButtons[i]), i == row.format) << i;
        EXPECT_EQ(enabled(panel->borderCheckBox), row.border);
        EXPECT_EQ(enabled(panel->gridCheckBox), row.grid);
        EXPECT_EQ(enabled(panel->symmetricCheckBox), row.grid && row.border);
        EXPECT_EQ(enabled(panel->marginSlider), row.margin);
        EXPECT_EQ(enabled(panel->marginField), row.margin);
        EXPECT_TRUE(enabled(panel->paddingXSlider)); // the border or the grid is on
        EXPECT_EQ(placed(panel->colorSpace), row.color);
        EXPECT_EQ(placed(panel->textSpace), row.text);
        EXPECT_EQ(placed(panel->paginationSpace), row.pagination);
        if (row.color) {
            EXPECT_TRUE(isShown(panel->colorSpace));
        }
        if (row.text) {
            EXPECT_TRUE(isShown(panel->textSpace));
        }
        if (row.pagination) {
            EXPECT_TRUE(isShown(panel->paginationSpace));
        }
        bool text = row.format == EXPORT_FORMAT_TXT;
        EXPECT_EQ(placed(panel->previewTextBox), text);
        EXPECT_EQ(placed(panel->previewOpenGLSpace), !text);
        EXPECT_FALSE(placed(panel->previewVulkanSpace)); // the engine is OpenGL
        Ov_UIElement* preview =
            static_cast<Ov_UIElement*>(exportPanelPreviewElement(panel, row.format));
        EXPECT_TRUE(isShown(preview));
        QRect frame = widgetOf<QWidget>(preview)->geometry();
        EXPECT_EQ(frame.width(), 400);
        EXPECT_EQ(frame.height(), 365);
        EXPECT_EQ(buttonText(panel->exportButton), l10nGetText(row.buttonText));
    }
}

// The rows stand beside the preview, the pagination (print) below the colours; the header's
// buttons stand centred over the preview; the palette is as wide as the panel.
TEST_F(ExportPanelFixture, TheRowsStandBesideThePreview) {
    format(EXPORT_FORMAT_PRINT);
    auto geometry = [](const void* element) { return widgetOf<QWidget>(element)->geometry(); };
    QRect preview = geometry(panel->previewOpenGLSpace);
    QRect frameRow = geometry(panel->frameSpace);
    EXPECT_EQ(frameRow.x(), preview.x() + 400);
    // Every row is as wide as the widest, the pagination's.
    EXPECT_EQ(frameRow.width(), 24 + 120 + 30 + 210 + 24);
    QRect colours = geometry(panel->colorSpace);
    QRect pagination = geometry(panel->paginationSpace);
    EXPECT_EQ(pagination.x(), colours.x());
    EXPECT_EQ(pagination.y(), colours.y() + colours.height());
    auto top = [](const void* element) {
        return widgetOf<QWidget>(element)->mapToGlobal(QPoint(0, 0)).y();
    };
    EXPECT_EQ(top(panel->multipleRadio), top(panel->fitRadio) + 24);
    QRect first = geometry(panel->formatButtons[0]);
    QRect last = geometry(panel->formatButtons[4]);
    EXPECT_EQ(first.width(), 36);
    EXPECT_EQ(last.x() + 36 - first.x(), 5 * 36 + 4 * 2);
    EXPECT_NEAR(first.x() - preview.x(), preview.x() + 400 - (last.x() + 36), 1);
    QRect cancel = geometry(panel->cancelButton);
    QRect exportButton = geometry(panel->exportButton);
    EXPECT_EQ(exportButton.x(), cancel.x() + 120 + 6);
    EXPECT_EQ(ovGetUIElementRect(&testPalette()->window->head).size.width,
              ovGetUIElementRect(&panel->space->head).size.width);
}

// Every control: exactly one step named "Export / Print"; undo gives the settings back.
TEST_F(ExportPanelFixture, EachChangeIsOneExportStep) {
    struct Row {
        const char* name;
        uint32_t format;
        std::function<void()> act;
        std::function<bool(const ExportSettings*)> changed;
    };
    const std::vector<Row> rows = {
        {"border", EXPORT_FORMAT_PDF, [&] { toggle(panel->borderCheckBox); },
         [](const ExportSettings* s) { return !s->borderVisible; }},
        {"grid", EXPORT_FORMAT_PDF, [&] { toggle(panel->gridCheckBox); },
         [](const ExportSettings* s) { return !s->gridVisible; }},
        {"symmetric", EXPORT_FORMAT_PDF, [&] { toggle(panel->symmetricCheckBox); },
         [](const ExportSettings* s) { return s->usePaddingSymmetry; }},
        {"compress", EXPORT_FORMAT_TXT, [&] { toggle(panel->compressCheckBox); },
         [](const ExportSettings* s) { return s->compressHeight; }},
        {"comments", EXPORT_FORMAT_TXT, [&] { toggle(panel->commentsCheckBox); },
         [](const ExportSettings* s) { return s->addCommentSymbols; }},
        {"margin field", EXPORT_FORMAT_PDF, [&] { type(panel->marginField, "2.5"); },
         [](const ExportSettings* s) { return s->margin == 2.5; }},
        {"padding y field", EXPORT_FORMAT_SVG, [&] { type(panel->paddingYField, "0"); },
         [](const ExportSettings* s) { return s->paddingY == 0; }},
        {"margin drag", EXPORT_FORMAT_EPS,
         [&] {
             drag(panel->marginSlider, {1, 2, 3});
         },
         [](const ExportSettings* s) { return s->margin == 3; }},
        {"padding x drag", EXPORT_FORMAT_PDF,
         [&] {
             drag(panel->paddingXSlider, {1.5, 4.5});
         },
         [](const ExportSettings* s) { return s->paddingX == 4.5; }},
        {"padding y drag", EXPORT_FORMAT_PDF, [&] { drag(panel->paddingYSlider, {0.5}); },
         [](const ExportSettings* s) { return s->paddingY == 0.5; }},
        {"cmyk", EXPORT_FORMAT_EPS, [&] { press(panel->cmykRadio); },
         [](const ExportSettings* s) { return s->useCMYK; }},
        {"font", EXPORT_FORMAT_PDF, [&] { dispatch(panel->fontItems[3], OV_UI_PRESSED); },
         [](const ExportSettings* s) { return s->font == EXPORT_FONT_MENLO; }},
        {"comment style", EXPORT_FORMAT_TXT,
         [&] { dispatch(panel->commentItems[9], OV_UI_PRESSED); },
         [](const ExportSettings* s) { return s->commentType == COMMENT_STYLE_APOSTROPH; }},
        {"multiple pages", EXPORT_FORMAT_PRINT, [&] { press(panel->multipleRadio); },
         [](const ExportSettings* s) { return s->pagination == 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        format(row.format);
        ExportSettings* before = exportSettingsCopy(settings());
        row.act();
        EXPECT_TRUE(row.changed(settings()));
        ASSERT_EQ(steps(), 1u); // the rows before were undone, and their redo entries dropped
        EXPECT_EQ(lastStepName(), TEXT_EXPORT_PRINT_TITLE);
        EXPECT_STREQ(l10nGetText(lastStepName()), "Export / Print");
        workUndo(work);
        ovRunNotifier();
        EXPECT_FALSE(workCanUndo(work));
        EXPECT_TRUE(exportSettingsEqual(settings(), before));
        workRedo(work);
        ovRunNotifier();
        EXPECT_TRUE(row.changed(settings()));
        workUndo(work);
        ovRunNotifier();
        ovDelete(before);
    }
}

// What is already in force records nothing: the same value typed, the radio or item of the
// stored setting, a slider gesture that ends where it began.
TEST_F(ExportPanelFixture, WhatIsAlreadyInForceRecordsNothing) {
    format(EXPORT_FORMAT_PRINT);
    press(panel->fitRadio);
    press(panel->rgbRadio);
    dispatch(panel->fontItems[EXPORT_FONT_COURIER], OV_UI_PRESSED);
    type(panel->paddingXField, "1");
    type(panel->paddingXField, "1.0");
    drag(panel->paddingXSlider, {3, 1});
    EXPECT_EQ(steps(), 0u);
    type(panel->paddingXField, "2.5");
    type(panel->paddingXField, "2.5");
    EXPECT_EQ(steps(), 1u);
}

// Typed values stay in the sliders' range; what is no finite number changes nothing; the
// field shows the stored value afterwards.
TEST_F(ExportPanelFixture, FieldsKeepTheSlidersRange) {
    struct Row {
        const char* typed;
        double stored;
        const char* shown;
    };
    const Row rows[] = {
        {"-3", 0, "0.0"},      {"1e9", 5, "5.0"}, {"nan", 5, "5.0"},
        {"inf", 5, "5.0"},     {"abc", 5, "5.0"}, {"", 5, "5.0"},
        {"1.25", 1.25, "1.2"}, {" 3 ", 3, "3.0"}, {"2,5", 3, "3.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        type(panel->marginField, row.typed);
        EXPECT_EQ(settings()->margin, row.stored);
        EXPECT_EQ(fieldText(panel->marginField), row.shown);
        EXPECT_EQ(ovGetSliderValue(panel->marginSlider), row.stored);
    }
}

// While the padding slider is dragged the document and the preview follow each value with
// no step; the release records one step from the value before the drag.
TEST_F(ExportPanelFixture, ASliderDragRedrawsContinuouslyAndRecordsOneStep) {
    format(EXPORT_FORMAT_TXT);
    std::vector<std::string> previews = {textBoxText(panel->previewTextBox)};
    drag(panel->paddingXSlider, {2, 3, 4}, [&](double value) {
        EXPECT_EQ(settings()->paddingX, value);
        EXPECT_EQ(steps(), 0u);
        std::string preview = textBoxText(panel->previewTextBox);
        EXPECT_NE(preview, previews.back()) << value;
        previews.push_back(preview);
    });
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(settings()->paddingX, 4);
    workUndo(work);
    ovRunNotifier();
    EXPECT_EQ(settings()->paddingX, 1);
    EXPECT_EQ(textBoxText(panel->previewTextBox), previews.front());
    EXPECT_EQ(fieldText(panel->paddingXField), "1.0");
}

// The text preview is set in the export font's own family at 11 points: a fixed-pitch face
// for each of the five names, so that the columns line up as in the file.
TEST_F(ExportPanelFixture, TheTextPreviewUsesTheExportFont) {
    format(EXPORT_FORMAT_TXT);
    for (int32_t font = 0; font < EXPORT_PANEL_FONT_COUNT; ++font) {
        SCOPED_TRACE(font);
        dispatch(panel->fontItems[font], OV_UI_PRESSED);
        QFont shown = widgetOf<QWidget>(panel->previewTextBox)->font();
        EXPECT_EQ(shown.pointSizeF() > 0 ? shown.pointSizeF() : shown.pixelSize(), 11);
        EXPECT_TRUE(QFontInfo(shown).fixedPitch()) << shown.family().toStdString();
    }
}

// The graphic preview draws for the engine in force only, through the OpenGL painter.
TEST_F(ExportPanelFixture, OnlyTheEngineInForceDraws) {
    format(EXPORT_FORMAT_SVG);
    ASSERT_NE(panel->openGLPainter, nullptr);
    ASSERT_NE(panel->textPainter, nullptr);
    EXPECT_TRUE(isShown(panel->previewOpenGLSpace));
    EXPECT_FALSE(isShown(panel->previewTextBox));
    // The hidden Vulkan space's redraw and a redraw without a view do nothing.
    dispatch(panel->previewVulkanSpace, OV_UI_REDRAW);
    exportPanelSetDocumentView(panel, nullptr);
    dispatch(panel->previewOpenGLSpace, OV_UI_REDRAW);
    toggle(panel->borderCheckBox);
    EXPECT_EQ(steps(), 0u);
    exportPanelSetDocumentView(panel, view);
}

// Cancel leaves the panel for the tools, or for the strip with autoCloseTools.
TEST_F(ExportPanelFixture, CancelLeavesForTheTools) {
    for (bool autoClose : {false, true}) {
        SCOPED_TRACE(autoClose);
        vexotest::setPreference(prefsGetAutoCloseTools, prefsToggleAutoCloseTools, autoClose);
        setMode(8);
        dispatch(panel->cancelButton, OV_UI_PRESSED);
        EXPECT_EQ(workStatusGetState(view->mode),
                  autoClose ? WORK_STATUS_COLLAPSED : WORK_STATUS_TOOLS);
        EXPECT_EQ(steps(), 0u);
    }
    vexotest::setPreference(prefsGetAutoCloseTools, prefsToggleAutoCloseTools, false);
}

// After a language change the panel's texts are the new language's, and the export button
// still says Export or Print by the format.
TEST_F(ExportPanelFixture, ALanguageChangeRelabelsThePanel) {
    for (uint32_t f : {EXPORT_FORMAT_PRINT, EXPORT_FORMAT_PDF}) {
        format(f);
        for (const char* language : {"de", "fr", "ja", "en"}) {
            SCOPED_TRACE(language);
            setenv("LANGUAGE", language, 1);
            ovRegisterPreferredLanguages();
            paletteWindowUpdateTexts(testPalette());
            EXPECT_EQ(
                buttonText(panel->exportButton),
                l10nGetText(f == EXPORT_FORMAT_PRINT ? TEXT_PRINT_BUTTON : TEXT_EXPORT_BUTTON));
            EXPECT_EQ(buttonText(panel->cancelButton), l10nGetText(TEXT_CANCEL));
            EXPECT_EQ(vexotest::labelText(panel->titleLabel).toStdString(),
                      l10nGetText(TEXT_EXPORT_PRINT));
            EXPECT_EQ(buttonText(panel->fitRadio), l10nGetText(TEXT_FIT_ON_ONE_PAGE));
            EXPECT_EQ(vexotest::labelText(panel->marginLabel).toStdString(),
                      l10nGetText(TEXT_MARGIN));
        }
    }
    EXPECT_STRNE(l10nGetText(TEXT_EXPORT_BUTTON), "");
}

// The Export button writes the file of the chosen format (the save panel answered), with the
// panel's settings; the text file is what the preview showed. The palette holds an OpenGL
// preview, which only a real display can show while the modal panel runs.
TEST_F(ExportPanelFixture, TheExportButtonWritesTheChosenFormat) {
    std::filesystem::path folderPath = emptyFolder("export_panel_");
    std::string folder = folderPath.string();
    format(EXPORT_FORMAT_TXT);
    std::string preview = textBoxText(panel->previewTextBox);
    {
        bool seen = false;
        int32_t busy = -1;
        vexotest::whenModalOpens(
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                busy = workStatusGetState(work->status);
                dialog->setDirectory(QString::fromStdString(folder));
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText("picture");
                static_cast<QDialog*>(dialog)->accept();
            },
            &seen);
        dispatch(panel->exportButton, OV_UI_PRESSED);
        EXPECT_TRUE(seen);
        EXPECT_NE(busy, WORK_STATUS_IDLE);
        EXPECT_EQ(workStatusGetState(work->status), WORK_STATUS_IDLE);
        EXPECT_EQ(workStatusGetState(view->mode), 8); // the panel stays shown
    }
    std::string text = vexotest::readFile(folder + "/picture.txt");
    EXPECT_NE(text.find("Vexo"), std::string::npos) << text;
    EXPECT_EQ(text, preview);
    EXPECT_EQ(steps(), 0u);
    std::filesystem::remove_all(folderPath);
}

// The graphic formats and printing through the panel's button: the busy text of each while
// its dialog is open, an SVG and a PDF file as their tools judge them, and a print into the
// shared printer's PDF file that shows the drawing.
TEST_F(ExportPanelFixture, TheButtonExportsAndPrintsTheGraphicFormats) {
    std::filesystem::path folderPath = emptyFolder("export_panel_pdf_");
    std::string folder = folderPath.string();
    auto run = [&](uint32_t f, const std::function<void(QWidget*)>& answer) {
        format(f);
        bool seen = false;
        std::string busyText;
        vexotest::whenModalOpens(
            [&](QWidget* modal) {
                if (OvString* text = workStatusGetText(work->status))
                    busyText = ovGetStringUTF8Pointer(text);
                answer(modal);
            },
            &seen);
        dispatch(panel->exportButton, OV_UI_PRESSED);
        EXPECT_TRUE(seen) << f;
        EXPECT_EQ(workStatusGetState(work->status), WORK_STATUS_IDLE);
        return busyText;
    };
    auto save = [&](const char* name) {
        return [&folder, name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(QString::fromStdString(folder));
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
            static_cast<QDialog*>(dialog)->accept();
        };
    };
    EXPECT_EQ(run(EXPORT_FORMAT_SVG, save("picture")), l10nGetText(TEXT_BUSY_EXPORTING));
    std::string log;
    EXPECT_FALSE(vexotest::renderSvg(folder + "/picture.svg", &log).isNull()) << log;
    EXPECT_EQ(run(EXPORT_FORMAT_PDF, save("picture")), l10nGetText(TEXT_BUSY_EXPORTING));
    std::string pdf = folder + "/picture.pdf";
    EXPECT_TRUE(vexotest::qpdfCheckClean(pdf, &log)) << log;
    EXPECT_NE(vexotest::pdfText(pdf).find("Vexo"), std::string::npos);

    QPrinter* printer = ovQtSharedPrinter();
    ASSERT_NE(printer, nullptr);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPrintRange(QPrinter::AllPages);
    printer->setCopyCount(1);
    std::string printed = folder + "/printed.pdf";
    printer->setOutputFileName(QString::fromStdString(printed));
    EXPECT_EQ(run(EXPORT_FORMAT_PRINT,
                  [](QWidget* modal) {
                      auto* dialog = qobject_cast<QPrintDialog*>(modal);
                      ASSERT_NE(dialog, nullptr);
                      static_cast<QDialog*>(dialog)->accept();
                  }),
              l10nGetText(TEXT_BUSY_PRINTING));
    EXPECT_TRUE(vexotest::qpdfCheckClean(printed, &log)) << log;
    // The printer draws the glyphs as shapes: the page is judged by its ink.
    QImage page = vexotest::renderPdf(printed, &log);
    ASSERT_FALSE(page.isNull()) << log;
    bool ink = false;
    for (int y = 0; y < page.height() && !ink; ++y)
        for (int x = 0; x < page.width() && !ink; ++x)
            ink = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
    EXPECT_EQ(steps(), 0u);
    std::filesystem::remove_all(folderPath);
}

} // namespace
