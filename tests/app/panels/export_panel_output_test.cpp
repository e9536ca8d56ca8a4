// The export: what each format offers, the page rectangles, every format written end to
// end from the Export button's flow with the save panel answered and judged by tools nobody
// here wrote, the text preview as the text file's own bytes, and failures that leave the old
// file whole, tell the user why and return the work to idle.
#include "app/panels/export_panel_output.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/panels/export_panel_options.h"
#include "drawing/painter.h"
#include "editor/work_status.h"
#include "foundation/buffer.h"
#include "foundation/string.h"
#include "prefs_texts/text_ids.h"
#include "tests/support/export_work.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/test_support.h"
#include "toolkit/file_panel.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ExportEnvironment);

using vexotest::visibleNamesIn;

std::string freshFolder(const std::string& name) {
    std::string folder = vexotest::scratchDir() + "/" + name;
    EXPECT_EQ(vexotest::runCommand("rm -rf '" + folder + "' && mkdir -p '" + folder + "'"), 0);
    return folder;
}

// ---------------------------------------------------------------------------------------
// Options.

// Each row: a format with every flag of the settings on, then with every flag off.
TEST(ExportOptions, EachFormatOffersItsOwnSettings) {
    struct Row {
        uint32_t format;
        // with all flags on: border, grid, symmetric, margin, padding, cmyk, pagination,
        // compress, comments
        bool border, grid, symmetric;
        double margin, padding;
        bool cmyk;
        int32_t pagination;
        bool compress;
        int32_t comment;
        // enabled controls: border, grid, margin, colour mode, pagination, text options
        bool borderOn, gridOn, marginOn, colourOn, paginationOn, textOn;
    };
    const Row rows[] = {
        {EXPORT_FORMAT_TXT, true, false, false, 1.5, 0.5, false, 0, true, 4, true, false, true,
         false, false, true},
        {EXPORT_FORMAT_EPS, true, true, true, 1.5, 0.5, true, 0, false, 0, true, true, true, true,
         false, false},
        {EXPORT_FORMAT_SVG, true, true, true, 1.5, 0.5, false, 0, false, 0, true, true, true, false,
         false, false},
        {EXPORT_FORMAT_PDF, true, true, true, 1.5, 0.5, true, 0, false, 0, true, true, true, true,
         false, false},
        {EXPORT_FORMAT_PRINT, false, true, false, 0, 0.5, true, 1, false, 0, false, true, false,
         true, true, false},
    };
    for (const Row& r : rows) {
        ExportSettings on{1, 1, 1, 1.5, 0.5, 0.5, EXPORT_FONT_MENLO, 1, 1, 1, 4, 1};
        ExportOptions o;
        exportPanelGetOptions(&o, r.format, &on);
        SCOPED_TRACE("format " + std::to_string(r.format));
        EXPECT_EQ(o.border, r.border);
        EXPECT_EQ(o.grid, r.grid);
        EXPECT_EQ(o.symmetric, r.symmetric);
        EXPECT_EQ(o.margin, r.margin);
        EXPECT_EQ(o.paddingX, r.padding);
        EXPECT_EQ(o.paddingY, r.padding);
        EXPECT_EQ(o.cmyk, r.cmyk);
        EXPECT_EQ(o.pagination, r.pagination);
        EXPECT_EQ(o.compressHeight, r.compress);
        EXPECT_EQ(o.addComments, r.comment != 0);
        EXPECT_EQ(o.commentType, r.comment);
        EXPECT_EQ(o.font, EXPORT_FONT_MENLO);
        EXPECT_EQ(o.borderEnabled, r.borderOn);
        EXPECT_EQ(o.gridEnabled, r.gridOn);
        EXPECT_EQ(o.marginEnabled, r.marginOn);
        EXPECT_EQ(o.colorModeEnabled, r.colourOn);
        EXPECT_EQ(o.paginationEnabled, r.paginationOn);
        EXPECT_EQ(o.textOptionsEnabled, r.textOn);
        EXPECT_EQ(o.symmetricEnabled, r.format != EXPORT_FORMAT_PRINT && r.grid);
        EXPECT_EQ(o.paddingEnabled, r.border || r.grid);

        ExportSettings off{0, 0, 1, 1.5, 0.5, 0.5, EXPORT_FONT_MENLO, 0, 0, 0, 4, 1};
        exportPanelGetOptions(&o, r.format, &off);
        EXPECT_FALSE(o.border || o.grid || o.symmetric || o.cmyk || o.addComments);
        EXPECT_FALSE(o.symmetricEnabled) << "Symmetric needs the grid";
        EXPECT_FALSE(o.paddingEnabled);
        EXPECT_EQ(o.paddingX, 0) << "without border and grid there is nothing to pad";
        EXPECT_EQ(o.commentType, 0);
    }
}

