// Life of a work, its views, its status, its symbol images and its settings.
#include "editor/work.h"

#include <cstdlib>
#include <new>

#include "document/deferred_picture.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/layer.h"
#include "document/symbol_image.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/shell_hooks.h"
#include "editor/undo_action.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/float_image.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_size.h"
#include "toolkit/image_set.h"

namespace {

OvNotifier* topicOwner = nullptr;
uint64_t topicId = 0;

void releaseSlotImages(VexoWork* work, int32_t slot) {
    for (OvImageSet*& image : work->symbolImages[slot]) {
        if (image) ovRelease(image);
        image = nullptr;
    }
}

constexpr OvRect kSymbolArea{OvPos{-17.5, -17.5}, OvSize{36, 36}};
constexpr double kSymbolZoom = 2.0;

/*
 * A symbol image composed into a plain and a selected button at one interface size; the
 * image is released.
 */
void composeButtons(OvFloatImage* image, uint32_t size, OvImageSet** plain, OvImageSet** selected) {
    *plain = shellComposeSymbolButton(image, size);
    *selected = shellComposeSymbolButtonSelected(image, size);
    if (image) ovRelease(image);
}

/*
 * At the medium size the palette's buttons and the size-1 images are the same pictures,
 * so they are shared instead of rendered twice. `images` holds the slot's picture at the
 * tools' size, then (at another tools' size) at size 1.
 */
void composeSlot(VexoWork* work, int32_t slot, uint32_t size, OvFloatImage* const* pictures) {
    OvImageSet** images = work->symbolImages[slot];
    composeButtons(pictures[0], size, &images[WORK_SYMBOL_IMAGE_BUTTON],
                   &images[WORK_SYMBOL_IMAGE_BUTTON_SELECTED]);
    if (size == 1) {
        for (int32_t i = 0; i < 2; i++)
            if (images[i])
                images[WORK_SYMBOL_IMAGE_MEDIUM + i] =
                    static_cast<OvImageSet*>(ovRetain(images[i]));
    } else {
        composeButtons(pictures[1], 1, &images[WORK_SYMBOL_IMAGE_MEDIUM],
                       &images[WORK_SYMBOL_IMAGE_MEDIUM_SELECTED]);
    }
}

/*
 * The pictures a slot needs (see composeSlot), added to the run; their count.
 */
int32_t addSlotRequests(VexoWork* work, int32_t slot, uint32_t size, SymbolImageRequest* requests) {
    Symbol* symbol = documentGetSymbol(work->document, slot);
    requests[0] = {symbol, size, kSymbolZoom, kSymbolArea};
    if (size == 1) return 1;
    requests[1] = {symbol, 1, kSymbolZoom, kSymbolArea};
    return 2;
}

} // namespace

/*
 * A test or a restarted application may bring a new notifier, possibly at the address of
 * an old one: the id is only kept while it still names a topic of this shape there.
 */
uint64_t workTopic() {
    OvNotifier* current = ovGetCurrentNotifier();
    bool known = current && current == topicOwner && topicId != 0 &&
                 topicId < current->topicCount && current->topics[topicId] &&
                 current->topics[topicId]->messageCount == WORK_MESSAGE_COUNT;
    if (!known) {
        topicOwner = current;
        topicId = ovRegisterTopic(WORK_MESSAGE_COUNT);
    }
    return topicId;
}

/*
 * The selection lives on a layer of its own that does not own its elements: they stay the
 * document's. Both iterators start at the sentinel: nothing is done and that state is the
 * saved one.
 */
VexoWork* workCreate(const OvString* name) {
    auto* work = static_cast<VexoWork*>(ovMallocOrFail(sizeof(VexoWork)));
    work->document = nullptr;
    work->status = nullptr;
    work->edit = nullptr;
    work->floating = nullptr;
    ovInitList(&work->views);
    work->floatX = 0;
    work->floatY = 0;
    work->flags = 0;
    for (auto& slot : work->symbolImages)
        for (OvImageSet*& image : slot)
            image = nullptr;
    work->pasteX = 0;
    work->pasteY = 0;
    ovInitList(&work->undoList);
    ovInitListIterator(&work->undoCursor, &work->undoList);
    ovInitListIterator(&work->saved, &work->undoList);
    // An opener that runs out of memory here gets nothing half made.
    try {
        work->document = documentCreate(name);
        work->status = workStatusCreate();
        work->edit = layerEditCreate(documentGetLayer(work->document));
        work->floating = layerEditCreate(nullptr);
        workRenderSymbolIcons(work);
    } catch (const std::bad_alloc&) {
        workDestroy(work);
        throw;
    }
    workStatusSet(work->status, WORK_STATUS_IDLE);
    return work;
}

