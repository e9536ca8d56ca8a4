// Printing through the real print dialog, accepted as a user would, into a PDF file of the
// shared printer (no printer is ever opened), the pages judged with poppler: one centred
// page that shrinks large drawings and never enlarges small ones, tiles of the snapped page
// for multiple pages, the page range and copies of the dialog, the page layout kept for the
// run, cancelling, and a printer that cannot start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <regex>
#include <string>

#include "app/panels/export_panel_output.h"
#include "app/print_view.h"
#include "editor/work_status.h"
#include "prefs_texts/text_ids.h"
#include "tests/support/export_work.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/qt_warnings.h"
#include "tests/support/test_support.h"
#include "toolkit/print.h"
#include "toolkit/qt/qt_print.h"

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new vexotest::ExportEnvironment);

// Pages and page size (points) that pdfinfo reads.
struct PdfInfo {
    int pages = 0;
    double width = 0;
    double height = 0;
};

PdfInfo pdfInfo(const std::string& path) {
    std::string log;
    PdfInfo info;
    vexotest::runCommand("pdfinfo '" + path + "' 2>&1", &log);
    std::smatch m;
    if (std::regex_search(log, m, std::regex("Pages: +([0-9]+)"))) info.pages = std::stoi(m[1]);
    if (std::regex_search(log, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+)"))) {
        info.width = std::stod(m[1]);
        info.height = std::stod(m[2]);
    }
    return info;
}

// Page `page` (from 1) at `dpi`, on white.
QImage renderPage(const std::string& path, int page, int dpi) {
    std::string out = path + "-" + std::to_string(page) + "-" + std::to_string(dpi);
    std::string p = std::to_string(page);
    if (vexotest::runCommand("pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p +
                             " -png -singlefile '" + path + "' '" + out + "' 2>&1") != 0)
        return QImage();
    return QImage(QString::fromStdString(out + ".png")).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle of pixels that are not white.
QRect inkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) {
            QColor c = image.pixelColor(x, y);
            if (c.red() < 200 || c.green() < 200 || c.blue() < 200)
                bounds = bounds.united(QRect(x, y, 1, 1));
        }
    return bounds;
}

struct Printing : vexotest::ExportWork {
    std::string folder;
    QPrinter* printer = nullptr;
    int printed = 0;

    void SetUp() override {
        vexotest::ExportWork::SetUp();
        folder = vexotest::scratchDir() + "/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(vexotest::runCommand("rm -rf '" + folder + "' && mkdir -p '" + folder + "'"), 0);
        printer = ovQtSharedPrinter();
        ASSERT_NE(printer, nullptr);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        printer->setPageOrientation(QPageLayout::Portrait);
        printer->setCopyCount(1);
        printer->setPrintRange(QPrinter::AllPages);
    }

    // A new output file of the shared printer.
    std::string nextFile() {
        std::string path = folder + "/print" + std::to_string(printed++) + ".pdf";
        printer->setOutputFileName(QString::fromStdString(path));
        return path;
    }

    // Prints the work through the dialog, accepted (or cancelled) as it shows.
    int32_t print(bool accept = true, std::string* reason = nullptr) {
        bool seen = false;
        vexotest::whenModalOpens(
            [accept](QWidget* modal) {
                auto* dialog = qobject_cast<QPrintDialog*>(modal);
                ASSERT_NE(dialog, nullptr) << "the print dialog";
                if (accept)
                    static_cast<QDialog*>(dialog)->accept();
                else
                    static_cast<QDialog*>(dialog)->reject();
            },
            &seen);
        char why[200];
        int32_t outcome = printViewPrintWork(work, why, sizeof why);
        EXPECT_TRUE(seen);
        if (reason) *reason = why;
        return outcome;
    }
};

// The snapped page of Letter (612 x 792) on a grid of 20-point periods is 600 x 780, centred:
// 6 points a side. A drawing of 80 x 60 points sits in its middle at its own size.
TEST_F(Printing, FitPrintsOneCentredPageAtTheDrawingsSize) {
    edge(0, 0, 8, 6, 0, LINE_THICKNESS_THIN);
    std::string path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    PdfInfo info = pdfInfo(path);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 612, 0.5);
    EXPECT_NEAR(info.height, 792, 0.5);
    QRect ink = inkBounds(renderPage(path, 1, 72));
    EXPECT_NEAR(ink.center().x(), 306, 2) << "centred across";
    EXPECT_NEAR(ink.center().y(), 396, 2) << "centred down";
    EXPECT_NEAR(ink.width(), 80, 3) << "not enlarged";
    EXPECT_NEAR(ink.height(), 60, 3);
    // The margins that centre the snapped page stay in the shared settings.
    QMarginsF margins = printer->pageLayout().margins(QPageLayout::Point);
    EXPECT_NEAR(margins.left(), 6, 0.01);
    EXPECT_NEAR(margins.top(), 6, 0.01);
    EXPECT_NEAR(margins.right(), 6, 0.01);
    EXPECT_NEAR(margins.bottom(), 6, 0.01);
}

