// Comparing two renderings of one scene by different engines: flat areas must agree within
// 2 / 255 in every channel; near edges that both pictures have, engines may smooth
// differently, but only a small share of all pixels (half a percent unless the caller
// knows the pictures to lie half a pixel apart) may differ by more than that smoothing. On failure
// both pictures and one of the differences are written to test-failures/ in the build folder.
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

namespace vexotest {

// How far an edge pixel may differ: half the way from white to black and a little more.
inline constexpr int kEdgeTolerance = 150;

struct ImageDifference {
    int64_t interiorMisses = 0;   // pixels away from any edge that differ by more than 2
    int64_t edgeMisses = 0;       // pixels at edges that differ by more than 2
    int64_t pixels = 0;           //
    int worstInterior = 0;        // largest channel difference away from edges
    int worstX = -1, worstY = -1; // where it is, from the top left
};

// Whether a colour changes within `radius` pixels of (x, y): engines may place an edge a
// pixel or so apart (half-pixel shifts of odd sizes, smoothing, tessellation), and their
// smoothing may reach a little further.
inline bool nearEdge(const QImage& image, int x, int y, int radius) {
    QRgb centre = image.pixel(x, y);
    for (int dy = -radius; dy <= radius; dy++)
        for (int dx = -radius; dx <= radius; dx++) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height()) continue;
            QRgb p = image.pixel(nx, ny);
            if (std::abs(qRed(p) - qRed(centre)) > 2 || std::abs(qGreen(p) - qGreen(centre)) > 2 ||
                std::abs(qBlue(p) - qBlue(centre)) > 2)
                return true;
        }
    return false;
}

/*
 * RGB only (the engines blend alpha differently; scenes use opaque backgrounds). A pixel
 * counts as an edge pixel only when both pictures have an edge there, so a shape that one
 * engine leaves out shows as interior misses.
 */
inline ImageDifference compareImages(const QImage& first, const QImage& second,
                                     const std::string& name, double edgeShare = 0.005,
                                     int edgeRadius = 3) {
    ImageDifference d;
    QImage a = first.convertToFormat(QImage::Format_RGB32);
    QImage b = second.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(a.size(), b.size()) << name;
    if (a.size() != b.size()) {
        d.interiorMisses = 1;
        return d;
    }
    QImage diff(a.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    d.pixels = int64_t{a.width()} * a.height();
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            int delta = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
            if (delta <= 2) continue;
            if (nearEdge(a, x, y, edgeRadius) && nearEdge(b, x, y, edgeRadius)) {
                // Smoothing moves a pixel part of the way; a shape that moved or is missing
                // moves it most of the way.
                if (delta <= kEdgeTolerance) continue;
                d.edgeMisses++;
                diff.setPixel(x, y, qRgb(255, 200, 0));
            } else {
                d.interiorMisses++;
                if (delta > d.worstInterior) {
                    d.worstInterior = delta;
                    d.worstX = x;
                    d.worstY = y;
                }
                diff.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    if (d.interiorMisses > 0 || static_cast<double>(d.edgeMisses) > edgeShare * d.pixels) {
        std::string folder = std::string(VEXO_BINARY_DIR) + "/test-failures";
        runCommand("mkdir -p '" + folder + "'");
        std::string base = folder + "/" + name;
        first.save(QString::fromStdString(base + "_a.png"));
        second.save(QString::fromStdString(base + "_b.png"));
        diff.save(QString::fromStdString(base + "_diff.png"));
        ADD_FAILURE() << name << ": " << d.interiorMisses << " interior pixels differ (worst "
                      << d.worstInterior << " at " << d.worstX << ", " << d.worstY << "), "
                      << d.edgeMisses << " of " << d.pixels << " edge pixels; pictures in " << base
                      << "_*.png";
    }
    return d;
}

/*
 * A screenshot against its committed reference in tests/data/<path>.png. A missing
 * reference fails and writes the picture to test-failures/ for a person to look at;
 * VEXO_WRITE_REFERENCES=1 writes it as the reference instead (and fails, so that nobody
 * commits it unseen).
 */
inline void compareWithReference(const QImage& shot, const std::string& path,
                                 double edgeShare = 0.01) {
    std::string file = std::string(VEXO_TEST_DATA_DIR) + "/" + path + ".png";
    std::string name = path;
    for (char& c : name)
        if (c == '/') c = '_';
    if (std::getenv("VEXO_WRITE_REFERENCES")) {
        runCommand("mkdir -p \"$(dirname '" + file + "')\"");
        shot.save(QString::fromStdString(file));
        ADD_FAILURE() << "reference written to " << file << ": look at it before committing";
        return;
    }
    QImage reference(QString::fromStdString(file));
    if (reference.isNull()) {
        std::string out = std::string(VEXO_BINARY_DIR) + "/test-failures";
        runCommand("mkdir -p '" + out + "'");
        shot.save(QString::fromStdString(out + "/" + name + "_a.png"));
        ADD_FAILURE() << "no reference " << file << "; the picture is in " << out;
        return;
    }
    compareImages(shot, reference, name, edgeShare);
}

} // namespace vexotest