// ---------------------------------------------------------------------------------------
// Rectangles.

using ExportRect = vexotest::ExportWork;

// K runs from the first cell's centre to the last one's; P and G grow by twice the
// paddings and the margin in cells; Symmetric moves an odd start down and makes the count
// odd, except along the combs' long period.
TEST_F(ExportRect, PageRectanglesFollowExtentPaddingMarginAndSymmetry) {
    struct Row {
        const char* what;
        uint32_t format;
        int32_t aspect, gridType;
        bool grid, symmetric;
        double margin, padX, padY;
        CellRect extent;
        CellRect symmetricExtent; // the extent K then shows
        double growX, growY;      // G beyond K on each side, in cells
        double padCellsX;         // P beyond K on each side, in cells
    };
    // The formats', aspects' and grid types' short names, for a table of a case a row.
    constexpr uint32_t PDF = EXPORT_FORMAT_PDF, SVG = EXPORT_FORMAT_SVG, EPS = EXPORT_FORMAT_EPS,
                       PRINT = EXPORT_FORMAT_PRINT, TXT = EXPORT_FORMAT_TXT;
    constexpr int32_t SQUARE = RASTER_ASPECT_SQUARE, PORTRAIT = RASTER_ASPECT_PORTRAIT,
                      LANDSCAPE = RASTER_ASPECT_LANDSCAPE;
    constexpr int32_t RECTS = GRID_TYPE_RECTANGLES, DOTS = GRID_TYPE_DOTS, COMBS = GRID_TYPE_COMBS;
    // clang-format off
    const Row rows[] = {
        // what; then format, aspect, grid type, grid, symmetric, margin, padX, padY, extent,
        // the extent K shows, growX, growY, padCellsX
        {"3 + 4 cells become 2 + 5",
         PDF, SQUARE, RECTS, true, true, 0, 0, 0, {3, 3, 4, 4}, {2, 2, 5, 5}, 0, 0, 0},
        {"4 + 4 cells become 4 + 5",
         PDF, SQUARE, RECTS, true, true, 0, 0, 0, {4, -4, 4, 4}, {4, -4, 5, 5}, 0, 0, 0},
        {"negative odd start",
         SVG, SQUARE, DOTS, true, true, 0, 0, 0, {-3, 0, 2, 1}, {-4, 0, 3, 1}, 0, 0, 0},
        {"Symmetric needs the grid",
         PDF, SQUARE, RECTS, false, true, 0, 0, 0, {3, 3, 4, 4}, {3, 3, 4, 4}, 0, 0, 0},
        {"portrait combs keep x",
         EPS, PORTRAIT, COMBS, true, true, 0, 0, 0, {3, 3, 4, 4}, {3, 2, 4, 5}, 0, 0, 0},
        {"landscape combs keep y",
         EPS, LANDSCAPE, COMBS, true, true, 0, 0, 0, {3, 3, 4, 4}, {2, 3, 5, 4}, 0, 0, 0},
        {"margin 1 is 2 cells a side",
         PDF, SQUARE, RECTS, false, false, 1, 0, 0, {0, 0, 3, 2}, {0, 0, 3, 2}, 2, 2, 0},
        {"paddings and margin add up",
         SVG, SQUARE, RECTS, true, false, 0.5, 1.5, 0.25, {0, 0, 3, 2}, {0, 0, 3, 2}, 4, 1.5, 3},
        {"print has no margin",
         PRINT, SQUARE, RECTS, true, true, 1, 1, 1, {3, 3, 4, 4}, {3, 3, 4, 4}, 2, 2, 2},
        {"text pads only with a border",
         TXT, SQUARE, RECTS, true, true, 1, 1, 1, {3, 3, 4, 4}, {3, 3, 4, 4}, 2, 2, 0},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        prefsSetExportFormat(r.format);
        grid()->rasterAspect = r.aspect;
        grid()->gridType = r.gridType;
        *settings() = ExportSettings{
            0, r.grid, r.symmetric, r.margin, r.padX, r.padY, EXPORT_FONT_COURIER, 0, 0, 0, 0, 0};
        OvRect G, P, K;
        exportPanelComputeRect(work->document, &G, &P, &K, r.extent);
        OvSize c = rasterAspectCellSize(r.aspect, 10);
        const CellRect& e = r.symmetricExtent;
        EXPECT_DOUBLE_EQ(K.pos.x, e.x * c.width);
        EXPECT_DOUBLE_EQ(K.pos.y, e.y * c.height);
        EXPECT_DOUBLE_EQ(K.size.width, (e.width - 1) * c.width);
        EXPECT_DOUBLE_EQ(K.size.height, (e.height - 1) * c.height);
        EXPECT_DOUBLE_EQ(P.pos.x, K.pos.x - r.padCellsX * c.width);
        EXPECT_DOUBLE_EQ(P.size.width, K.size.width + 2 * r.padCellsX * c.width);
        EXPECT_DOUBLE_EQ(G.pos.x, K.pos.x - r.growX * c.width);
        EXPECT_DOUBLE_EQ(G.pos.y, K.pos.y - r.growY * c.height);
        EXPECT_DOUBLE_EQ(G.size.width, K.size.width + 2 * r.growX * c.width);
        EXPECT_DOUBLE_EQ(G.size.height, K.size.height + 2 * r.growY * c.height);
    }
    // The edge case as stated: margin 1, no padding, spacing 10: 20 units on every side.
    prefsSetExportFormat(EXPORT_FORMAT_PDF);
    grid()->rasterAspect = RASTER_ASPECT_SQUARE;
    *settings() = ExportSettings{0, 0, 0, 1, 0, 0, EXPORT_FONT_COURIER, 0, 0, 0, 0, 0};
    OvRect G, K;
    exportPanelComputeRect(work->document, &G, nullptr, &K, CellRect{1, 1, 2, 2});
    EXPECT_EQ(G.pos.x, K.pos.x - 20);
    EXPECT_EQ(G.pos.y + G.size.height, K.pos.y + K.size.height + 20);
}

