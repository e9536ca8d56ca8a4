// The memory budget of one read. Chunks and cell arrays are counted by the chunk module as
// they are made, so the charge is what the read really made, not a guess per line.
#include "document/read_budget.h"

#include <cmath>

#include "document/chunk.h"
#include "document/reader_message.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"

namespace {

struct ReadBudget {
    int64_t left;   // bytes; negative once spent
    int64_t chunks; // the chunk module's counts at the last charge
    int64_t cellArrays;
    bool spent;
    bool reported;
};

// Everything runs on the main thread; nested readers find the outer read's budget here.
ReadBudget* activeBudget = nullptr;
ReadBudget budgetRecord;

} // namespace

bool docOpenReadBudget(const OvBufferIterator* iterator) {
    if (activeBudget) return false;
    int64_t length = ovGetBufferLength(iterator->buffer);
    budgetRecord.left = READ_BUDGET_BASE_BYTES + READ_BUDGET_BYTES_PER_INPUT_BYTE * length;
    budgetRecord.chunks = chunkMadeCount();
    budgetRecord.cellArrays = chunkCellArrayMadeCount();
    budgetRecord.spent = false;
    budgetRecord.reported = false;
    activeBudget = &budgetRecord;
    return true;
}

void docCloseReadBudget(bool opened) {
    if (opened) activeBudget = nullptr;
}

bool docReadBudgetAllows(int64_t worst) {
    if (!activeBudget) return true;
    if (!activeBudget->spent && worst <= activeBudget->left) return true;
    activeBudget->spent = true;
    return false;
}

/*
 * The counts only grow, so the differences are what was made since the last charge; a chunk
 * that the read made and dropped again still counts, as it did cost while it lived.
 */
void docChargeRead(int64_t bytes) {
    if (!activeBudget) return;
    int64_t chunks = chunkMadeCount(), cellArrays = chunkCellArrayMadeCount();
    activeBudget->left -= bytes + (chunks - activeBudget->chunks) * READ_COST_CHUNK +
                          (cellArrays - activeBudget->cellArrays) * READ_COST_CELL_ARRAY;
    activeBudget->chunks = chunks;
    activeBudget->cellArrays = cellArrays;
    if (activeBudget->left < 0) activeBudget->spent = true;
}

bool docReadBudgetSpent() {
    return activeBudget && activeBudget->spent;
}

/*
 * Even into a full list the message goes: it is the one that says why the rest of the input
 * was not read.
 */
void docReportTooLarge(OvList* messages, uint64_t line) {
    if (activeBudget) {
        if (activeBudget->reported) return;
        activeBudget->reported = true;
    }
    readMessageAddKept(messages,
                       readMessageCreate(line, READ_MESSAGE_INPUT_TOO_LARGE, nullptr, true));
}

int64_t docListingsOfSegment(double x0, double y0, double x1, double y1) {
    auto square = [](double v) { return static_cast<int64_t>(std::floor(std::round(v) / 16.0)); };
    int64_t dx = square(x1) - square(x0), dy = square(y1) - square(y0);
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) + 1;
}

int64_t docWorstEdgeCost(double x0, double y0, double x1, double y1) {
    return READ_COST_EDGE +
           (docListingsOfSegment(x0, y0, x1, y1) + 2) * (READ_COST_CHUNK + READ_COST_LISTING);
}
