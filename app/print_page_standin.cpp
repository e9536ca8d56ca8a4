// TEMPORARY until printing exists: there are no shared print settings, so nothing is
// imageable. Remove this file when printing defines printGetImageableSize.
#include "app/print_page.h"

void printGetImageableSize(double* width, double* height) {
    *width = 0;
    *height = 0;
}
