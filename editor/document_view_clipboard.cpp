// Cut, copy and paste of a view. Fragments travel as the chunk text of the document format
// under the pasteboard's private type; plain text from elsewhere becomes one cell per
// printable character.
#include <new>
#include <unordered_set>

#include "document/document.h"
#include "document/geometry_pass.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "document/text_format.h"
#include "editor/document_view.h"
#include "editor/document_view_clipboard.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_edit_internal.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "foundation/tree.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/alerts.h"
#include "toolkit/pasteboard.h"

namespace {

/*
 * Beyond the coordinate limit the layer refuses the cells anyway; the column and row stop
 * there so that no sum can run away, whatever the tab width.
 */
constexpr int64_t TEXT_COORDINATE_STOP = int64_t{1} << 32;

// Counts the chunks a text fills, so that a long line or one of tabs cannot make the layer
// ever larger than the text.
struct ChunkCounter {
    std::unordered_set<uint64_t> seen;
    // False when the cell needs a chunk beyond the limit.
    bool admit(int64_t x, int64_t y) {
        uint64_t key =
            (static_cast<uint64_t>(x >> 4) << 32) ^ (static_cast<uint64_t>(y >> 4) & 0xffffffffu);
        if (seen.count(key)) return true;
        if (static_cast<int64_t>(seen.size()) >= WORK_PASTE_TEXT_CHUNK_LIMIT) return false;
        seen.insert(key);
        return true;
    }
};

/*
 * A CR, a LF or a CR LF pair ends a row; the next row lies a row period lower, as the text
 * cursor moves. Bytes outside the printable range (UTF-8 sequences among them) are skipped
 * without taking a column.
 */
Layer* layerFromText(const OvString* text, int64_t rowPeriod, int64_t tabWidth) {
    Layer* layer = layerCreate(false);
    ChunkCounter chunks;
    int64_t x = 0, y = 0;
    bool afterCR = false, full = false;
    int64_t remaining = static_cast<int64_t>(ovGetStringByteSize(text));
    OvBufferIterator it;
    ovInitBufferIterator(&it, text->buffer);
    ovLocateBufferStart(&it);
    uint8_t block[4096];
    while (remaining > 0 && !full) {
        int64_t n = remaining < int64_t{sizeof block} ? remaining : int64_t{sizeof block};
        ovReadBufferBytes(&it, block, n, true);
        remaining -= n;
        for (int64_t i = 0; i < n; i++) {
            uint8_t byte = block[i];
            bool wasCR = afterCR;
            afterCR = false;
            if (byte == '\r' || byte == '\n') {
                if (byte == '\n' && wasCR) continue;
                afterCR = byte == '\r';
                x = 0;
                if (y > -TEXT_COORDINATE_STOP) y -= rowPeriod;
            } else if (byte == '\t') {
                if (x < TEXT_COORDINATE_STOP) x += tabWidth;
            } else if (byte >= CELL_CODE_FIRST_CHARACTER && byte <= CELL_CODE_LAST_CHARACTER &&
                       x < TEXT_COORDINATE_STOP) {
                if (!chunks.admit(x, y)) {
                    full = true;
                    break;
                }
                layerSetCell(layer, cellMake(byte, 0), x, y);
                x++;
            }
        }
    }
    ovClearBufferIterator(&it);
    return layer;
}

/*
 * The fragment's chunk blocks; what the reader could not use is dropped with its messages.
 * A fragment too large to be read gives no layer at all: the fatal message (the only one the
 * chunk reader makes) says why, and it is handed out as a new text in *refusal. When memory
 * runs out on the way, the layer read so far goes and the failure goes on to the command.
 */
Layer* layerFromFragment(OvBuffer* buffer, OvString** refusal) {
    Layer* layer = layerCreate(false);
    OvList messages;
    ovInitList(&messages);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    try {
        layerReadChunks(layer, &it, 16, true, 5, &messages);
    } catch (const std::bad_alloc&) {
        ovClearBufferIterator(&it);
        readMessageClearList(&messages);
        ovRelease(layer);
        throw;
    }
    ovClearBufferIterator(&it);
    OvListIterator li;
    ovInitListIterator(&li, &messages);
    while (ovIterateListForward(&li)) {
        auto* message = static_cast<const ReadMessage*>(ovGetListCurrent(&li));
        if (!readMessageIsFatal(message)) continue;
        *refusal = readMessageNewText(message);
        ovRelease(layer);
        layer = nullptr;
        break;
    }
    readMessageClearList(&messages);
    return layer;
}

/*
 * The reader's message of an input too large, in an alert: nothing was pasted.
 */
void presentRefusal(OvString* text) {
    ovPresentAlertBox(OV_ALERT_WARNING, ovGetStringUTF8Pointer(text), "");
    ovDelete(text);
}

/*
 * The fragment, or else the text, as a layer read whole (null with the reader's refusal when
 * the fragment is too large). The tree's node data are brought up to date once, before the
 * paste measures the layer.
 */
Layer* layerFromPasteboard(VexoWork* work, OvString** refusal) {
    Layer* layer;
    if (OvBuffer* fragment = ovNewBufferFromPasteboard()) {
        try {
            layer = layerFromFragment(fragment, refusal);
        } catch (const std::bad_alloc&) {
            ovRelease(fragment);
            throw;
        }
        ovRelease(fragment);
        if (!layer) return nullptr;
    } else {
        OvString* text = ovNewStringFromPasteboard();
        int64_t period =
            rasterAspectRowPeriod(documentGetGridSettings(work->document)->rasterAspect);
        layer = layerFromText(text, period, prefsGetTabToSpacesCount());
        ovDelete(text);
    }
    OvTree* tree = layerGetTree(layer);
    if (tree->root) ovUpdateTree(tree, tree->root);
    return layer;
}

/*
 * Without memory for a message of its own, the alert shows the interface text as it is.
 */
void presentOutOfMemory() {
    ovPresentAlertBox(OV_ALERT_WARNING,
                      l10nGetText(readMessageTextIds[READ_MESSAGE_INPUT_TOO_LARGE]), "");
}

} // namespace

