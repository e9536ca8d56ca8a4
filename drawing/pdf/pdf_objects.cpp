// The text of PDF objects: numbers, names, compressed streams, and objects with the
// offsets that the cross-reference table lists.
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drawing/pdf/pdf_writer_internal.h"

/*
 * PDF reads numbers only in fixed notation, with a full stop, and has no infinities or
 * NaN. std::to_chars ignores the locale; six decimals keep a rotated transform exact to far
 * below a device pixel, and trailing zeros go. A value that is no number is written as 0,
 * and magnitudes are held to what readers take as reals.
 */
void pdfPutNumber(std::string* out, double value) {
    if (!std::isfinite(value)) value = 0;
    constexpr double kLimit = 1e10;
    if (value > kLimit) value = kLimit;
    if (value < -kLimit) value = -kLimit;
    char text[48];
    std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    char* end = result.ptr;
    while (end > text && end[-1] == '0')
        end--;
    if (end > text && end[-1] == '.') end--;
    if (end - text == 2 && text[0] == '-' && text[1] == '0') { // a tiny negative rounds to 0
        text[0] = '0';
        end = text + 1;
    }
    out->append(text, static_cast<size_t>(end - text));
}

void pdfPutInteger(std::string* out, int64_t value) {
    char text[24];
    std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    out->append(text, static_cast<size_t>(result.ptr - text));
}

/*
 * Bytes outside the printable range and the delimiters are written as #hh in names.
 */
void pdfPutName(std::string* out, const char* name) {
    static const char hex[] = "0123456789ABCDEF";
    out->push_back('/');
    for (const char* p = name; *p; p++) {
        auto byte = static_cast<uint8_t>(*p);
        if (byte < '!' || byte > '~' || std::strchr("#()<>[]{}/%", byte)) {
            out->push_back('#');
            out->push_back(hex[byte >> 4]);
            out->push_back(hex[byte & 15]);
        } else {
            out->push_back(static_cast<char>(byte));
        }
    }
}

/*
 * One zlib stream at the default level: the same bytes always compress to the same
 * bytes, which keeps whole documents reproducible.
 */
std::string pdfDeflate(const uint8_t* bytes, int64_t size) {
    uLong bound = compressBound(static_cast<uLong>(size));
    std::string out(static_cast<size_t>(bound), '\0');
    uLongf length = bound;
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, bytes, static_cast<uLong>(size),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        std::abort(); // only a lack of memory makes compress2 fail on a large enough target
    out.resize(length);
    return out;
}

std::string pdfDeflate(const std::string& bytes) {
    return pdfDeflate(reinterpret_cast<const uint8_t*>(bytes.data()),
                      static_cast<int64_t>(bytes.size()));
}

void pdfBeginObject(PdfObjects* objects, int64_t number) {
    if (static_cast<int64_t>(objects->offsets.size()) <= number)
        objects->offsets.resize(static_cast<size_t>(number) + 1, 0);
    objects->offsets[static_cast<size_t>(number)] = static_cast<int64_t>(objects->text.size());
    pdfPutInteger(&objects->text, number);
    objects->text += " 0 obj\n";
}

void pdfEndObject(PdfObjects* objects) {
    objects->text += "\nendobj\n";
}

void pdfPutStreamObject(PdfObjects* objects, int64_t number, const std::string& entries,
                        const std::string& data) {
    pdfBeginObject(objects, number);
    std::string& out = objects->text;
    out += "<< /Length ";
    pdfPutInteger(&out, static_cast<int64_t>(data.size()));
    out += entries;
    out += " >>\nstream\n";
    out += data;
    out += "\nendstream";
    pdfEndObject(objects);
}