// ---------------------------------------------------------------------------------------
// Writing each format.

struct Exported : vexotest::ExportWork {
    std::string folder;
    void SetUp() override {
        vexotest::ExportWork::SetUp();
        folder = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The Export button's flow with the save panel answered by typing `name` in the folder;
    // the work's status while the panel is open is recorded.
    void exportAs(uint32_t format, const std::string& name) {
        prefsSetExportFormat(format);
        busyState = -1;
        busyText.clear();
        vexotest::whenModalOpens([this, name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            suffix = dialog->defaultSuffix().toStdString();
            busyState = workStatusGetState(work->status);
            if (OvString* text = workStatusGetText(work->status))
                busyText = ovGetStringUTF8Pointer(text);
            dialog->setDirectory(QString::fromStdString(folder));
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(name));
            static_cast<QDialog*>(dialog)->accept();
        });
        exportPanelExport(view);
        EXPECT_EQ(workStatusGetState(work->status), WORK_STATUS_IDLE);
    }
    int32_t busyState = -1;
    std::string busyText;
    std::string suffix;
};

// Every format through the Export button: the extension is added to a name typed without
// it, the work is busy with "Exporting Document ..." while the panel is open, and each file
// is judged by its own tool; PDF pages and SVG pictures show the same drawing.
TEST_F(Exported, EveryFormatIsWrittenAndJudgedByItsTool) {
    scene();
    settings()->borderVisible = 1;
    settings()->gridVisible = 1;
    settings()->paddingX = settings()->paddingY = 0.5;
    settings()->margin = 0.5;
    std::string log;

    exportAs(EXPORT_FORMAT_TXT, "picture");
    EXPECT_EQ(suffix, "txt");
    EXPECT_EQ(busyState, WORK_STATUS_BUSY);
    EXPECT_EQ(busyText, l10nGetText(TEXT_BUSY_EXPORTING));
    std::string text = vexotest::readFile(folder + "/picture.txt");
    EXPECT_NE(text.find("Vexo"), std::string::npos) << text;
    EXPECT_NE(text.find('X'), std::string::npos) << "the pending edit is exported\n" << text;

    exportAs(EXPORT_FORMAT_EPS, "picture");
    EXPECT_EQ(suffix, "eps");
    std::string eps = folder + "/picture.eps";
    std::string bbox;
    EXPECT_EQ(vexotest::runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=bbox '" +
                                       eps + "' 2>&1",
                                   &bbox),
              0)
        << bbox;
    EXPECT_EQ(bbox.find("rror"), std::string::npos) << bbox;
    // G: the cells 0..8 x 0..6 with 1 padding cell and 1 margin cell a side: 120 x 100.
    EXPECT_NE(vexotest::readFile(eps).find("%%BoundingBox: 0 0 120 100"), std::string::npos);

    exportAs(EXPORT_FORMAT_SVG, "picture");
    std::string svg = folder + "/picture.svg";
    EXPECT_EQ(vexotest::runCommand("xmllint --noout '" + svg + "' 2>&1", &log), 0) << log;
    QImage svgPicture = vexotest::renderSvg(svg, &log);
    ASSERT_FALSE(svgPicture.isNull()) << log;
    EXPECT_EQ(svgPicture.size(), QSize(120, 100));

    exportAs(EXPORT_FORMAT_PDF, "picture");
    std::string pdf = folder + "/picture.pdf";
    EXPECT_TRUE(vexotest::qpdfCheckClean(pdf, &log)) << log;
    EXPECT_TRUE(vexotest::ghostscriptRenders(pdf, &log)) << log;
    EXPECT_NE(vexotest::pdfText(pdf).find("Vexo"), std::string::npos);
    for (const vexotest::PdfFontRow& font : vexotest::pdfFonts(pdf, &log))
        EXPECT_TRUE(font.embedded && font.subset) << font.name;
    QImage pdfPicture = vexotest::renderPdf(pdf, &log);
    vexotest::ImageDifference d = vexotest::compareImages(pdfPicture, svgPicture);
    EXPECT_TRUE(d.sameSize) << pdfPicture.width() << " x " << pdfPicture.height();
    EXPECT_LT(d.differing, 0.03) << "mean distance " << d.meanDistance;

    // Only the exports (and the tools' pictures of two of them): nothing left beside them.
    EXPECT_EQ(visibleNamesIn(folder),
              (std::vector<std::string>{"picture.eps", "picture.pdf", "picture.pdf.png",
                                        "picture.svg", "picture.svg.png", "picture.txt"}));
}