/*
 * The actions go first: they hold references to the edits and reach the document when
 * they are deleted.
 */
void workDestroy(VexoWork* work) {
    if (!work) return;
    OV_ASSERT(ovGetListCount(&work->views) == 0 && "views are closed before their work");
    OvListIterator it;
    ovInitListIterator(&it, &work->undoList);
    while (ovIterateListForward(&it))
        ovDelete(ovGetListCurrent(&it));
    ovClearList(&work->undoList);
    for (int32_t slot = 0; slot < CELL_SYMBOL_SLOT_COUNT; slot++)
        releaseSlotImages(work, slot);
    ovClearList(&work->views);
    ovRelease(work->edit);
    ovRelease(work->floating);
    workStatusDestroy(work->status);
    documentDestroy(work->document);
    ovCancelMessagesOfObject(work);
    std::free(work);
}

DocumentView* workAddView(VexoWork* work, App* application) {
    DocumentView* view = documentViewCreate(work, application);
    try {
        ovAddListLast(&work->views, view);
    } catch (const std::bad_alloc&) {
        documentViewDestroy(view, application);
        throw;
    }
    return view;
}

/*
 * Closing the active view hands activity on: to the work's next view, else to the views
 * of the previous work in turn (its last ends active, each window brought to the front).
 */
void workCloseView(VexoWork* work, DocumentView* view, WorkList* workList, App* application) {
    if (!view) {
        while (ovGetListCount(&work->views) > 0)
            workCloseView(work, static_cast<DocumentView*>(ovGetListFirst(&work->views)), workList,
                          application);
        return;
    }
    OvListIterator it;
    ovInitListIterator(&it, &work->views);
    if (!ovLocateListContent(&it, view)) return;
    ovRemoveListCurrent(&it);
    bool wasActive = shellGetActiveView(application) == view;
    documentViewDestroy(view, application);
    if (!wasActive) return;
    if (ovGetListCount(&work->views) > 0) {
        shellSetActiveView(application, static_cast<DocumentView*>(ovGetListFirst(&work->views)));
        return;
    }
    VexoWork* other = shellPreviousWork(workList, work);
    if (!other || ovGetListCount(&other->views) == 0) {
        shellSetActiveView(application, nullptr);
        return;
    }
    OvListIterator views;
    ovInitListIterator(&views, &other->views);
    while (ovIterateListForward(&views)) {
        auto* next = static_cast<DocumentView*>(ovGetListCurrent(&views));
        shellSetActiveView(application, next);
        documentViewShowWindow(next);
    }
}

void workRemoveView(VexoWork* work, DocumentView* view, App* application) {
    OvListIterator it;
    ovInitListIterator(&it, &work->views);
    if (!ovLocateListContent(&it, view)) return;
    ovRemoveListCurrent(&it);
    documentViewDestroy(view, application);
}

void workShowViews(VexoWork* work, App* application) {
    OvListIterator it;
    ovInitListIterator(&it, &work->views);
    while (ovIterateListForward(&it))
        documentViewShowWindow(static_cast<DocumentView*>(ovGetListCurrent(&it)));
    if (ovGetListCount(&work->views) > 0)
        shellSetActiveView(application, static_cast<DocumentView*>(ovGetListFirst(&work->views)));
}

bool workHasOneView(const VexoWork* work) {
    return ovGetListCount(&work->views) == 1;
}

void workSetViewsModified(VexoWork* work, bool modified) {
    OvListIterator it;
    ovInitListIterator(&it, &work->views);
    while (ovIterateListForward(&it))
        documentViewSetModified(static_cast<DocumentView*>(ovGetListCurrent(&it)), modified);
}

void workCollapseViewPalettes(VexoWork* work) {
    OvListIterator it;
    ovInitListIterator(&it, &work->views);
    while (ovIterateListForward(&it))
        workStatusSet(static_cast<DocumentView*>(ovGetListCurrent(&it))->mode,
                      WORK_STATUS_COLLAPSED);
}

void workSetStatus(VexoWork* work, int32_t state) {
    workStatusSet(work->status, state);
}

void workSetBusyText(VexoWork* work, const char* text) {
    workStatusSetBusyText(work->status, text ? text : "");
}

