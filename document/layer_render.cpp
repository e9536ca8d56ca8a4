// Drawing a layer with its pending edit: the chunks near the clip rectangle only.
#include <algorithm>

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

void walkClip(LayerChunkWalk* walk, Layer* layer, const OvRect* clip) {
    if (!clip) {
        layerWalkAll(walk, layer);
        return;
    }
    double x0 = std::min(clip->pos.x, clip->pos.x + clip->size.width);
    double x1 = std::max(clip->pos.x, clip->pos.x + clip->size.width);
    double y0 = std::min(clip->pos.y, clip->pos.y + clip->size.height);
    double y1 = std::max(clip->pos.y, clip->pos.y + clip->size.height);
    layerWalkBox(walk, layer, x0 - DRAW_REACH, y0 - DRAW_REACH, x1 + DRAW_REACH, y1 + DRAW_REACH);
}

// The chunk of other at the same origin, or the shared empty chunk.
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
    if (selected) {
        painterSetHighlightColor(painter, PAINTER_COLOR_NONE);
        painterSetStrokeColor(painter, COLOR_SELECTION_GLOW);
        painterSetFillColor(painter, COLOR_SELECTION_GLOW);
        walkClip(&walk, layer, clip);
        while (layerWalkNext(&walk, &chunk, &area))
            chunkDrawExcept(chunk, sameChunk(removals, area), painter, document, true, area);
        if (!additions) return;
        walkClip(&walk, additions, clip);
        while (layerWalkNext(&walk, &chunk, &area))
            chunkDraw(chunk, painter, document, true, area);
        return;
    }
    walkClip(&walk, layer, clip);
    while (layerWalkNext(&walk, &chunk, &area))
        chunkDrawHighlighted(chunk, sameChunk(additions, area), sameChunk(removals, area), painter,
                             document, false, area);
    if (!additions) return;
    painterSetHighlightColor(painter, COLOR_ADDITIONS);
    walkClip(&walk, additions, clip);
    while (layerWalkNext(&walk, &chunk, &area))
        chunkDraw(chunk, painter, document, false, area);
}