// CMYK goes to EPS and PDF as printing colours with the grid at full strength; an SVG with
// the same settings stays RGB and keeps the screen's faint grid.
TEST_F(Exported, CmykReachesEpsAndPdfButNeverSvg) {
    scene();
    settings()->useCMYK = 1;
    settings()->gridVisible = 1;
    char reason[200];

    prefsSetExportFormat(EXPORT_FORMAT_PDF);
    std::string pdf = folder + "/cmyk.pdf";
    ASSERT_TRUE(exportWriteWork(work, pdf.c_str(), reason)) << reason;
    std::string content = vexotest::inflatedPageContent(vexotest::readFile(pdf));
    EXPECT_TRUE(std::regex_search(content, std::regex(" k\n"))) << content.substr(0, 400);
    EXPECT_FALSE(std::regex_search(content, std::regex(" (rg|RG)\n")));

    prefsSetExportFormat(EXPORT_FORMAT_EPS);
    std::string eps = folder + "/cmyk.eps";
    ASSERT_TRUE(exportWriteWork(work, eps.c_str(), reason)) << reason;
    std::string epsText = vexotest::readFile(eps);
    EXPECT_NE(epsText.find("setcmykcolor"), std::string::npos);
    EXPECT_EQ(epsText.find("setrgbcolor"), std::string::npos);

    prefsSetExportFormat(EXPORT_FORMAT_SVG);
    std::string svg = folder + "/cmyk.svg";
    ASSERT_TRUE(exportWriteWork(work, svg.c_str(), reason)) << reason;
    std::string svgText = vexotest::readFile(svg);
    // The grid's colour (66) is 0.67 opaque: 0.2 with the faint factor, 0.67 at full strength.
    const std::regex gridLine("stroke=\"rgb\\(34,34,51\\)\"\\s*stroke-opacity=\"([0-9.]+)\"");
    int lines = 0;
    for (std::sregex_iterator m(svgText.begin(), svgText.end(), gridLine), end; m != end; ++m) {
        EXPECT_NEAR(std::stod((*m)[1]), 0.2, 0.01) << "a full-strength grid line in an RGB export";
        lines++;
    }
    EXPECT_GT(lines, 4) << "the grid is drawn";
}

