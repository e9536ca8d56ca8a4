// TEMPORARY until the interface pictures exist: there is no button frame to compose on.
// Remove this file when the pictures define the symbol button images.
#include "app/symbol_button_images.h"

OvImageSet* iconComposeSymbolButton(OvFloatImage*, uint32_t) {
    return nullptr;
}

OvImageSet* iconComposeSymbolButtonSelected(OvFloatImage*, uint32_t) {
    return nullptr;
}
