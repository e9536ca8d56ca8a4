// Programmer-error checks. OV_ASSERT(cond && "hint") stops a debug build at a broken
// contract; release builds compile it away. Input from outside never trips one.
#pragma once

#ifndef NDEBUG
#include <cstdio>
#include <cstdlib>
#define OV_ASSERT(cond)                                                                            \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #cond);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
#else
#define OV_ASSERT(cond) ((void)0)
#endif