// PostScript paints opaquely: the faint RGB grid is written as the colour it shows over the
// white page, so that Ghostscript's picture of the EPS is the SVG's (and the preview's), not
// a grid at full strength.
TEST_F(Exported, RgbEpsShowsTheFaintGridAsTheSvgDoes) {
    edge(0, 0, 8, 6);
    settings()->gridVisible = 1;
    settings()->paddingX = settings()->paddingY = 1;
    char reason[200];
    std::string log;
    prefsSetExportFormat(EXPORT_FORMAT_EPS);
    std::string eps = folder + "/grid.eps";
    ASSERT_TRUE(exportWriteWork(work, eps.c_str(), reason)) << reason;
    prefsSetExportFormat(EXPORT_FORMAT_SVG);
    std::string svg = folder + "/grid.svg";
    ASSERT_TRUE(exportWriteWork(work, svg.c_str(), reason)) << reason;
    QImage epsPicture = vexotest::renderEps(eps, &log);
    ASSERT_FALSE(epsPicture.isNull()) << log;
    QImage svgPicture = vexotest::renderSvg(svg, &log);
    ASSERT_FALSE(svgPicture.isNull()) << log;
    vexotest::ImageDifference d = vexotest::compareImages(epsPicture, svgPicture);
    EXPECT_TRUE(d.sameSize) << epsPicture.width() << " x " << epsPicture.height();
    EXPECT_LT(d.differing, 0.03) << "mean distance " << d.meanDistance;
    // The grid's lines away from the edge: nothing there darker than the faint grid.
    int darkest = 255;
    for (int x = 0; x < epsPicture.width(); x++) {
        QColor seen = epsPicture.pixelColor(x, epsPicture.height() - 3);
        darkest = std::min(darkest, seen.red());
    }
    EXPECT_GT(darkest, 150) << "a grid line at full strength";
    EXPECT_LT(darkest, 240) << "the grid is drawn";
}

