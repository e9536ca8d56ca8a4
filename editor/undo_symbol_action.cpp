// The symbol replacement action: one swap of a document slot serves all three directions,
// because the held symbol is always the one that is not in the document.
#include "document/document.h"
#include "document/symbol.h"
#include "editor/undo_action.h"
#include "editor/undo_work.h"
#include "foundation/assert.h"
#include "foundation/first_word.h"
#include "foundation/notifier.h"
#include "prefs_texts/text_ids.h"

OvTypeInfo replaceSymbolActionType =
    OV_TYPE_INFO(ReplaceSymbolAction, replaceSymbolActionDestroy, 0);

ReplaceSymbolAction* replaceSymbolActionCreate(VexoWork* work, uint8_t slot, Symbol* symbol) {
    OV_ASSERT(work && symbol && slot < CELL_SYMBOL_SLOT_COUNT && "a slot and its new symbol");
    auto* action = ovNewStructOf<ReplaceSymbolAction>(&replaceSymbolActionType);
    undoActionInit(&action->head, replaceSymbolActionPerform, TEXT_SYMBOL_EDITOR);
    action->work = work;
    action->slot = slot;
    action->held = symbol;
    return action;
}

/*
 * A slot the document refuses leaves the held symbol with the action: nothing is swapped,
 * rendered or announced.
 */
void replaceSymbolActionPerform(UndoAction* action, int32_t) {
    auto* self = reinterpret_cast<ReplaceSymbolAction*>(action);
    auto* document = static_cast<Document*>(getFirstWord(self->work));
    Symbol* previous = documentSwapSymbol(document, self->slot, self->held);
    if (!previous) return;
    self->held = previous;
    workRenderSymbolImages(self->work, self->slot);
    ovPublish(document, documentTopic(), DOCUMENT_MESSAGE_SYMBOL_SLOT,
              documentSymbolSlotData(self->slot));
}

void replaceSymbolActionDestroy(void* action) {
    auto* self = static_cast<ReplaceSymbolAction*>(action);
    if (self->held) ovDelete(self->held);
    undoActionClear(&self->head);
}
