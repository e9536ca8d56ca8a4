// The text body of document files (versions 4 and 5): a Settings, a Symbols and a Layer
// section of one line per value. The chunk part of the Layer section doubles as the editor's
// clipboard fragment. Readers record every problem as a ReadMessage and go on.
#pragma once
#include <cstdint>

struct Document;
struct Layer;
struct OvBufferIterator;
struct OvList;
struct OvString;

// Writing, through an iterator at the end of the output (lines end with the buffer's
// newline encoding; the file writer sets LF).
void documentWriteBody(Document* document, OvBufferIterator* iterator);
void documentWriteSettings(Document* document, OvBufferIterator* iterator);
void documentWriteSymbols(Document* document, OvBufferIterator* iterator);
// The Chunk blocks of a layer and the closing "End Section". The caller starts a visiting
// pass first: an edge listed by several chunks is written by the first of them.
void layerWriteChunks(Layer* layer, OvBufferIterator* iterator);
// The Layer section header and the chunks, without a new pass.
void documentWriteLayerSection(Document* document, OvBufferIterator* iterator);
struct Edge;
void layerWriteEdge(const Edge* edge, OvBufferIterator* iterator); // one Edge block

// Reading. Messages are appended to an OvList of ReadMessage* (document/reader_message.h);
// at most one "invalid contents erased" message is added per list.
void documentReadBody(Document* document, OvBufferIterator* iterator, int64_t version,
                      OvList* messages);
void documentReadSettings(Document* document, OvBufferIterator* iterator, int64_t* chunkSize,
                          bool* rightHanded, OvList* messages);
void documentReadSymbols(Document* document, OvBufferIterator* iterator, OvList* messages);
// Chunk blocks up to "End Section" into the layer; the clipboard passes 16, true and 5.
void layerReadChunks(Layer* layer, OvBufferIterator* iterator, int64_t chunkSize, bool rightHanded,
                     int64_t version, OvList* messages);
// One Edge block (after its "Edge" line).
void layerReadEdge(Layer* layer, OvBufferIterator* iterator, bool rightHanded, int64_t version,
                   OvList* messages);
// layerReadChunks into the document's layer, then its node data recomputed.
void documentReadLayer(Document* document, OvBufferIterator* iterator, int64_t chunkSize,
                       bool rightHanded, int64_t version, OvList* messages);

// Line operations of the readers. Lines of white space only count as empty.
struct DocWords {
    OvString** words; // malloc'd array of new strings
    int64_t count;
};
DocWords docSplitWords(const OvString* line); // release with docFreeWords
void docFreeWords(DocWords* words);
// The rest of the line after its first word when that word is the key (regardless of case),
// white space after the key skipped; a new string (ovDelete it). Otherwise null, after
// message 3 with the key unless quiet. The line number is that of the messages.
OvString* docReadExpectKey(const OvString* line, const char* key, OvList* messages, bool quiet,
                           uint64_t lineNumber);
// The next content line of a block (a new string), or null at "End <name>" or the end of
// the data (message 5). Another "End" gives message 6 unless quiet and comes back as content.
OvString* docReadLineUntilEnd(OvBufferIterator* iterator, const char* name, OvList* messages,
                              bool quiet);
// Consumes the next non-empty line: message 5 at the end, message 6 unless it is "End <name>".
void docReadExpectEnd(OvBufferIterator* iterator, const char* name, OvList* messages);
void docReadSkipBlock(OvBufferIterator* iterator, const char* name, OvList* messages);
// Index of the first of names equal to the text (case-sensitive), else the fallback.
int32_t docFindName(const OvString* text, const char* const* names, int32_t count,
                    int32_t fallback);
// The next line that holds more than white space, a new string; null at the end of the data.
// Afterwards the iterator's line field is the 1-based number of that line.
OvString* docReadNextLine(OvBufferIterator* iterator);
