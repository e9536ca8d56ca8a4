// Printing on Qt: the shared QPrinter, QPageSetupDialog for the page layout of a system
// printer (a small dialog of its own for a printer that writes a file) and QPrintDialog
// for the print operation, whose pages are laid out here as the platform's print system
// would: a view fitted onto one centred page, or cut into tiles of the printable area.
#include "toolkit/qt/qt_print.h"
#include "toolkit/qt/qt_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "toolkit/print.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_translations.h"

namespace {

QPrinter* sharedPrinter = nullptr;

QPageLayout layoutInPoints(const QPrinter* printer) {
    QPageLayout layout = printer->pageLayout();
    layout.setUnits(QPageLayout::Point);
    return layout;
}

void writeReason(char* reason, size_t size, const char* text) {
    if (reason && size) std::snprintf(reason, size, "%s", text);
}

/*
 * Qt says only that the printer did not start. For output to a file the system knows why:
 * the file is opened the way the print engine opens it, without ever truncating one that
 * exists, and a file made only to ask is removed again.
 */
void describeFailure(const QPrinter* printer, char* reason, size_t size) {
    QByteArray file = printer->outputFileName().toLocal8Bit();
    if (file.isEmpty()) {
        QByteArray name = printer->printerName().toUtf8();
        char text[300];
        std::snprintf(text, sizeof text, "the printer \"%s\" could not start", name.constData());
        writeReason(reason, size, text);
        return;
    }
    int error = 0;
    int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(file.constData());
    } else if (errno == EEXIST) {
        fd = ::open(file.constData(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
        else
            error = errno;
    } else {
        error = errno;
    }
    char text[300];
    std::snprintf(text, sizeof text, "printing to %s: %s", file.constData(),
                  error ? std::strerror(error) : "the file could not be written");
    writeReason(reason, size, text);
}

// Where one page shows the view: the view point at the page's bottom left, and the scale.
struct PagePlacement {
    double originX; // view coordinates at the page's lower left corner (tiles)
    double originY;
    double offsetX; // page coordinates of the view's origin (fit)
    double offsetY;
    double scale;
};

/*
 * Points, y up, over the printable area: the printer's own coordinates start at the area's
 * top left in device pixels. Nothing reaches outside the area, as on the platform's pages.
 */
void drawPage(QPainter* painter, const QPrinter* printer, const OvPrintJob* job, double pageWidth,
              double pageHeight, const PagePlacement& place) {
    painter->save();
    double k = printer->resolution() / 72.0;
    painter->scale(k, k);
    painter->setClipRect(QRectF(0, 0, pageWidth, pageHeight));
    painter->translate(0, pageHeight);
    painter->scale(1, -1);
    painter->translate(place.offsetX, place.offsetY);
    painter->scale(place.scale, place.scale);
    painter->translate(-place.originX, -place.originY);
    job->draw(job->data, painter);
    painter->restore();
}

// The pages of a job, in print order (top row first, left to right).
struct PageGrid {
    int64_t columns;
    int64_t rows;
    double pageWidth;
    double pageHeight;
    bool fit;
};

int64_t tilesAlong(double length, double page) {
    // A view widened to whole pages holds an exact multiple; rounding must not add one.
    double n = std::ceil(length / page - 1e-9);
    return n < 1 ? 1 : static_cast<int64_t>(std::min(n, 1e6));
}

PageGrid pageGridOf(const OvPrintJob* job, QRectF paintRect) {
    PageGrid grid{1, 1, paintRect.width(), paintRect.height(), true};
    bool tiles = job->pagination == OV_PRINT_TILES && grid.pageWidth >= 1 && grid.pageHeight >= 1;
    if (tiles) {
        grid.fit = false;
        grid.columns = tilesAlong(job->width, grid.pageWidth);
        grid.rows = tilesAlong(job->height, grid.pageHeight);
    }
    return grid;
}

PagePlacement placementOf(const OvPrintJob* job, const PageGrid& grid, int64_t index) {
    if (grid.fit) {
        double s = 1;
        if (job->width > 0 && job->height > 0)
            s = std::min({1.0, grid.pageWidth / job->width, grid.pageHeight / job->height});
        return PagePlacement{0, 0, (grid.pageWidth - s * job->width) / 2,
                             (grid.pageHeight - s * job->height) / 2, s};
    }
    int64_t row = index / grid.columns, column = index % grid.columns;
    return PagePlacement{static_cast<double>(column) * grid.pageWidth,
                         job->height - static_cast<double>(row + 1) * grid.pageHeight, 0, 0, 1};
}

/*
 * The range chosen in the panel counts pages from 1; the copies are made here whenever the
 * printer cannot make them itself (a file, a printer without copy support): the whole
 * sequence again when collated, else each page again.
 */
bool printPages(QPrinter* printer, const OvPrintJob* job, char* reason, size_t size) {
    QPageLayout layout = layoutInPoints(printer);
    PageGrid grid = pageGridOf(job, layout.paintRect());
    int64_t count = grid.columns * grid.rows;
    QPageRanges ranges = printer->pageRanges();
    bool ranged = printer->printRange() == QPrinter::PageRange && !ranges.isEmpty();
    int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
    bool collate = printer->collateCopies();

    QPainter painter;
    if (!painter.begin(printer)) {
        describeFailure(printer, reason, size);
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    bool first = true;
    auto page = [&](int64_t index) {
        if (!first && !printer->newPage()) return false;
        first = false;
        drawPage(&painter, printer, job, grid.pageWidth, grid.pageHeight,
                 placementOf(job, grid, index));
        return true;
    };
    int outer = collate ? copies : 1, inner = collate ? 1 : copies;
    bool ok = true;
    for (int c = 0; c < outer && ok; c++)
        for (int64_t i = 0; i < count && ok; i++) {
            if (ranged && !ranges.contains(static_cast<int>(std::min<int64_t>(i + 1, INT32_MAX))))
                continue;
            for (int k = 0; k < inner && ok; k++)
                ok = page(i);
        }
    painter.end();
    if (!ok || printer->printerState() == QPrinter::Error) {
        describeFailure(printer, reason, size);
        return false;
    }
    return true;
}

} // namespace

QPrinter* ovQtSharedPrinter() {
    if (!sharedPrinter && ovQtHasWidgetApplication()) {
        sharedPrinter = new QPrinter(QPrinter::HighResolution);
        sharedPrinter->setFullPage(false);
    }
    return sharedPrinter;
}

void ovGetPrintPageGeometry(OvRect* imageable, OvSize* paper) {
    *imageable = OvRect{{0, 0}, {0, 0}};
    *paper = OvSize{0, 0};
    QPrinter* printer = ovQtSharedPrinter();
    if (!printer) return;
    QPageLayout layout = layoutInPoints(printer);
    QRectF full = layout.fullRect();
    QMarginsF least = layout.minimumMargins();
    *paper = OvSize{full.width(), full.height()};
    *imageable = OvRect{{least.left(), least.bottom()},
                        {std::max(0.0, full.width() - least.left() - least.right()),
                         std::max(0.0, full.height() - least.top() - least.bottom())}};
}

/*
 * Margins the printer cannot take (below its smallest, or leaving no paper) give way to its
 * smallest ones rather than being dropped, so that the page keeps its place as near as the
 * printer allows.
 */
void ovSetPrintMargins(double top, double right, double bottom, double left) {
    QPrinter* printer = ovQtSharedPrinter();
    if (!printer) return;
    auto held = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    QMarginsF margins(held(left), held(top), held(right), held(bottom));
    if (!printer->setPageMargins(margins, QPageLayout::Point)) {
        QMarginsF least = layoutInPoints(printer).minimumMargins();
        printer->setPageMargins(QMarginsF(std::max(margins.left(), least.left()),
                                          std::max(margins.top(), least.top()),
                                          std::max(margins.right(), least.right()),
                                          std::max(margins.bottom(), least.bottom())),
                                QPageLayout::Point);
    }
}

namespace {

/*
 * Qt's own texts of its page setup, so that they follow the interface language as its dialog
 * does.
 */
QString pageSetupText(const char* text) {
    QString translated = QCoreApplication::translate("QPageSetupWidget", text);
    // Qt names its margin fields in lower case ("top margin"); as labels they start upper.
    if (!translated.isEmpty()) translated[0] = translated[0].toUpper();
    return translated;
}

// The paper sizes offered when no printer tells its own; the printer's size is added when it
// is not among them.
constexpr QPageSize::PageSizeId kPaperSizes[] = {
    QPageSize::A3,     QPageSize::A4,    QPageSize::A5,        QPageSize::B4,      QPageSize::B5,
    QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid,
};

/*
 * A margin in millimetres, as Qt's page setup shows them.
 */
QDoubleSpinBox* marginBox(QWidget* parent, double value) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, 200);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

/*
 * Qt's page setup dialog serves only the system's printers: given a printer that writes a
 * file (the only kind there is on a machine without a print system), it warns on the terminal
 * every time. The layout of such a printer is chosen here instead: paper size, orientation
 * and margins. Only what the user changed is set, so that accepting unchanged keeps the
 * layout exactly.
 */
bool runFilePrinterPageLayout(QPrinter* printer) {
    QPageLayout layout = printer->pageLayout();
    QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QCoreApplication::translate("QPrintPreviewDialog", "Page Setup"));
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("paperSize"));
    QPageSize current = layout.pageSize();
    bool listed = false;
    for (QPageSize::PageSizeId id : kPaperSizes) {
        paper->addItem(QPageSize::name(id), QVariant::fromValue(static_cast<int>(id)));
        listed = listed || current.id() == id;
    }
    if (!listed) paper->addItem(current.name(), QVariant::fromValue(-1));
    paper->setCurrentIndex(listed ? paper->findData(static_cast<int>(current.id()))
                                  : paper->count() - 1);
    auto* orientation = new QComboBox(&dialog);
    orientation->setObjectName(QStringLiteral("orientation"));
    orientation->addItem(pageSetupText("Portrait"));
    orientation->addItem(pageSetupText("Landscape"));
    orientation->setCurrentIndex(layout.orientation() == QPageLayout::Landscape ? 1 : 0);
    QDoubleSpinBox* top = marginBox(&dialog, margins.top());
    QDoubleSpinBox* left = marginBox(&dialog, margins.left());
    QDoubleSpinBox* right = marginBox(&dialog, margins.right());
    QDoubleSpinBox* bottom = marginBox(&dialog, margins.bottom());
    auto* form = new QFormLayout;
    form->addRow(pageSetupText("Page size:"), paper);
    form->addRow(pageSetupText("Orientation"), orientation);
    form->addRow(pageSetupText("top margin"), top);
    form->addRow(pageSetupText("left margin"), left);
    form->addRow(pageSetupText("right margin"), right);
    form->addRow(pageSetupText("bottom margin"), bottom);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(form);
    column->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;

