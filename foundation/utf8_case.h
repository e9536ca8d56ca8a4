// Upper and lower case of one character given as UTF-8 text, through two paired tables:
// the case pairs of the Latin, Greek, Cyrillic, Armenian, Georgian, Glagolitic, Coptic and
// Deseret letters, and stylistic pairs (fullwidth, circled, parenthesized, modifier and
// mathematical letters) that the case mapping does not cover.
#pragma once

// The upper-case partner of a NUL-terminated one-character text, or the text itself when
// the tables hold none. The result is static or the argument; it is never to be freed.
const char* ovGetUTF8CharUppercase(const char* text);
// The lower-case partner, in the same way.
const char* ovGetUTF8CharLowercase(const char* text);