// A drawing far larger than the page shrinks onto it, whole and centred.
TEST_F(Printing, FitShrinksALargeDrawingOntoThePage) {
    edge(0, 0, 200, 100, 0, LINE_THICKNESS_THICK);
    std::string path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    EXPECT_EQ(pdfInfo(path).pages, 1);
    QRect ink = inkBounds(renderPage(path, 1, 72));
    EXPECT_NEAR(ink.width(), 600, 4) << "the page's width";
    EXPECT_NEAR(ink.height(), 300, 4) << "the drawing's proportions";
    EXPECT_NEAR(ink.center().x(), 306, 2);
    EXPECT_NEAR(ink.center().y(), 396, 2);
}

// Without paddings, border, grid and margin the printed page shows the export's picture:
// the page's middle, where the content sits, against the PDF export at the same scale.
TEST_F(Printing, ThePrintShowsTheExportsPicture) {
    scene();
    std::string path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    prefsSetExportFormat(3);
    std::string exported = folder + "/export.pdf";
    char reason[200];
    ASSERT_TRUE(exportWriteWork(work, exported.c_str(), reason)) << reason;
    QImage expected = renderPage(exported, 1, 144);
    ASSERT_EQ(expected.size(), QSize(160, 120)) << "the export: cells 0..8 x 0..6";
    // The content (80 x 60) sits at 6 + (600 - 80) / 2 across and 6 + (780 - 60) / 2 down.
    QImage page = renderPage(path, 1, 144);
    QImage middle = page.copy(2 * 266, 2 * 366, 160, 120);
    vexotest::ImageDifference d = vexotest::compareImages(middle, expected);
    EXPECT_LT(d.differing, 0.03) << "mean distance " << d.meanDistance;
    // Printing again gives the same pages.
    std::string again = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    EXPECT_EQ(renderPage(again, 1, 144), page);
}

// Multiple pages: one page per 600 x 780 tile of the content widened to whole pages. A last
// cell right on a page edge (cell 60 is at 600 points) adds no page; one cell further adds a
// column. Pages go top row first, left to right.
TEST_F(Printing, MultiplePagesPrintOnePagePerTile) {
    settings()->pagination = EXPORT_PAGINATION_MULTIPLE_PAGES;
    layerSetCell(layer(), cellMake('A', 0), 1, 1);
    layerSetCell(layer(), cellMake('B', 0), 59, 1);
    std::string path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    EXPECT_EQ(pdfInfo(path).pages, 1);
    layerSetCell(layer(), cellMake('C', 0), 60, 1);
    path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    EXPECT_EQ(pdfInfo(path).pages, 1) << "the last cell on the page's edge";
    layerSetCell(layer(), cellMake('D', 0), 61, 1);
    path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    EXPECT_EQ(pdfInfo(path).pages, 2) << "one cell further";

    layerSetCell(layer(), cellMake('T', 0), 1, 79);
    path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    ASSERT_EQ(pdfInfo(path).pages, 4);
    // T alone is up on the left, A and B below it, D below on the right.
    auto inked = [&](int page) { return !inkBounds(renderPage(path, page, 36)).isEmpty(); };
    EXPECT_TRUE(inked(1)) << "the top row first";
    EXPECT_FALSE(inked(2));
    EXPECT_TRUE(inked(3));
    EXPECT_TRUE(inked(4));
    QImage third = renderPage(path, 3, 36), fourth = renderPage(path, 4, 36);

    // The page range and the copies chosen in the dialog hold.
    printer->setPrintRange(QPrinter::PageRange);
    printer->setFromTo(3, 4);
    printer->setCopyCount(2);
    path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    EXPECT_EQ(pdfInfo(path).pages, 4) << "pages 3 and 4, twice";
    QImage pages[4];
    for (int i = 0; i < 4; i++)
        pages[i] = renderPage(path, i + 1, 36);
    if (printer->collateCopies()) {
        EXPECT_EQ(pages[0], third);
        EXPECT_EQ(pages[1], fourth);
        EXPECT_EQ(pages[2], third);
    } else {
        EXPECT_EQ(pages[0], third);
        EXPECT_EQ(pages[1], third);
        EXPECT_EQ(pages[2], fourth);
    }
    EXPECT_EQ(pages[3], fourth);
}

// A snapped page without width (the imageable page is narrower than one grid period) cannot
// be cut into tiles: such a print fits on one page instead of dividing by zero.
TEST_F(Printing, APageOfNoSizeFitsOnOnePage) {
    settings()->pagination = EXPORT_PAGINATION_MULTIPLE_PAGES;
    grid()->spacing = 400; // a period of 800 points, wider than Letter
    edge(0, 0, 3, 3, 0, LINE_THICKNESS_THICK);
    int32_t used = -1;
    printContentRect(work, &used);
    EXPECT_EQ(used, EXPORT_PAGINATION_FIT_ON_ONE_PAGE);
    std::string path = nextFile();
    ASSERT_EQ(print(), OV_PRINT_PRINTED);
    EXPECT_EQ(pdfInfo(path).pages, 1);
    EXPECT_FALSE(inkBounds(renderPage(path, 1, 36)).isEmpty());
}

