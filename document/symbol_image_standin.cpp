// TEMPORARY until symbols are rendered by a GPU painter: no symbol image is made. Remove
// this file when the symbol rendering defines symbolRenderImage.
#include "document/symbol_image.h"

OvFloatImage* symbolRenderImage(Symbol*, uint32_t, double, OvRect) {
    return nullptr;
}
