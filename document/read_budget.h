// The memory budget of one read: whatever a reader of outside data makes (chunks, their cell
// arrays, element listings, elements) is charged against a budget proportional to the input,
// so that no file or fragment can cost more than a small multiple of its own size. When the
// budget is spent the read stops and reports the input as too large.
#pragma once
#include <cstdint>

struct OvBufferIterator;
struct OvList;

// What a read may make for each byte of its input, and besides that for any input: room for
// a few of the longest edges.
inline constexpr int64_t READ_BUDGET_BYTES_PER_INPUT_BYTE = 32;
inline constexpr int64_t READ_BUDGET_BASE_BYTES = int64_t{8} << 20;

// What the things a read makes cost, rounded up from measurements of the model's records
// (a chunk with its tree leaf and its share of the nodes; its own 256 cells; one list entry
// of a chunk's elements; an edge with its two points).
inline constexpr int64_t READ_COST_CHUNK = 384;
inline constexpr int64_t READ_COST_CELL_ARRAY = 2112;
inline constexpr int64_t READ_COST_LISTING = 64;
inline constexpr int64_t READ_COST_EDGE = 256;

// Opens a budget for the iterator's whole buffer unless one is open (inner readers share the
// outer read's); true when this call opened it, and then the caller closes it.
bool docOpenReadBudget(const OvBufferIterator* iterator);
void docCloseReadBudget(bool opened);
// The two as a guard: the budget closes however the reader is left (an allocation failure
// leaves it through an exception).
struct DocReadBudgetScope {
    bool opened;
    explicit DocReadBudgetScope(const OvBufferIterator* iterator)
        : opened(docOpenReadBudget(iterator)) {}
    ~DocReadBudgetScope() { docCloseReadBudget(opened); }
    DocReadBudgetScope(const DocReadBudgetScope&) = delete;
    DocReadBudgetScope& operator=(const DocReadBudgetScope&) = delete;
};
// Whether something that costs at most worst bytes may still be made; false marks the
// budget spent (and without an open budget everything fits).
bool docReadBudgetAllows(int64_t worst);
// Charges the chunks and cell arrays made since the last charge, and the given bytes.
void docChargeRead(int64_t bytes);
// True once the open budget has been spent: the read stops.
bool docReadBudgetSpent();
// Adds the fatal message that the input is too large, once per read, even to a full list
// (readMessageAddKept).
void docReportTooLarge(OvList* messages, uint64_t line);

// The chunk squares a segment between two cells can cross: it steps from square to square
// at most once per square border on either axis.
int64_t docListingsOfSegment(double x0, double y0, double x1, double y1);
// The worst an edge between the two cells costs: two points, the edge, and a new chunk for
// each square it crosses.
int64_t docWorstEdgeCost(double x0, double y0, double x1, double y1);
