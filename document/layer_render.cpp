// Drawing a layer with its pending edit: the chunks near the clip rectangle only.
#include <algorithm>
#include <bit>
#include <cmath>

#include "document/chunk.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "drawing/painter.h"

namespace {

// How far a drawing reaches beyond the cells and segments that list it, in cells: a large
// symbol spans two cells around its centre, and an arrow head with its halo stands out
// past the end of its edge.
constexpr double DRAW_REACH = 3.0;

// Highlight colours of the pending edit's additions and of the selection's glow (the tint
// of what the edit touches is the chunks' own).
constexpr int32_t COLOR_ADDITIONS = 63;
constexpr int32_t COLOR_SELECTION_GLOW = 56;

// Whether a clipped drawing skips the cells too far from the clip.
bool skipFarCells = true;

/*
 * The reach of a text drawing, which draws every cell of the chunks met; none for the others.
 */
ChunkDrawReach* textReach(const Painter* painter, ChunkDrawReach* reach) {
    if (painterGetKind(painter) != PAINTER_KIND_TEXT) return nullptr;
    chunkDrawReachInit(reach, CellRect{0, 0, 0, 0});
    return reach;
}

/*
 * A text drawing spends so little on a cell that it would mostly wait for the chunks to
 * come from memory: the walk runs two chunks ahead of the drawing. The record of the chunk
 * two ahead is asked for, and the cells of the next one, whose record came meanwhile. The
 * chunks and their order are the walk's.
 */
struct WalkAhead {
    LayerChunkWalk* walk;
    bool fetch;
    int64_t count; // of the two below, walked to and not yet drawn
    Chunk* chunks[2];
    CellRect areas[2];
};

void fetchRecord(const Chunk* chunk) {
    __builtin_prefetch(chunk);
    __builtin_prefetch(reinterpret_cast<const char*>(chunk) + 64);
    __builtin_prefetch(reinterpret_cast<const char*>(chunk) + 128);
}

void fetchCells(const Chunk* chunk) {
    for (int64_t i = 0; i < CHUNK_CELL_COUNT; i += 64 / static_cast<int64_t>(sizeof(Cell)))
        __builtin_prefetch(chunk->cells + i);
}

/*
 * One more chunk walked to, into the second place (the first when none is held).
 */
void walkOneAhead(WalkAhead* ahead) {
    int64_t at = ahead->count;
    if (!layerWalkNext(ahead->walk, &ahead->chunks[at], &ahead->areas[at])) return;
    fetchRecord(ahead->chunks[at]);
    ahead->count++;
}

WalkAhead walkAhead(LayerChunkWalk* walk, const Painter* painter) {
    WalkAhead ahead{walk, painterGetKind(painter) == PAINTER_KIND_TEXT, 0, {}, {}};
    if (!ahead.fetch) return ahead;
    walkOneAhead(&ahead);
    if (ahead.count) walkOneAhead(&ahead);
    return ahead;
}

bool walkAheadNext(WalkAhead* ahead, Chunk** chunk, CellRect* area) {
    if (!ahead->fetch) return layerWalkNext(ahead->walk, chunk, area);
    if (ahead->count == 0) return false;
    *chunk = ahead->chunks[0];
    *area = ahead->areas[0];
    ahead->count--;
    if (ahead->count) {
        ahead->chunks[0] = ahead->chunks[1];
        ahead->areas[0] = ahead->areas[1];
        fetchCells(ahead->chunks[0]);
        walkOneAhead(ahead);
    }
    return true;
}

/*
 * Walks the chunks near clip (all without one); returns the cells near it, which are the
 * cells to draw, or null for all.
 */
ChunkDrawReach* walkClip(LayerChunkWalk* walk, Layer* layer, const OvRect* clip,
                         const Painter* painter, bool halo, ChunkDrawReach* reach) {
    if (!clip) {
        layerWalkAll(walk, layer);
        return textReach(painter, reach);
    }
    double x0 = std::min(clip->pos.x, clip->pos.x + clip->size.width);
    double x1 = std::max(clip->pos.x, clip->pos.x + clip->size.width);
    double y0 = std::min(clip->pos.y, clip->pos.y + clip->size.height);
    double y1 = std::max(clip->pos.y, clip->pos.y + clip->size.height);
    layerWalkBox(walk, layer, x0 - DRAW_REACH, y0 - DRAW_REACH, x1 + DRAW_REACH, y1 + DRAW_REACH);
    // What the skipped cells leave in the painter is known for the screen devices outside a
    // halo; the others draw every cell of the chunks met.
    int32_t kind = painterGetKind(painter);
    bool screen = kind == PAINTER_KIND_OPENGL || kind == PAINTER_KIND_VULKAN;
    if (!skipFarCells || !screen || halo) return textReach(painter, reach);
    // The cells whose places lie in the walked box: every other cell is farther from the
    // clip than any of its drawing reaches.
    auto from = [](double v) { return static_cast<int64_t>(std::ceil(v)); };
    auto to = [](double v) { return static_cast<int64_t>(std::floor(v)); };
    int64_t cx0 = from(walk->lower[0]), cy0 = from(walk->lower[1]);
    int64_t cx1 = to(walk->upper[0]), cy1 = to(walk->upper[1]);
    chunkDrawReachInit(reach, CellRect{cx0, cy0, std::max<int64_t>(cx1 - cx0 + 1, 0),
                                       std::max<int64_t>(cy1 - cy0 + 1, 0)});
    return reach;
}

/*
 * The chunk of other at the same origin, or the shared empty chunk.
 */
Chunk* sameChunk(Layer* other, CellRect area) {
    if (!other) return chunkSharedEmpty();
    OvTreeIterator it;
    Chunk* chunk =
        layerChunkAt(other, &it, static_cast<double>(area.x), static_cast<double>(area.y), nullptr);
    return chunk ? chunk : chunkSharedEmpty();
}

} // namespace

