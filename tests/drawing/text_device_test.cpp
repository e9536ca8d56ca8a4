// The text device: drawings and the text they give, comment markers, compressed height,
// writing to files and buffers, and input far outside the page.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/palette.h"
#include "drawing/painter.h"
#include "drawing/text/text_device.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"
#include "tests/support/random_document.h"
#include "tests/support/test_support.h"

namespace {

// A painter of kind text over a page of `columns` x `rows` characters (cells of 9 units,
// height not compressed unless asked), with `draw` run on the open page.
struct Page {
    int64_t columns = 5;
    int64_t rows = 3;
    int32_t commentStyle = 0;
    bool compress = false;
};

Painter* openPage(const Page& page) {
    Painter* p = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
    painterSetCommentStyle(p, page.commentStyle);
    painterSetCompressHeight(p, page.compress);
    // Both borders map to a column (row), so n characters need n - 1 cells.
    painterBeginDrawing(p, OvRect{{0, 0}, {9.0 * (page.columns - 1), 9.0 * (page.rows - 1)}});
    painterBeginPage(p, nullptr, OvRect{{0, 0}, {0, 0}});
    return p;
}

std::string text(Painter* p) {
    OvBuffer* buffer = ovNewBuffer(false);
    painterAppendToBuffer(p, buffer);
    std::string s = vexotest::bufferBytes(buffer);
    ovRelease(buffer);
    return s;
}

std::string drawn(const Page& page, const std::function<void(Painter*)>& draw) {
    Painter* p = openPage(page);
    draw(p);
    painterEndPage(p);
    std::string s = text(p);
    painterEndDrawing(p);
    painterDestroy(p);
    return s;
}

// Grid positions to device units: column c, row r (row 0 at the top of a page of `rows`).
struct At {
    int64_t rows;
    double x(double column) const { return 9 * column; }
    double y(double row) const { return 9 * (rows - 1 - row); }
};

void line(Painter* p, At at, double c1, double r1, double c2, double r2) {
    painterDrawLineClipped(p, at.x(c1), at.y(r1), at.x(c2), at.y(r2));
}

// An arrow head with its tip at (c, r) pointing along (dc, dr) in grid steps.
void head(Painter* p, At at, double c, double r, double dc, double dr) {
    double bc = c - dc * 0.5, br = r - dr * 0.5; // middle of the base
    painterDrawTriangle(p, at.x(c), at.y(r), at.x(bc - dr * 0.3), at.y(br + dc * 0.3),
                        at.x(bc + dr * 0.3), at.y(br - dc * 0.3));
}

void words(Painter* p, At at, double c, double r, const char* bytes, int64_t length) {
    OvString* s = ovNewStringWithFormat("%.*s", static_cast<int>(length), bytes);
    painterPushTransform(p, at.x(c), at.y(r), 0, 1, 1);
    painterDrawText(p, s);
    painterPopTransform(p);
    ovDelete(s);
}

TEST(TextDevice, DrawingsAndTheirText) {
    paletteInit();
    const At a3{3};
    const At a5{5};
    const struct {
        const char* what;
        Page page;
        std::function<void(Painter*)> draw;
        const char* expected;
    } cases[] = {
        {"horizontal",
         {},
         [&](Painter* p) { line(p, a3, 0, 1, 4, 1); },
         "     \n"
         "-----\n"
         "     \n"},
        {"vertical",
         {},
         [&](Painter* p) { line(p, a3, 2, 0, 2, 2); },
         "  |  \n"
         "  |  \n"
         "  |  \n"},
        {"rising diagonal",
         {},
         [&](Painter* p) { line(p, a3, 0, 2, 2, 0); },
         "  /  \n"
         " /   \n"
         "/    \n"},
        {"falling diagonal",
         {},
         [&](Painter* p) { line(p, a3, 1, 0, 3, 2); },
         " \\   \n"
         "  \\  \n"
         "   \\ \n"},
        {"shallow: ends by direction, middle by step",
         {.columns = 4, .rows = 2},
         [&](Painter* p) { line(p, At{2}, 0, 0, 3, 1); },
         "--  \n"
         "  \\-\n"},
        {"one point",
         {},
         [&](Painter* p) { line(p, a3, 3, 1, 3, 1); },
         "     \n"
         "   - \n"
         "     \n"},
        {"crossing, then a third line through it",
         {.columns = 5, .rows = 5},
         [&](Painter* p) {
             line(p, a5, 0, 2, 4, 2);
             line(p, a5, 2, 0, 2, 4);
             line(p, a5, 0, 0, 4, 4);
         },
         "\\ |  \n"
         " \\|  \n"
         "--\\--\n" // the crossing's "+" gives way to the third line
         "  |\\ \n"
         "  | \\\n"},
        {"crossing",
         {.columns = 5, .rows = 5},
         [&](Painter* p) {
             line(p, a5, 0, 2, 4, 2);
             line(p, a5, 2, 0, 2, 4);
         },
         "  |  \n"
         "  |  \n"
         "--+--\n"
         "  |  \n"
         "  |  \n"},
        {"arrow heads in four directions",
         {.columns = 5, .rows = 5},
         [&](Painter* p) {
             head(p, a5, 4, 2, 1, 0);  // right
             head(p, a5, 0, 2, -1, 0); // left
             head(p, a5, 2, 0, 0, -1); // up (rows shrink)
             head(p, a5, 2, 4, 0, 1);  // down
         },
         "  A  \n"
         "     \n"
         "<   >\n"
         "     \n"
         "  V  \n"},
        {"heads stay under later lines and cover earlier ones",
         {},
         [&](Painter* p) {
             line(p, a3, 0, 1, 4, 1);
             head(p, a3, 4, 1, 1, 0);
             head(p, a3, 0, 1, -1, 0);
             line(p, a3, 0, 1, 4, 1);
         },
         "     \n"
         "<+++>\n"
         "     \n"},
        {"rectangle",
         {.columns = 5, .rows = 4},
         [&](Painter* p) { painterDrawQuad(p, 9, 36, 0, 27); },
         " +--+\n"
         " |  |\n"
         " |  |\n"
         " +--+\n"},
        {"text, with bytes that are no characters",
         {.columns = 8, .rows = 2},
         [&](Painter* p) {
             line(p, At{2}, 0, 0, 7, 0);
             words(p, At{2}, 1, 0,
                   "a\tb\x01"
                   "c\x7f"
                   "d",
                   7);
             words(p, At{2}, 6, 1, "xyz", 3); // runs off the right border
             words(p, At{2}, -1, 1, "pq", 2); // starts left of it
         },
         "-a-b-c-d\n"
         "q     xy\n"},
        {"text above the page is dropped",
         {.columns = 3, .rows = 1},
         [&](Painter* p) { words(p, At{1}, 0, -1, "up", 2); },
         "   \n"},
        {"lines far outside the page",
         {},
         [&](Painter* p) {
             line(p, a3, -1e12, 1, 1e12, 1);        // through the page
             line(p, a3, 1e15, 1e15, 2e15, 3e15);   // nowhere near
             line(p, a3, 2, 2, 2, -1e300);          // from the bottom row up and away
             line(p, a3, 0, 0, NAN, 2);             // not a number
             line(p, a3, 0, 0, INFINITY, INFINITY); // to infinity
             painterDrawTriangle(p, NAN, 0, 1, 1, 2, 2);
             painterDrawTriangle(p, 1e300, 0, 1, 1, 2, 2);
         },
         "  |  \n"
         "--+--\n"
         "  |  \n"},
        {"a line entering from outside takes its real step",
         {.columns = 3, .rows = 3},
         [&](Painter* p) { line(p, At{3}, -2, 4, 2, 0); },
         "  /\n"
         " / \n"
         "/  \n"},
        {"compressed height: two cell rows to a text row",
         {.columns = 3, .rows = 5, .compress = true},
         [&](Painter* p) {
             line(p, a5, 0, 0, 2, 0);
             line(p, a5, 0, 4, 2, 4);
         },
         "---\n"
         "   \n"
         "---\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawn(c.page, c.draw), c.expected);
    }
}

TEST(TextDevice, CommentMarkers) {
    paletteInit();
    const struct {
        int32_t style;
        const char* expected;
    } cases[] = {
        {0, "   \n   \n"},
        {1, "//    \n//    \n"},
        {2, "///    \n///    \n"},
        {3, "/*    \n *    \n */\n"},
        {4, "/**    \n *     \n */\n"},
        {5, "/*!    \n *     \n */\n"},
        {6, "#    \n#    \n"},
        {7, "%    \n%    \n"},
        {8, "!    \n!    \n"},
        {9, "REM    \nREM    \n"},
        {10, "`    \n`    \n"},
        {11, "   \n   \n"},
        {-1, "   \n   \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(drawn(Page{.columns = 3, .rows = 2, .commentStyle = c.style}, [](Painter*) {}),
                  c.expected);
    }
    // The marker area is not part of the grid: a line along the row fills only the columns.
    EXPECT_EQ(drawn(Page{.columns = 3, .rows = 1, .commentStyle = 9},
                    [](Painter* p) { painterDrawLineClipped(p, -90, 0, 90, 0); }),
              "REM ---\n");
}

// With the height compressed the rows follow the row period: 18 units of 9-unit cells at
// period 2 are ceil(18 / 18) - floor(0) + 1 = 2 rows.
TEST(TextDevice, CompressedHeightRowCount) {
    paletteInit();
    Painter* p = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
    painterBeginDrawing(p, OvRect{{0, 0}, {18, 18}});
    painterBeginPage(p, nullptr, OvRect{{0, 0}, {0, 0}});
    EXPECT_EQ(text(p), "   \n   \n");
    painterDestroy(p);
}

// A second page replaces the first: no grid leaks (the sanitizer build sees it) and the
// grid transform is not stacked on the old one, so drawing lands where it did before.
TEST(TextDevice, SecondPageReplacesTheFirst) {
    paletteInit();
    Page page{};
    Painter* p = openPage(page);
    line(p, At{3}, 0, 0, 4, 0);
    painterPushTransform(p, 9, 0, 0, 1, 1); // left open on purpose
    painterBeginPage(p, nullptr, OvRect{{0, 0}, {0, 0}});
    line(p, At{3}, 0, 2, 2, 2);
    EXPECT_EQ(text(p), "     \n     \n---  \n");
    painterEndPage(p);
    painterPopTransform(p); // unpaired: the device keeps its base transform
    painterPopTransform(p);
    painterBeginPage(p, nullptr, OvRect{{0, 0}, {0, 0}});
    line(p, At{3}, 4, 0, 4, 0);
    EXPECT_EQ(text(p), "    -\n     \n     \n");
    painterEndPage(p);
    painterEndPage(p);
    painterDestroy(p);
}

TEST(TextDevice, FileAndBufferHoldTheSameText) {
    paletteInit();
    Painter* p = openPage(Page{.columns = 4, .rows = 2, .commentStyle = 3});
    line(p, At{2}, 0, 1, 3, 1);
    words(p, At{2}, 0, 0, "hi", 2);
    painterEndPage(p);
    std::string path = vexotest::scratchDir() + "/page.txt";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    OvFile* file = ovNewFile(fd);
    EXPECT_TRUE(painterWriteToFile(p, file));
    ovRelease(file);
    const char* expected = "/* hi  \n * ----\n */\n";
    EXPECT_EQ(vexotest::readFile(path), expected);

    // Into a buffer that already holds text: the page goes at its start.
    OvBuffer* buffer = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovWriteBufferBytes(&it, "old", 3, true, true);
    ovClearBufferIterator(&it);
    painterAppendToBuffer(p, buffer);
    EXPECT_EQ(vexotest::bufferBytes(buffer), expected);
    ovRelease(buffer);
    painterDestroy(p);
}

// Nothing to write before a page exists; an unusable drawing rectangle gives no page.
TEST(TextDevice, NoPageWritesNothing) {
    paletteInit();
    const OvRect rects[] = {{{0, 0}, {NAN, 9}}, {{0, 0}, {INFINITY, 9}}, {{-1e300, 0}, {2e300, 9}}};
    for (const OvRect& r : rects) {
        Painter* p = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
        EXPECT_EQ(text(p), "");
        painterBeginDrawing(p, r);
        painterBeginPage(p, nullptr, OvRect{{0, 0}, {0, 0}});
        painterDrawLineClipped(p, 0, 0, 9, 9);
        EXPECT_EQ(text(p), "");
        painterDestroy(p);
    }
}

} // namespace

// Cells placed through textDevicePlaceCells land where a one-character text drawn under the
// translation to the same cell lands, the later on the same place winning, through stacked
// transforms (fractional shifts, folding and mirroring scales, scale 0), cell sizes that put
// cells on half places, cells far outside, the same cells again under a changed transform,
// and a second page of another size; where the device declines, the cells are drawn as text.
TEST(TextDevice, PlacedCellsLandWhereDrawnTextLands) {
    paletteInit();
    int64_t placed = 0;
    for (uint64_t seed = 1; seed <= 300; seed++) {
        vexotest::SeededRandom random{seed};
        Painter* drawnText = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
        Painter* placing = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
        auto both = [&](const std::function<void(Painter*)>& step) {
            step(drawnText);
            step(placing);
        };
        const double sides[] = {9, 4.5, 12, 0.3};
        double cellWidth = sides[random.below(4)], cellHeight = sides[random.below(4)];
        both([&](Painter* p) {
            p->cellWidth = cellWidth;
            p->cellHeight = cellHeight;
        });
        // The second page has another size but the same top transform: the first page's
        // stacked transforms again, with the same cells.
        bool compress = random.below(2) == 0;
        OvRect rect{{9.0 * static_cast<double>(random.below(9) - 4), 0},
                    {9.0 * static_cast<double>(random.below(30)),
                     9.0 * static_cast<double>(random.below(20))}};
        struct Push {
            double x, y, sx, sy;
        };
        std::vector<Push> pushes;
        auto newPage = [&]() {
            both([&](Painter* p) {
                painterSetCompressHeight(p, compress);
                painterBeginDrawing(p, rect);
                painterBeginPage(p, nullptr, OvRect{{0, 0}, {0, 0}});
                for (const Push& t : pushes)
                    painterPushTransform(p, t.x, t.y, 0, t.sx, t.sy);
            });
        };
        newPage();
        const double scales[] = {1, 1, 0.5, 2, -1, 0.75, 0, 1e300};
        int64_t firstColumn = 0, firstRow = 0, count = 16;
        for (int64_t round = 0; round < 6; round++) {
            if (round == 3) {
                double taller = 9.0 * static_cast<double>(random.below(5));
                rect.pos.y -= taller;
                rect.size.height += taller;
                rect.size.width = 9.0 * static_cast<double>(random.below(30));
                newPage();
            } else if (round == 4) {
                // Other cell sizes under the same transform, for the same cells.
                cellWidth = sides[random.below(4)], cellHeight = sides[random.below(4)];
                both([&](Painter* p) {
                    p->cellWidth = cellWidth;
                    p->cellHeight = cellHeight;
                });
            } else {
                Push t{static_cast<double>(random.below(33) - 16) * 4.5,
                       static_cast<double>(random.below(33) - 16) * 4.5, scales[random.below(8)],
                       scales[random.below(8)]};
                pushes.push_back(t);
                both([&](Painter* p) { painterPushTransform(p, t.x, t.y, 0, t.sx, t.sy); });
            }
            // The same cells as before now and then, else new ones: runs of a chunk's length
            // and others, around the page and some very far out.
            if (round == 0 || (round != 3 && round != 4 && random.below(3) != 0)) {
                count = random.below(4) == 0 ? 1 + random.below(24) : 16;
                for (int64_t* first : {&firstColumn, &firstRow})
                    *first = random.below(10) == 0 ? (random.below(2) ? 1 : -1) * (int64_t{1} << 40)
                                                   : random.below(60) - 30;
            }
            auto character = [round](int64_t i, int64_t j) {
                return static_cast<char>('A' + (i * 16 + j + round) % 26);
            };
            auto drawAsText = [&](Painter* p) {
                for (int64_t j = 0; j < count; j++)
                    for (int64_t i = 0; i < count; i++) {
                        OvString* one = ovNewStringWithFormat("%c", character(i, j));
                        painterPushTransform(p, static_cast<double>(firstColumn + i) * p->cellWidth,
                                             static_cast<double>(firstRow + j) * p->cellHeight, 0,
                                             1, 1);
                        painterDrawText(p, one);
                        painterPopTransform(p);
                        ovDelete(one);
                    }
            };
            drawAsText(drawnText);
            int64_t columns[24];
            char* rows[24];
            if (textDevicePlaceCells(placing, firstColumn, firstRow, count, columns, rows)) {
                placed++;
                for (int64_t j = 0; j < count; j++)
                    for (int64_t i = 0; i < count; i++)
                        if (rows[j] && columns[i] >= 0) rows[j][columns[i]] = character(i, j);
            } else {
                drawAsText(placing);
            }
            ASSERT_EQ(text(placing), text(drawnText)) << "seed " << seed << " round " << round;
        }
        both([](Painter* p) {
            painterEndPage(p);
            painterEndDrawing(p);
            painterDestroy(p);
        });
    }
    // Most transforms keep columns and rows apart, so the device placed most runs itself.
    EXPECT_GT(placed, 300 * 6 / 2);
}

// A line's points stepped from one to the next are the points computed one by one: short and
// long lines of every slope, ends on the page, far outside it and beyond where cells can be
// held, on pages of several sizes.
TEST(TextDevice, LinePointsSteppedAreThoseComputedEach) {
    paletteInit();
    for (uint64_t seed = 1; seed <= 400; seed++) {
        vexotest::SeededRandom random{seed};
        Page page{1 + random.below(40), 1 + random.below(25), 0, false};
        auto end = [&random](int64_t side) {
            switch (random.below(4)) {
            case 0: return static_cast<double>(random.below(4 * side) - side) * 1e9;
            case 1: return static_cast<double>(random.below(200 * side) - 100 * side);
            default: return static_cast<double>(random.below(3 * side) - side) + 0.5 * static_cast<double>(random.below(2));
            }
        };
        std::vector<double> ends;
        for (int64_t i = 0; i < 4 * 12; i++)
            ends.push_back(end(i % 2 == 0 ? page.columns : page.rows));
        auto lines = [&](Painter* p) {
            for (size_t i = 0; i < ends.size(); i += 4)
                painterDrawLine(p, ends[i], ends[i + 1], ends[i + 2], ends[i + 3]);
        };
        std::string stepped = drawn(page, lines);
        textDeviceSetShortcuts(false);
        std::string each = drawn(page, lines);
        textDeviceSetShortcuts(true);
        ASSERT_EQ(stepped, each) << "seed " << seed;
    }
}