WorkStatus* workGetEffectiveStatus(const VexoWork* work) {
    return workStatusInForce(shellGetApplicationStatus(), work->status, nullptr);
}

void workSetBusyString(VexoWork* work, const OvString* text) {
    workStatusSetBusyText(work->status, text ? ovGetStringUTF8Pointer(text) : "");
}

/*
 * A slot's buttons are made when first shown: the palette shows a work's symbols only once
 * a panel of them opens, and then all of the work's together. Each picture is taken from
 * the symbol as it is now.
 */
void workRenderSymbolIcons(VexoWork* work) {
    uint32_t size = prefsGetToolsSize();
    for (int32_t slot = 0; slot < CELL_SYMBOL_SLOT_COUNT; slot++) {
        releaseSlotImages(work, slot);
        SymbolImageRequest requests[2];
        int32_t count = addSlotRequests(work, slot, size, requests);
        OvImageSet** images = work->symbolImages[slot];
        for (int32_t i = 0; i < count; i++) {
            const SymbolImageRequest& r = requests[i];
            DeferredPicture* picture =
                deferredPictureCreate(r.symbol, r.sizeIndex, r.zoom, r.visible);
            auto edge = static_cast<uint64_t>(interfaceIconSize(r.sizeIndex));
            OvImageSet* plain =
                deferredPictureNewSet(picture, shellComposeSymbolButton, r.sizeIndex, edge, work);
            OvImageSet* selected = deferredPictureNewSet(picture, shellComposeSymbolButtonSelected,
                                                         r.sizeIndex, edge, work);
            deferredPictureRelease(picture);
            int32_t first = i == 0 ? WORK_SYMBOL_IMAGE_BUTTON : WORK_SYMBOL_IMAGE_MEDIUM;
            images[first] = plain;
            images[first + 1] = selected;
        }
        if (count == 1) {
            for (int32_t i = 0; i < 2; i++)
                if (images[i])
                    images[WORK_SYMBOL_IMAGE_MEDIUM + i] =
                        static_cast<OvImageSet*>(ovRetain(images[i]));
        }
    }
}

void workRenderSymbolImages(VexoWork* work, int32_t slot) {
    if (slot < 0 || slot >= CELL_SYMBOL_SLOT_COUNT) return;
    releaseSlotImages(work, slot);
    SymbolImageRequest requests[2];
    OvFloatImage* pictures[2] = {};
    uint32_t size = prefsGetToolsSize();
    int32_t count = addSlotRequests(work, slot, size, requests);
    for (int32_t i = 0; i < count; i++)
        pictures[i] = symbolRenderImage(requests[i].symbol, requests[i].sizeIndex, requests[i].zoom,
                                        requests[i].visible);
    composeSlot(work, slot, size, pictures);
}

static OvImageSet* slotImage(const VexoWork* work, int32_t slot, int32_t which) {
    if (slot < 0 || slot >= CELL_SYMBOL_SLOT_COUNT) return nullptr;
    return work->symbolImages[slot][which];
}

OvImageSet* workGetSymbolImage(const VexoWork* work, int32_t slot) {
    return slotImage(work, slot, WORK_SYMBOL_IMAGE_BUTTON);
}
OvImageSet* workGetSymbolImageSelected(const VexoWork* work, int32_t slot) {
    return slotImage(work, slot, WORK_SYMBOL_IMAGE_BUTTON_SELECTED);
}
OvImageSet* workGetSymbolImageMedium(const VexoWork* work, int32_t slot) {
    return slotImage(work, slot, WORK_SYMBOL_IMAGE_MEDIUM);
}
OvImageSet* workGetSymbolImageMediumSelected(const VexoWork* work, int32_t slot) {
    return slotImage(work, slot, WORK_SYMBOL_IMAGE_MEDIUM_SELECTED);
}

void workSetGridSettings(VexoWork* work, GridSettings* settings) {
    documentReplaceGridSettings(work->document, settings);
}

void workSetExportSettings(VexoWork* work, ExportSettings* settings) {
    documentReplaceExportSettings(work->document, settings);
}

int32_t workGetExportPagination(const VexoWork* work) {
    return exportSettingsGetPagination(documentGetExportSettings(work->document));
}

void workGetEditBounds(CellRect* out, const VexoWork* work) {
    layerEditGetBounds(out, work->edit);
}

void workGetPageSize(const VexoWork* work, double* width, double* height) {
    shellGetImageableSize(width, height);
    documentSnapPageWidth(work->document, width, height);
}