// An empty drawing, and a single row without padding or margin, still give valid pages of
// at least one cell: none of zero or negative size.
TEST_F(Exported, PagesOfNoExtentGrowToOneCell) {
    char reason[200];
    std::string log;
    for (int variant = 0; variant < 2; variant++) {
        if (variant == 1) word(0, 0);
        for (uint32_t format : {EXPORT_FORMAT_PDF, EXPORT_FORMAT_SVG, EXPORT_FORMAT_EPS}) {
            prefsSetExportFormat(format);
            std::string path =
                folder + "/empty" + std::to_string(variant) + "." + exportOutputExtension(format);
            ASSERT_TRUE(exportWriteWork(work, path.c_str(), reason)) << reason;
            if (format == EXPORT_FORMAT_PDF) {
                EXPECT_TRUE(vexotest::qpdfCheckClean(path, &log)) << log;
                EXPECT_TRUE(vexotest::ghostscriptRenders(path, &log)) << log;
                vexotest::runCommand("pdfinfo '" + path + "' 2>&1", &log);
                std::smatch m;
                ASSERT_TRUE(
                    std::regex_search(log, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+)")))
                    << log;
                EXPECT_GE(std::stod(m[1]), 10) << log;
                EXPECT_GE(std::stod(m[2]), 10) << log;
                std::string file = vexotest::readFile(path);
                EXPECT_TRUE(
                    std::regex_search(file, std::regex("/MediaBox \\[0 0 [1-9][0-9.]* [1-9]")))
                    << "a media box of positive size";
            } else if (format == EXPORT_FORMAT_SVG) {
                QImage picture = vexotest::renderSvg(path, &log);
                EXPECT_GE(picture.width(), 10) << log;
                EXPECT_GE(picture.height(), 10) << log;
            } else {
                std::string text = vexotest::readFile(path);
                std::smatch m;
                ASSERT_TRUE(std::regex_search(
                    text, m,
                    std::regex("%%BoundingBox: (-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)")));
                EXPECT_GE(std::stoi(m[3]) - std::stoi(m[1]), 10) << m[0];
                EXPECT_GE(std::stoi(m[4]) - std::stoi(m[2]), 10) << m[0];
            }
        }
    }
}

// The text preview is the text export itself: the same bytes as the file, comment markers,
// border and compressed rows included.
TEST_F(Exported, TextPreviewIsTheTextFile) {
    scene();
    settings()->borderVisible = 1;
    settings()->paddingX = 1;
    settings()->addCommentSymbols = 1;
    settings()->commentType = COMMENT_STYLE_SLASH_STAR;
    settings()->compressHeight = 1;
    prefsSetExportFormat(EXPORT_FORMAT_TXT);
    Painter* textPainter = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
    ASSERT_NE(textPainter, nullptr);
    for (int pass = 0; pass < 2; pass++) { // the panel keeps its painter for every refresh
        OvBuffer* preview = exportPanelTextPreview(view, textPainter);
        ASSERT_NE(preview, nullptr);
        char reason[200];
        std::string path = folder + "/preview.txt";
        ASSERT_TRUE(exportWriteWork(work, path.c_str(), reason)) << reason;
        std::string file = vexotest::readFile(path);
        EXPECT_EQ(vexotest::bufferBytes(preview), file);
        EXPECT_EQ(file.rfind("/*", 0), 0u) << file;
        EXPECT_NE(file.find("Vexo"), std::string::npos) << file;
        ovRelease(preview);
    }
    painterDestroy(textPainter);
    EXPECT_EQ(exportPanelTextPreview(nullptr, nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------
// Failures.

// What the failed-save alert showed.
struct AlertSeen {
    bool seen = false;
    std::string title;
    std::string message;
};

void catchAlert(AlertSeen* alert) {
    vexotest::whenModalOpens([alert](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        alert->seen = true;
        alert->title = box->text().toStdString();
        alert->message = box->informativeText().toStdString();
        box->defaultButton()->click();
    });
}

// The save panel's answer for one path.
bool answerWith(DocumentView* view, const std::string& path) {
    std::string copy = path;
    void* paths[1] = {copy.data()};
    OvFilePanelResult result{paths, 1, sizeof(void*), [](void**) {}};
    return exportPanelWriteFile(true, &result, view);
}

// A folder that is missing and a folder that is a file: the alert names the file path as
// unusable with the system's reason, the old file (where there is one) keeps its bytes,
// nothing is left beside it and the work is idle again.
TEST_F(Exported, AFailedExportTellsWhyAndLeavesTheOldFile) {
    scene();
    prefsSetExportFormat(EXPORT_FORMAT_PDF);
    ASSERT_TRUE(vexotest::writeFile(folder + "/plain", "a file, not a folder"));
    struct Row {
        std::string path;
        const char* reason;
    };
    const Row rows[] = {{folder + "/missing/picture.pdf", "No such file or directory"},
                        {folder + "/plain/picture.pdf", "Not a directory"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        workSetBusyText(work, "Exporting Document ...");
        AlertSeen alert;
        catchAlert(&alert);
        EXPECT_FALSE(answerWith(view, r.path));
        EXPECT_TRUE(alert.seen);
        EXPECT_EQ(alert.title, l10nGetText(TEXT_PATH_UNUSABLE));
        EXPECT_NE(alert.message.find(r.reason), std::string::npos) << alert.message;
        EXPECT_EQ(workStatusGetState(work->status), WORK_STATUS_IDLE);
    }
    EXPECT_EQ(vexotest::readFile(folder + "/plain"), "a file, not a folder");
    EXPECT_EQ(visibleNamesIn(folder), std::vector<std::string>{"plain"});
}

// A disk that takes only part of the file (a file size limit, its signal ignored): the old
// file stays byte for byte, no temporary file is left, the alert says the write failed.
TEST_F(Exported, AShortDiskLeavesTheOldFileWhole) {
    scene();
    settings()->gridVisible = 1;
    prefsSetExportFormat(EXPORT_FORMAT_SVG);
    std::string path = folder + "/picture.svg";
    const std::string old = "<svg>an older export that must survive</svg>";
    ASSERT_TRUE(vexotest::writeFile(path, old));
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(vexotest::runUnderFileSizeLimit(
        old.size(),
        [&] {
            AlertSeen alert;
            catchAlert(&alert);
            bool written = answerWith(view, path);
            return written                                                     ? 1
                   : !alert.seen                                               ? 2
                   : alert.message.find("File too large") == std::string::npos ? 3
                   : workStatusGetState(work->status) != WORK_STATUS_IDLE      ? 4
                                                                               : 0;
        },
        &code));
    EXPECT_EQ(code, 0) << "1 written, 2 no alert, 3 the alert lacks the reason, 4 still busy";
    EXPECT_EQ(vexotest::readFile(path), old);
    EXPECT_EQ(visibleNamesIn(folder), std::vector<std::string>{"picture.svg"});
}

// A name typed with the documents' extension never lands on a document: the export goes
// beside it with the format's extension.
TEST_F(Exported, AnExportNeverReplacesADocument) {
    scene();
    prefsSetExportFormat(EXPORT_FORMAT_SVG);
    std::string document = folder + "/picture.vexo";
    ASSERT_TRUE(vexotest::writeFile(document, "DAVOROVAROVU"));
    EXPECT_TRUE(answerWith(view, document));
    EXPECT_EQ(vexotest::readFile(document), "DAVOROVAROVU");
    EXPECT_NE(vexotest::readFile(document + ".svg").find("<svg"), std::string::npos);
}

// Cancelling the save panel writes nothing and leaves the work idle.
TEST_F(Exported, ACancelledPanelWritesNothing) {
    scene();
    prefsSetExportFormat(EXPORT_FORMAT_PDF);
    bool seen = false;
    vexotest::whenModalOpens(
        [this](QWidget* modal) {
            qobject_cast<QFileDialog*>(modal)->setDirectory(QString::fromStdString(folder));
            qobject_cast<QDialog*>(modal)->reject();
        },
        &seen);
    exportPanelExport(view);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(visibleNamesIn(folder).empty());
    EXPECT_EQ(workStatusGetState(work->status), WORK_STATUS_IDLE);
    exportPanelExport(nullptr); // without a view: nothing at all
}

} // namespace
