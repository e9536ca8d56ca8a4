// Vexo Graph's entry point: the application shell runs the whole program.
#include <malloc.h>

#include "app/app_shell_startup.h"

int main(int argc, char** argv) {
    // The start's pictures come and go as images of a megabyte or so, each of which the
    // allocator would otherwise map, fault in page by page and unmap again; fixed
    // thresholds keep such blocks in the heap for the next one.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
    return appShellMain(argc, argv);
}
