// TEMPORARY stand-in until the application's glyph table arrives: without the stroke font
// every character cell draws nothing. Remove this file when appGetGlyph exists.
struct Symbol;

Symbol* appGetGlyph(int /*code*/) {
    return nullptr;
}
