// Judging PDF (and SVG) output with tools nobody here wrote: qpdf's structure check, the
// font list and text of poppler, Ghostscript's renderer and ink coverage, pdftoppm and
// rsvg-convert pictures compared with a tolerance, and the page content inflated by
// Python's zlib.
#pragma once
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace vexotest {

// qpdf --check: true when it found nothing to complain about; `log` gets what it said.
inline bool qpdfCheckClean(const std::string& path, std::string* log) {
    int rc = runCommand("qpdf --check '" + path + "' 2>&1", log);
    return rc == 0 && log->find("No syntax or stream encoding errors") != std::string::npos;
}

// One line of pdffonts' table.
struct PdfFontRow {
    std::string name; // "ABCDEF+DejaVuSansMono"
    std::string type; // "TrueType", "Type 1C", ...
    bool embedded;    //
    bool subset;      //
    bool unicode;     // has a ToUnicode map
};

// The fonts that pdffonts lists; the columns after the name are read from the right,
// since a type may be two words.
inline std::vector<PdfFontRow> pdfFonts(const std::string& path, std::string* log) {
    std::vector<PdfFontRow> rows;
    if (runCommand("pdffonts '" + path + "' 2>&1", log) != 0) return rows;
    std::istringstream lines(*log);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        if (lineNumber++ < 2 || line.empty()) continue; // the heading and its rule
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.size() < 7) continue;
        // name, type words..., encoding, emb, sub, uni, object number, generation
        size_t n = w.size();
        PdfFontRow row;
        row.name = w[0];
        for (size_t i = 1; i + 6 < n; i++)
            row.type += (row.type.empty() ? "" : " ") + w[i];
        row.embedded = w[n - 5] == "yes";
        row.subset = w[n - 4] == "yes";
        row.unicode = w[n - 3] == "yes";
        rows.push_back(row);
    }
    return rows;
}

// Ghostscript reads and draws every page; false when it stopped or complained.
inline bool ghostscriptRenders(const std::string& path, std::string* log) {
    int rc = runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dPDFSTOPONERROR -sDEVICE=nullpage '" +
                            path + "' 2>&1",
                        log);
    return rc == 0 && log->find("rror") == std::string::npos &&
           log->find("****") == std::string::npos;
}

// Ghostscript's ink of each page (its ink_cov device, which measures the amount of ink
// rather than the area touched): cyan, magenta, yellow and black in percent.
inline std::vector<std::vector<double>> inkCoverage(const std::string& path, std::string* log) {
    std::vector<std::vector<double>> pages;
    if (runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ink_cov -o - '" + path + "' 2>&1",
                   log) != 0)
        return pages;
    std::istringstream lines(*log);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<double> ink(4);
        std::string tag;
        if (words >> ink[0] >> ink[1] >> ink[2] >> ink[3] >> tag && tag == "CMYK")
            pages.push_back(ink);
    }
    return pages;
}

// The text that pdftotext extracts, in reading order.
inline std::string pdfText(const std::string& path) {
    std::string text;
    runCommand("pdftotext '" + path + "' - 2>&1", &text);
    return text;
}

// The first page at 72 pixels an inch (one pixel a point), on white.
inline QImage renderPdf(const std::string& path, std::string* log) {
    std::string png = path + ".png";
    if (runCommand("pdftoppm -r 72 -png -singlefile '" + path + "' '" + path + "' 2>&1", log) != 0)
        return QImage();
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

// The EPS at one pixel a point, cropped to its bounding box, as Ghostscript draws it.
inline QImage renderEps(const std::string& path, std::string* log) {
    std::string png = path + ".png";
    if (runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m -o '" + png +
                       "' '" + path + "' 2>&1",
                   log) != 0)
        return QImage();
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

// The SVG at one pixel a unit, put on white.
inline QImage renderSvg(const std::string& path, std::string* log) {
    std::string png = path + ".png";
    if (runCommand("rsvg-convert -b white -o '" + png + "' '" + path + "' 2>&1", log) != 0)
        return QImage();
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

// How far two pictures of one drawing lie apart. Edges are antialiased differently by
// every renderer (and poppler snaps strokes to whole pixels), so pixels are compared as
// 4 x 4 block averages: a block "differs" when a component of its average is off by more
// than 48 of 255. An edge half a pixel apart stays below that; a shape a pixel or more out
// of place, a wrong colour or a missing glyph does not.
struct ImageDifference {
    bool sameSize;       //
    double differing;    // fraction of blocks that differ
    double meanDistance; // mean of the largest component difference per pixel, 0..255
};

inline ImageDifference compareImages(const QImage& a, const QImage& b) {
    ImageDifference d{a.size() == b.size() && !a.isNull(), 1, 255};
    if (!d.sameSize) return d;
    double total = 0;
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++) {
            QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            total += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                               std::abs(p.blue() - q.blue())});
        }
    d.meanDistance = total / (static_cast<double>(a.width()) * a.height());
    int blocks = 0, differing = 0;
    constexpr int kBlock = 4;
    for (int by = 0; by + kBlock <= a.height(); by += kBlock)
        for (int bx = 0; bx + kBlock <= a.width(); bx += kBlock) {
            int sum[2][3] = {};
            for (int y = by; y < by + kBlock; y++)
                for (int x = bx; x < bx + kBlock; x++) {
                    const QImage* images[2] = {&a, &b};
                    for (int i = 0; i < 2; i++) {
                        QColor c = images[i]->pixelColor(x, y);
                        sum[i][0] += c.red();
                        sum[i][1] += c.green();
                        sum[i][2] += c.blue();
                    }
                }
            blocks++;
            for (int k = 0; k < 3; k++)
                if (std::abs(sum[0][k] - sum[1][k]) > 48 * kBlock * kBlock) {
                    differing++;
                    break;
                }
        }
    d.differing = blocks ? static_cast<double>(differing) / blocks : 0;
    return d;
}

/*
 * The decoded content streams of the pages, in page order, joined: Python's zlib inflates
 * each stream that a page names as its /Contents.
 */
inline std::string inflatedPageContent(const std::string& pdf) {
    const std::string script = R"PY(
import re, sys, zlib
data = sys.stdin.buffer.read()
objects = {}
for m in re.finditer(rb'(\d+) 0 obj\n<< /Length (\d+)([^>]*)>>\nstream\n', data):
    start = m.end()
    objects[int(m.group(1))] = data[start:start + int(m.group(2))]
out = []
for m in re.finditer(rb'/Type /Page /Parent[^>]*/Contents (\d+) 0 R', data):
    out.append(zlib.decompress(objects[int(m.group(1))]))
sys.stdout.buffer.write(b''.join(out))
)PY";
    return runPython(script, pdf);
}

} // namespace vexotest