/*
 * Only the fragment is put: other programs would read the chunk text as plain text, which
 * is no drawing for them.
 */
void documentViewCopy(DocumentView* view) {
    VexoWork* work = view->work;
    ovClearPasteboard();
    passCounterNext();
    OvBuffer* buffer = ovNewBuffer(false);
    buffer->newlineEncoding = OV_NEWLINE_LF;
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferEnd(&it);
    layerWriteChunks(work->floating->base, &it);
    ovClearBufferIterator(&it);
    buffer->flags |= OV_BUFFER_FIXED_RANGE;
    ovPutPasteboardBuffer(buffer);
    ovFinishPasteboardWrite();
    ovRelease(buffer);
}

void documentViewCut(DocumentView* view) {
    documentViewCopy(view);
    workDeleteSelection(view->work);
}

/*
 * The program's own fragment wins over plain text; text is laid out in the text rows of the
 * document's raster aspect, a tab as the preferred number of spaces. Memory that runs out
 * ends the command with the reader's message of an input too large: while the clipboard is
 * read the work is not touched yet, and a paste cut short leaves no additions pending.
 */
void documentViewPaste(DocumentView* view) {
    VexoWork* work = view->work;
    OvString* refusal = nullptr;
    Layer* layer;
    try {
        layer = layerFromPasteboard(work, &refusal);
    } catch (const std::bad_alloc&) {
        presentOutOfMemory();
        return;
    }
    if (!layer) {
        presentRefusal(refusal);
        return;
    }
    try {
        workPasteLayer(work, layer);
    } catch (const std::bad_alloc&) {
        layerEditDiscardAdditions(work->edit);
        presentOutOfMemory();
    }
    ovRelease(layer);
}