// The imageable size follows the page layout; the page layout panel edits the same shared
// settings.
TEST_F(Printing, APageLayoutChangesTheImageableSize) {
    double w = 0, h = 0;
    printGetImageableSize(&w, &h);
    EXPECT_NEAR(w, 612, 0.5);
    EXPECT_NEAR(h, 792, 0.5);
    printer->setPageSize(QPageSize(QPageSize::A5));
    printer->setPageOrientation(QPageLayout::Landscape);
    printGetImageableSize(&w, &h);
    EXPECT_NEAR(w, 595, 0.5);
    EXPECT_NEAR(h, 420, 0.5);
    double pw = 0, ph = 0;
    workGetPageSize(work, &pw, &ph);
    EXPECT_EQ(pw, 580) << "snapped to the 20-point period";
    EXPECT_EQ(ph, 420);

    bool seen = false;
    vexotest::QtWarnings warnings;
    vexotest::whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); },
                             &seen);
    EXPECT_TRUE(ovRunPageLayoutPanel());
    EXPECT_TRUE(seen);
    printGetImageableSize(&w, &h);
    EXPECT_NEAR(w, 595, 0.5) << "accepting unchanged keeps the layout";
    EXPECT_NEAR(h, 420, 0.5);
    // Qt's own page setup warns on the terminal for a printer that writes a file.
    EXPECT_EQ(warnings.text(), "");

    // The panel turns the page back, and a cancelled one changes nothing.
    seen = false;
    vexotest::whenModalOpens(
        [](QWidget* modal) {
            auto* orientation = modal->findChild<QComboBox*>("orientation");
            EXPECT_NE(orientation, nullptr) << "the panel's orientation";
            if (orientation) orientation->setCurrentIndex(0);
            qobject_cast<QDialog*>(modal)->accept();
        },
        &seen);
    EXPECT_TRUE(ovRunPageLayoutPanel());
    EXPECT_TRUE(seen);
    printGetImageableSize(&w, &h);
    EXPECT_NEAR(w, 420, 0.5) << "portrait again";
    EXPECT_NEAR(h, 595, 0.5);
    vexotest::whenModalOpens([](QWidget* modal) {
        if (auto* paper = modal->findChild<QComboBox*>("paperSize")) paper->setCurrentIndex(0);
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(ovRunPageLayoutPanel());
    printGetImageableSize(&w, &h);
    EXPECT_NEAR(w, 420, 0.5) << "cancelled";
    EXPECT_EQ(warnings.text(), "");
}

// Cancelling the dialog prints nothing; a printer that cannot start (its file's folder is
// missing) is reported with the system's reason, through the export panel's alert.
TEST_F(Printing, CancelPrintsNothingAndAFailedStartIsReported) {
    scene();
    std::string path = nextFile();
    EXPECT_EQ(print(false), OV_PRINT_CANCELLED);
    EXPECT_TRUE(vexotest::readFile(path).empty());
    EXPECT_EQ(vexotest::runCommand("test -e '" + path + "'"), 1) << "no file";

    printer->setOutputFileName(QString::fromStdString(folder + "/missing/print.pdf"));
    std::string reason;
    EXPECT_EQ(print(true, &reason), OV_PRINT_FAILED);
    EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;

    // The panel's print: busy with "Print Document ..." while the dialog shows, then the
    // failed-save alert, then idle.
    std::string busy;
    std::string alertTitle, alertMessage;
    vexotest::whenModalOpens([&](QWidget* modal) {
        if (OvString* text = workStatusGetText(work->status)) busy = ovGetStringUTF8Pointer(text);
        vexotest::whenModalOpens([&](QWidget* alert) {
            auto* box = qobject_cast<QMessageBox*>(alert);
            ASSERT_NE(box, nullptr);
            alertTitle = box->text().toStdString();
            alertMessage = box->informativeText().toStdString();
            box->defaultButton()->click();
        });
        qobject_cast<QDialog*>(modal)->accept();
    });
    exportPanelPrint(view);
    EXPECT_TRUE(vexotest::runPassesUntil([&] { return !alertTitle.empty(); }))
        << "no alert about the unusable path";
    EXPECT_EQ(busy, l10nGetText(TEXT_BUSY_PRINTING));
    EXPECT_EQ(alertTitle, l10nGetText(TEXT_PATH_UNUSABLE));
    EXPECT_NE(alertMessage.find("No such file or directory"), std::string::npos) << alertMessage;
    EXPECT_EQ(workStatusGetState(work->status), WORK_STATUS_IDLE);
}

} // namespace