    int chosen = paper->currentData().toInt();
    if (chosen >= 0 && chosen != static_cast<int>(current.id()))
        printer->setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(chosen)));
    QPageLayout::Orientation turned =
        orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (turned != layout.orientation()) printer->setPageOrientation(turned);
    QMarginsF edited(left->value(), top->value(), right->value(), bottom->value());
    auto shown = [&](double value) { return QString::number(value, 'f', 1); };
    if (shown(edited.left()) != shown(margins.left()) ||
        shown(edited.top()) != shown(margins.top()) ||
        shown(edited.right()) != shown(margins.right()) ||
        shown(edited.bottom()) != shown(margins.bottom()))
        printer->setPageMargins(edited, QPageLayout::Millimeter);
    return true;
}

} // namespace

bool ovRunPageLayoutPanel() {
    QPrinter* printer = ovQtSharedPrinter();
    if (!printer) return false;
    ovQtFollowInterfaceLanguage();
    if (printer->outputFormat() != QPrinter::NativeFormat) return runFilePrinterPageLayout(printer);
    QPageSetupDialog dialog(printer, QApplication::activeWindow());
    return OvQtAboveFloatingWindows::exec(&dialog) == QDialog::Accepted;
}

int32_t ovRunPrintOperation(const OvPrintJob* job, char* reason, size_t reasonSize) {
    writeReason(reason, reasonSize, "");
    QPrinter* printer = ovQtSharedPrinter();
    if (!printer || !job || !job->draw) {
        writeReason(reason, reasonSize, "there is no printing without the application");
        return OV_PRINT_FAILED;
    }
    ovQtFollowInterfaceLanguage();
    {
        PageGrid grid = pageGridOf(job, layoutInPoints(printer).paintRect());
        QPrintDialog dialog(printer, QApplication::activeWindow());
        int64_t pages = grid.columns * grid.rows;
        dialog.setMinMax(1, static_cast<int>(std::min<int64_t>(pages, INT32_MAX)));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (OvQtAboveFloatingWindows::exec(&dialog) != QDialog::Accepted) return OV_PRINT_CANCELLED;
    }
    return printPages(printer, job, reason, reasonSize) ? OV_PRINT_PRINTED : OV_PRINT_FAILED;
}