/*
 * The selection glows: everything it keeps, and then its additions, drawn as a halo. The
 * document's layer is drawn with what the pending edit touches tinted, and the additions
 * on top in their own colour.
 */
void layerRender(Layer* layer, Layer* additions, Layer* removals, const OvRect* clip,
                 Painter* painter, Document* document, bool selected) {
    LayerChunkWalk walk;
    Chunk* chunk;
    CellRect area;
    ChunkDrawReach reachRect;
    ChunkDrawReach* reach;
    if (selected) {
        painterSetHighlightColor(painter, PAINTER_COLOR_NONE);
        painterSetStrokeColor(painter, COLOR_SELECTION_GLOW);
        painterSetFillColor(painter, COLOR_SELECTION_GLOW);
        reach = walkClip(&walk, layer, clip, painter, selected, &reachRect);
        while (layerWalkNext(&walk, &chunk, &area))
            chunkDrawExcept(chunk, sameChunk(removals, area), painter, document, true, area, reach);
        if (!additions) return;
        reach = walkClip(&walk, additions, clip, painter, selected, &reachRect);
        while (layerWalkNext(&walk, &chunk, &area))
            chunkDraw(chunk, painter, document, true, area, reach);
        return;
    }
    reach = walkClip(&walk, layer, clip, painter, selected, &reachRect);
    WalkAhead ahead = walkAhead(&walk, painter);
    while (walkAheadNext(&ahead, &chunk, &area))
        chunkDrawHighlighted(chunk, sameChunk(additions, area), sameChunk(removals, area), painter,
                             document, false, area, reach);
    if (!additions) return;
    painterSetHighlightColor(painter, COLOR_ADDITIONS);
    reach = walkClip(&walk, additions, clip, painter, selected, &reachRect);
    while (layerWalkNext(&walk, &chunk, &area))
        chunkDraw(chunk, painter, document, false, area, reach);
}

/*
 * The cells of the walked box are the ones a clipped drawing may draw (see walkClip); of
 * those, only the cells that the chunk's rows mark as having a code are read.
 */
bool layerShowsSymbol(Layer* layer, const OvRect& clip, int32_t slot) {
    if (!layer || slot < 0 || slot >= CELL_SYMBOL_SLOT_COUNT) return false;
    auto code = static_cast<CellCode>(CELL_CODE_SYMBOL + slot);
    double x0 = std::min(clip.pos.x, clip.pos.x + clip.size.width) - DRAW_REACH;
    double x1 = std::max(clip.pos.x, clip.pos.x + clip.size.width) + DRAW_REACH;
    double y0 = std::min(clip.pos.y, clip.pos.y + clip.size.height) - DRAW_REACH;
    double y1 = std::max(clip.pos.y, clip.pos.y + clip.size.height) + DRAW_REACH;
    int64_t cx0 = static_cast<int64_t>(std::ceil(layerClampCoordinate(x0)));
    int64_t cx1 = static_cast<int64_t>(std::floor(layerClampCoordinate(x1)));
    int64_t cy0 = static_cast<int64_t>(std::ceil(layerClampCoordinate(y0)));
    int64_t cy1 = static_cast<int64_t>(std::floor(layerClampCoordinate(y1)));
    LayerChunkWalk walk;
    Chunk* chunk;
    CellRect area;
    layerWalkBox(&walk, layer, x0, y0, x1, y1);
    while (layerWalkNext(&walk, &chunk, &area)) {
        int64_t fromX = std::max<int64_t>(cx0 - area.x, 0);
        int64_t toX = std::min<int64_t>(cx1 - area.x, CHUNK_SIZE - 1);
        int64_t fromY = std::max<int64_t>(cy0 - area.y, 0);
        int64_t toY = std::min<int64_t>(cy1 - area.y, CHUNK_SIZE - 1);
        if (fromX > toX) continue;
        auto columns = static_cast<uint32_t>(((2u << toX) - 1) & ~((1u << fromX) - 1));
        for (int64_t row = fromY; row <= toY; row++) {
            uint32_t bits = chunk->codeRows[row] & columns;
            for (; bits; bits &= bits - 1)
                if (chunk->cells[row * CHUNK_SIZE + std::countr_zero(bits)].code == code)
                    return true;
        }
    }
    return false;
}

void layerRenderSkipFarCells(bool skip) {
    skipFarCells = skip;
}
